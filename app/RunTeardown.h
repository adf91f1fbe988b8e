#pragma once

// Lets go of everything a run of the game built, in reverse order of building up, so that a
// new run in the same process starts clean and nothing is left for exit-time destructors: the
// app the host's entry made, the title, the director and its scene, the record store, the
// sprite frames, textures and bitmap fonts. The settings store stays open and the host and
// the audio stay installed, so that another run may follow on the same profile.
void endGameRun();

// The end of the process: endGameRun(), then the host channel, the audio and the settings
// store let go as well.
void endGameProcess();
