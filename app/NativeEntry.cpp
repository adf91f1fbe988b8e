#include "app/NativeEntry.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<GameApp>& owner() {
    static std::unique_ptr<GameApp> app;
    return app;
}

// The platform log; on the desktop that is standard error, one line per message.
void logDebug(const char* tag, const std::string& message) { std::cerr << tag << ": " << message << std::endl; }

}  // namespace

GameApp& quirnelNativeEntry(GameApp::Options options) {
    logDebug("main", std::string("quirnel ") + QUIRNEL_VERSION + " native entry, creating the application");
    owner().reset();
    owner() = std::make_unique<GameApp>(std::move(options));
    return *owner();
}

GameApp* quirnelApp() { return owner().get(); }

void quirnelNativeExit() { owner().reset(); }
