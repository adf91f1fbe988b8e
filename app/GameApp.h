#pragma once

#include <functional>
#include <optional>

#include "engine/runtime/Application.h"

namespace qe {
class Scene;
}

// The game's application object: sets up view, randomness, records and shared textures at
// launch and shows the first scene; pauses and resumes frames and sound around the
// background. It holds no game state. The options exist for the desktop driver: a fixed
// seed instead of the clock, and a different first scene.
class GameApp : public qe::Application {
public:
    static constexpr const char* kViewName = "QVGorvan1.0";
    static constexpr const char* kVersionKey = "c.qv.gorvan.version";
    static constexpr int kContentVersion = 2;
    static constexpr const char* kReenterEvent = "game_qv_reenter";

    struct Options {
        std::optional<unsigned> seed;
        // Replaces the consent or title scene; gets the host's first-start answer.
        std::function<qe::Scene*(bool firstOpen)> firstScene;
    };

    GameApp() = default;
    explicit GameApp(Options options) : _options(std::move(options)) {}
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    qe::Scene* createFirstScene(bool firstOpen);

    Options _options;
};
