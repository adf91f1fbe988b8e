/*
 * Writes a running session as a driver script. open() starts the file with the launch settings;
 * from then on touches, keys, lifecycle changes, new window sizes and commands all pass through
 * line(), which first writes how many frames ran since the previous line, so a replay keeps their
 * spacing. listen() hooks into the event dispatcher, and finish() unhooks and closes the file.
 */
#include "desktop/SessionRecorder.h"

#include <charconv>
#include <cmath>

#include "engine/event/KeyNames.h"
#include "engine/runtime/Director.h"

namespace {

// The shortest digits that read back as the same float, so a replayed touch lands on the same
// point.
std::string number(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string point(const qe::Vec2& p) { return number(p.x) + " " + number(p.y); }

unsigned long framesRun() { return qe::Director::getInstance()->getTotalFrames(); }

}  // namespace

SessionRecorder::~SessionRecorder() = default;

bool SessionRecorder::open(const std::string& file, unsigned seed, double clockStart, int width, int height,
                           const std::vector<std::string>& launch) {
    _out.open(file, std::ios::out | std::ios::trunc);
    if (!_out) return false;
    // Frames run before the recording must not count: a frames line ahead of "seed" would end the
    // script's head before it began.
    _frames = framesRun();
    char clock[32];
    const auto end = std::to_chars(clock, clock + sizeof clock, clockStart).ptr;
    line("# A quirnel session; replay it with");
    line("#   quirnel --headless --profile SCRATCH --script THIS_FILE");
    line("# which first sets the settings of the profile SCRATCH as this session found them.");
    line("seed " + std::to_string(seed));
    line("clock " + std::string(clock, end));
    line("window " + std::to_string(width) + " " + std::to_string(height));
    for (const std::string& text : launch) line(text);
    _width = width;
    _height = height;
    return bool(_out);
}

// The observer holds a bare `this`, so finish() has to run before the recorder goes away.
void SessionRecorder::listen() {
    _listening = true;
    qe::Director::getInstance()->getEventDispatcher()->setInputObserver(
        [this](const qe::EventDispatcher::Input& event) { input(event); });
}

void SessionRecorder::line(const std::string& text) {
    if (!_out.is_open()) return;
    const unsigned long now = framesRun();
    // With 100 noted and 130 run, "frames 30" goes ahead of the text; a second event in the same
    // frame gets no frames line.
    if (now > _frames) _out << "frames " << (now - _frames) << "\n";
    _frames = now;
    // endl flushes each line, so a session that is killed still leaves what it had recorded.
    _out << text << std::endl;
}

void SessionRecorder::input(const qe::EventDispatcher::Input& event) {
    using Kind = qe::EventDispatcher::Input::Kind;
    switch (event.kind) {
        case Kind::TouchBegan: line("down " + point(event.location)); break;
        case Kind::TouchMoved: line("move " + point(event.location)); break;
        case Kind::TouchEnded: line("up " + point(event.location)); break;
        case Kind::TouchCancelled: line("cancel"); break;
        case Kind::Key: {
            // Keys the driver cannot name reach no listener of the game.
            const std::string name = qe::keyName(event.key, event.shift);
            if (!name.empty()) line("key " + name + (event.pressed ? " down" : " up"));
            break;
        }
    }
}

void SessionRecorder::lifecycle(bool background) { line(background ? "background" : "foreground"); }

void SessionRecorder::playAreaChanged() {
    const qe::Size area = qe::Director::getInstance()->getPlayAreaInPixels().size;
    const int width = int(std::lround(area.width)), height = int(std::lround(area.height));
    // Compared in whole pixels with the size last written, so a notice without a real change adds
    // no line.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    line("window " + std::to_string(width) + " " + std::to_string(height));
}

void SessionRecorder::command(const std::string& text) { line(text); }

void SessionRecorder::finish() {
    // Clears the observer only if listen() set it; a second finish() finds nothing left to do.
    if (_listening) {
        if (qe::Director* director = qe::Director::getInstance()) director->getEventDispatcher()->setInputObserver(nullptr);
        _listening = false;
    }
    if (!_out.is_open()) return;
    const unsigned long now = framesRun();
    // Frames run after the last event are written too, so that a replay lasts as long as the
    // session did.
    if (now > _frames) _out << "frames " << (now - _frames) << std::endl;
    _frames = now;
    _out.close();
}
