#pragma once

#include <functional>
#include <string>

#include "app/GameApp.h"

// What the host calls once its process is up: writes the start-up line to the platform's log
// under the tag "main" and creates the one GameApp, which the process-wide owner keeps. A
// second call destroys the app it held before creating the new one.
GameApp& quirnelNativeEntry(GameApp::Options options = {});

// The app the owner holds, or null.
GameApp* quirnelApp();
// Destroys the held app (and with it the audio engine's resources).
void quirnelNativeExit();

// The platform's log as a platform's entry reaches it; it answers false when it could not take
// the line. Without one, or when it refuses, the line goes to standard error, which is the
// desktop's log. Null puts standard error back.
using PlatformLog = std::function<bool(const std::string& tag, const std::string& line)>;
void setPlatformLog(PlatformLog log);
