#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"

// Writes a session as a driver script while it runs. The head comes first (ScriptHead): the
// seed, the clock start, the play area's size in pixels, then what else the launch was given
// or found: the mode it started in, how the host answered, every stored setting as the launch
// found it. A replay needs all of it before launch, whatever profile it runs on. Then every
// touch, key, lifecycle change, change of the play area and driver command run outside the
// touch path, each after a "frames N" line for the frames the director ran since the one
// before (frames in the background do not run, so they do not count). Touch points are design points written in their shortest exact form. Every line is
// flushed, so a killed run leaves its session up to the kill.
class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes the head, `launch` after its seed, clock and window lines; false when the file
    // cannot be written.
    bool open(const std::string& file, unsigned seed, double clockStart, int width, int height,
              const std::vector<std::string>& launch = {});
    // Starts hearing the director's dispatcher.
    void listen();
    void input(const qe::EventDispatcher::Input& input);
    void lifecycle(bool background);
    // After a resize: a window line when the play area's size in pixels changed.
    void playAreaChanged();
    // A driver command run outside the touch path (seed, start), as it runs.
    void command(const std::string& text);
    // Writes the frames run since the last event and lets the dispatcher go; call it while
    // the director is still up.
    void finish();

private:
    void line(const std::string& text);

    std::ofstream _out;
    unsigned long _frames = 0;
    bool _listening = false;
    int _width = 0, _height = 0;
};
