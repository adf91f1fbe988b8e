/*
 * Holds the single GameApp in a function-local static that entry fills and exit empties.
 */
#include "app/NativeEntry.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<GameApp>& owner() {
    static std::unique_ptr<GameApp> app;
    return app;
}

PlatformLog& platformLog() {
    static PlatformLog log;
    return log;
}

void logDebug(const std::string& tag, const std::string& message) {
    // An unset log, or one that returns false, sends the line to stderr.
    if (platformLog() && platformLog()(tag, message)) return;
    std::cerr << tag << ": " << message << std::endl;
}

}  // namespace

void setPlatformLog(PlatformLog log) { platformLog() = std::move(log); }

GameApp& quirnelNativeEntry(GameApp::Options options) {
    logDebug("main", std::string("quirnel ") + QUIRNEL_VERSION + " native entry, creating the application");
    // Destroyed first: assignment alone would build the new application before the old destructor
    // ends the shared audio engine.
    owner().reset();
    owner() = std::make_unique<GameApp>(std::move(options));
    return *owner();
}

GameApp* quirnelApp() { return owner().get(); }

void quirnelNativeExit() { owner().reset(); }
