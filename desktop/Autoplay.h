#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"

class BotStrategy;
class CollectionScrollMenu;
class DriverTarget;
class GorvanTitle;

namespace qe {
class Node;
struct Vec2;
}  // namespace qe

// A mode as autoplay names it: "o0" … "t3" (board kind and mode type), "m10" or "slide".
struct AutoplayMode {
    // The kinds --mode gives, so that a command line's mode is an autoplay mode as it stands.
    static constexpr char kMakeTen = CommandLine::kMakeTen;
    static constexpr char kBlockSlide = CommandLine::kBlockSlide;
    char kind = 'o';
    int type = 0;

    std::string name() const;
    // One name, or "all" for the fourteen in catalogue order; false for anything else.
    static bool parse(const std::string& text, std::vector<AutoplayMode>& out);
};

// Plays games by itself through the same touch dispatcher a finger reaches: from the title's
// main menu it taps the game's card (and the sub-menu card), lets a strategy play until the
// level-end box, taps its menu button and goes back to the main menu. Each game starts the
// game's random choices from its own seed (the run's seed plus the game's number), so a run
// repeats exactly. One JSON line per game goes to `out`; time is virtual and moves only by frames.
class Autoplay {
public:
    struct Options {
        int games = 0;
        // Played in turn, game after game.
        std::vector<AutoplayMode> modes;
        unsigned seed = 0;
        // Told the driver command for each step the bot takes outside the touch path ("seed N"
        // as a game is seeded, "start M" as a locked mode is started), for a session recorder.
        std::function<void(const std::string&)> onCommand;
    };

    Autoplay(DriverTarget& target, std::ostream& out, Options options);
    ~Autoplay();

    // Starts a mode on the title the way --mode does, past its lock: its sub-menu and game
    // (or Make 10 / Block Slide).
    static void startOn(GorvanTitle& title, const AutoplayMode& mode);
    // startOn() the running title; false when no title runs.
    static bool startDirectly(const AutoplayMode& mode);

    // Plays every game; false when the bot could not go on, with the reason in fault().
    bool run();
    const std::string& fault() const { return _fault; }

private:
    struct Game;

    bool playOne(int number, const AutoplayMode& mode);
    bool toMainMenu();
    bool startGame(const AutoplayMode& mode, Game& game);
    bool bringIntoView(CollectionScrollMenu* list, qe::Node* item);
    bool playUntilLevelEnd(Game& game);
    bool leaveLevelEnd(const AutoplayMode& mode, BotStrategy& bot);
    std::unique_ptr<BotStrategy> strategyFor(const AutoplayMode& mode) const;

    GorvanTitle* title() const;
    bool waitUntil(const std::function<bool()>& ready, double seconds, const std::string& what);
    void frames(int count);
    void tap(const qe::Vec2& at);
    bool tapNode(qe::Node* node);
    bool fail(const std::string& why);

    DriverTarget& _target;
    std::ostream& _out;
    Options _options;
    std::string _fault;
};
