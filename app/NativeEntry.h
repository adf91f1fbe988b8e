#pragma once

#include "app/GameApp.h"

// What the host calls once its process is up: writes the start-up line to the log under
// the tag "main" and creates the one GameApp, which the process-wide owner keeps. A second
// call destroys the app it held before creating the new one.
GameApp& quirnelNativeEntry(GameApp::Options options = {});

// The app the owner holds, or null.
GameApp* quirnelApp();
// Destroys the held app (and with it the audio engine's resources).
void quirnelNativeExit();
