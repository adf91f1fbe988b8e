#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ScriptHead.h"

class DesktopHost;

namespace qe {
class RecordingAudio;
}

// What the driver runs frames and lifecycle changes on: the headless backend or the window.
class DriverTarget {
public:
    virtual ~DriverTarget() = default;
    virtual void frames(int count) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Gives the window (or the headless frame) a new size in window units; false if it
    // could not take it.
    virtual bool resize(int width, int height) = 0;
    // Saves what the screen shows as a PNG.
    virtual bool screenshot(const std::string& file) = 0;
    // Frames drawn and shown so far (a window shows only changed pictures; headless: none).
    virtual unsigned long presentedFrames() const { return 0; }
};

// The automation driver: one text command in, one line of JSON out. Input goes straight
// to the director's event dispatcher at design points; time moves only by whole frames of
// 1/60 s. Times in answers are seconds since launch. A command that cannot be done answers
// {"error": ...} and changes nothing else; the driver keeps going.
class Driver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // How many host calls and sounds a driven run keeps for the host and sounds commands.
    static constexpr std::size_t kRecentHistory = 1000;

    // The director's running time, to the microsecond so that float frame steps read cleanly.
    static double secondsSinceLaunch();
    // Whether the frame is small enough for a screenshot (a HiDPI window may be larger than
    // any size the driver would set).
    static bool frameFitsScreenshot();
    // Seeds rand() and both random engines, as a launch with --seed does.
    static void reseed(unsigned seed);

    // host and audio may be null; their commands then answer with an error.
    Driver(DriverTarget& target, DesktopHost* host, qe::RecordingAudio* audio);
    // The launch already took the script's head (ScriptHead): its lines are only
    // acknowledged. Later seed lines reseed the game's random choices there and then.
    void setHeadApplied(bool applied) { _headApplied = applied; }
    // Told each seed and start command that ran, for a session recorder: they change the game
    // outside the touch path.
    void setCommandObserver(std::function<void(const std::string&)> observer) { _observer = std::move(observer); }

    // The answer to one line, or nothing for blank lines and # comments.
    std::optional<std::string> execute(const std::string& line);
    // Runs lines until the input ends, quit, or the game ends; flushes every answer. A line
    // longer than ScriptLines::kMaxLineBytes is answered with an error and skipped.
    void run(std::istream& in, std::ostream& out);
    // After quit, a stop signal, or once the game asked the director to end.
    bool finished() const;

private:
    std::string wait(const std::vector<std::string>& args);
    std::string frames(const std::vector<std::string>& args);
    std::string touch(const std::string& command, const std::vector<std::string>& args);
    std::string drag(const std::vector<std::string>& args);
    std::string key(const std::vector<std::string>& args);
    std::string find(const std::string& query);
    std::string tapNode(const std::string& query);
    std::string dump();
    std::string settings();
    // The recent history; `clear` empties it after answering.
    std::string hostCalls(bool clear);
    std::string sounds(bool clear);
    std::string screenshot(const std::string& file);
    std::string window(const std::vector<std::string>& args);
    std::string seed(const std::vector<std::string>& args);
    std::string start(const std::vector<std::string>& args);

    std::string timeAnswer() const;
    void tapAt(float x, float y);

    DriverTarget& _target;
    DesktopHost* _host;
    qe::RecordingAudio* _audio;
    bool _quit = false;
    bool _headApplied = false;
    std::function<void(const std::string&)> _observer;
    // Still reading the head: no other command has run yet.
    bool _inHead = true;
    ScriptHead _head;
};
