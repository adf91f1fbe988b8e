/*
 * Reads script lines, runs each as a command against the running game and writes its answer. run
 * cuts the input into lines and hands them to execute, which splits off the first word, settles
 * whether the line still belongs to the script's head, and passes the arguments to one method per
 * command. Those methods check all their arguments before they touch the dispatcher or the target,
 * then let frames pass through the target where the command needs time. Commands that only look,
 * such as find or dump, read the director's running scene or the stored histories. The flags
 * _inHead and _quit carry state from line to line, so lines must be executed in script order.
 */
#include "desktop/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "desktop/Autoplay.h"
#include "desktop/CommandLine.h"
#include "desktop/NodeReader.h"
#include "desktop/NodeQuery.h"
#include "desktop/StopSignals.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyNames.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "host/DesktopHost.h"
#include "host/JsonText.h"

namespace {

// Every failure goes through here, because execute recognises one by the opening {"error" of the
// text before it tells the observer.
std::string errorAnswer(const std::string& message) { return jsonText({{"error", message}}); }

// Whether the reader cut the line or a caller handed it in whole, it is skipped alike.
std::string tooLongAnswer() {
    return errorAnswer("a line longer than " + std::to_string(ScriptLines::kMaxLineBytes) + " bytes, skipped");
}

// The whole text must be used up: "1e3" gives 1000, while "12x" stops at the x and fails.
// from_chars also reads "inf" and "nan", hence the isfinite test; without it the range checks of
// the callers would let a nan through.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Reads every argument as a number; false with the answer set when one is not.
bool numbers(const std::string& command, const std::vector<std::string>& args, size_t count, std::vector<double>& out,
             std::string& answer) {
    // Indexed by count, so a command that takes more than five numbers needs a longer table first.
    const char* names[] = {"", "one number", "two numbers", "three numbers", "four numbers", "five numbers"};
    if (args.size() != count) {
        answer = errorAnswer(command + " takes " + names[count]);
        return false;
    }
    // After a failure further down, out holds just the numbers read before the bad one, so callers
    // return the answer without looking at it.
    out.clear();
    for (const std::string& arg : args) {
        double value = 0;
        if (!parseNumber(arg, value)) {
            answer = errorAnswer(command + ": '" + arg + "' is not a number");
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// About eleven days of frames: beyond that a frame count no longer fits an int.
constexpr double kMaxSeconds = 1e6;

qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }

}  // namespace

Driver::Driver(DriverTarget& target, DesktopHost* host, qe::RecordingAudio* audio)
    : _target(target), _host(host), _audio(audio) {
    // Only an attached driver needs to look back; the history stays bounded however long the run.
    if (_host) _host->setHistoryLimit(kRecentHistory);
    if (_audio) _audio->setHistoryLimit(kRecentHistory);
}

// A total of 0.01666667 becomes 16667 millionths and reads as 0.016667.
double Driver::secondsSinceLaunch() {
    return std::round(qe::Director::getInstance()->getTotalTime() * 1e6) / 1e6;
}

// A stop signal ends the run between commands too, not only within their frames.
bool Driver::finished() const { return _quit || StopSignals::endRunIfAsked() || qe::Director::getInstance()->isEnded(); }

void Driver::run(std::istream& in, std::ostream& out) {
    ScriptLines lines(in);
    std::string line;
    bool tooLong = false;
    // finished is asked before the next line is read: after quit the loop ends at once instead of
    // waiting for input that may never come.
    while (!finished() && lines.next(line, tooLong)) {
        if (tooLong) {
            // execute never sees this line, so the head is closed here; otherwise a later clock or
            // mode line could still pass as part of it.
            _inHead = false;
            out << tooLongAnswer() << std::endl;
        } else if (auto answer = execute(line)) {
            // endl flushes, since a program at the other end of a pipe may wait for this answer
            // before it sends more. Blank and comment lines print nothing, so it cannot count on
            // one answer per line.
            out << *answer << std::endl;
        }
    }
}

// The order of the tests matters: the head comes first, then the lines only a launch can take,
// then seed and start, which the observer hears of, and last the commands that merely play or
// look.
std::optional<std::string> Driver::execute(const std::string& rawLine) {
    if (rawLine.size() > ScriptLines::kMaxLineBytes)
        return tooLongAnswer();
    const std::string line = ScriptLines::trimmed(rawLine);
    if (line.empty() || line[0] == '#') return std::nullopt;
    // With no blank in the line, space is npos and substr takes all of it as the command. rest
    // keeps the inner blanks for find, tapnode and screenshot, so a file name may contain them;
    // the other commands use the split words.
    const size_t space = line.find_first_of(" \t");
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : ScriptLines::trimmed(line.substr(space));
    std::vector<std::string> args;
    std::istringstream words(rest);
    for (std::string word; words >> word;) args.push_back(word);

    // host has two meanings: "host NAME=VALUE" sets an answer at launch, while "host" and "host
    // clear" ask for the recorded calls and may come at any point.
    const bool launchOnly = command == "clock" || command == "mode" || command == "stored" ||
                            (command == "host" && !args.empty() && args.front().find('=') != std::string::npos);
    // A line the head takes is acknowledged if the launch has applied it. If not, it goes on
    // below, where a seed still runs and a clock gets the error. The first line the head refuses
    // closes it for good.
    if (_inHead && _head.takes(command, args)) {
        if (_headApplied) return std::string("{\"head\":true}");
    } else {
        _inHead = false;
    }
    // seed is not among these, as it can also take effect in the middle of a run.
    if (launchOnly) return errorAnswer(command + " belongs at the head of a script, where the launch takes it");
    if (command == "seed" || command == "start") {
        const std::string answer = command == "seed" ? seed(args) : start(args);
        // rfind from position 0 can match only at the very start, so this asks whether the answer
        // begins with an error. The observer gets the trimmed line, and only once the command has
        // succeeded, so a recording holds no failed ones.
        if (_observer && answer.rfind("{\"error\"", 0) != 0) _observer(line);
        return answer;
    }

    // Commands that take no arguments.
    if (command == "host" || command == "sounds") {
        if (args.size() > 1 || (args.size() == 1 && args[0] != "clear"))
            return errorAnswer(command + " takes nothing or 'clear'");
        const bool clear = !args.empty();
        return command == "host" ? hostCalls(clear) : sounds(clear);
    }
    // cancel, background and foreground do their work and fall through to the time answer at the
    // end; the others return their own.
    if (command == "cancel" || command == "background" || command == "foreground" || command == "dump" ||
        command == "settings" || command == "presented" || command == "quit") {
        if (!args.empty()) return errorAnswer(command + " takes no arguments");
        if (command == "cancel") dispatcher()->touchCancelled();
        if (command == "background") _target.enterBackground();
        if (command == "foreground") _target.enterForeground();
        if (command == "dump") return dump();
        if (command == "settings") return settings();
        if (command == "presented")
            return jsonText({{"presented", _target.presentedFrames()}, {"time", jsonNumber(secondsSinceLaunch())}});
        if (command == "quit") {
            // This only sets the flag; run notices it before it reads another line.
            _quit = true;
            return jsonText({{"bye", true}});
        }
        return timeAnswer();
    }
    if (command == "wait") return wait(args);
    if (command == "frames") return frames(args);
    if (command == "tap" || command == "down" || command == "move" || command == "up") return touch(command, args);
    if (command == "drag") return drag(args);
    if (command == "key") return key(args);
    if (command == "find") return find(rest);
    if (command == "tapnode") return tapNode(rest);
    if (command == "screenshot") return screenshot(rest);
    if (command == "window") return window(args);
    return errorAnswer("unknown command '" + command + "'");
}

std::string Driver::timeAnswer() const { return jsonText({{"time", jsonNumber(secondsSinceLaunch())}}); }

// Seconds are rounded to the nearest frame: 0.5 runs 30 frames, 0.01 runs one, and 0.008 (0.48 of
// a frame) runs none. The range is checked before the cast, so the count is at most 60000000 and
// fits an int.
std::string Driver::wait(const std::vector<std::string>& args) {
    std::vector<double> v;
    std::string answer;
    if (!numbers("wait", args, 1, v, answer)) return answer;
    if (v[0] < 0 || v[0] > kMaxSeconds) return errorAnswer("wait needs seconds from 0 to 1000000");
    _target.frames(int(std::lround(v[0] / kFrameSeconds)));
    return timeAnswer();
}

std::string Driver::frames(const std::vector<std::string>& args) {
    std::vector<double> v;
    std::string answer;
    if (!numbers("frames", args, 1, v, answer)) return answer;
    // The floor test turns away 1.5 rather than rounding it, unlike wait. Zero is allowed and just
    // answers the time.
    if (v[0] < 0 || v[0] != std::floor(v[0]) || v[0] > kMaxSeconds / kFrameSeconds)
        return errorAnswer("frames needs a whole number from 0 to 60000000");
    _target.frames(int(v[0]));
    return timeAnswer();
}

// One frame passes with the finger down, so a tap moves the clock by 1/60 s. No frame follows the
// release; what it starts shows only as later commands run frames.
void Driver::tapAt(float x, float y) {
    dispatcher()->touchBegan(qe::Vec2(x, y));
    _target.frames(1);
    dispatcher()->touchEnded(qe::Vec2(x, y));
}

// Only tap lets a frame pass. down, move and up take no time, so a script makes a long press from
// down, wait and up. up needs its point too.
std::string Driver::touch(const std::string& command, const std::vector<std::string>& args) {
    std::vector<double> v;
    std::string answer;
    if (!numbers(command, args, 2, v, answer)) return answer;
    const qe::Vec2 point{float(v[0]), float(v[1])};
    if (command == "tap")
        tapAt(point.x, point.y);
    else if (command == "down")
        dispatcher()->touchBegan(point);
    else if (command == "move")
        dispatcher()->touchMoved(point);
    else
        dispatcher()->touchEnded(point);
    return timeAnswer();
}

std::string Driver::drag(const std::vector<std::string>& args) {
    std::vector<double> v;
    std::string answer;
    if (!numbers("drag", args, 5, v, answer)) return answer;
    if (v[4] < 0 || v[4] > kMaxSeconds) return errorAnswer("drag needs seconds from 0 to 1000000");
    const qe::Vec2 from{float(v[0]), float(v[1])}, to{float(v[2]), float(v[3])};
    // A drag from 0 to 100 over 0.05 s makes 3 steps, with moves to about 33, 67 and 100. Zero
    // seconds still makes one step, which also keeps the division below from dividing by zero.
    const int steps = std::max(1, int(std::lround(v[4] / kFrameSeconds)));
    dispatcher()->touchBegan(from);
    // The frame comes before the move, so the finger rests one frame at the start, and the last
    // move and the release follow each other with no frame between.
    for (int i = 1; i <= steps; ++i) {
        _target.frames(1);
        const float t = float(i) / float(steps);
        dispatcher()->touchMoved(from + (to - from) * t);
    }
    dispatcher()->touchEnded(to);
    return timeAnswer();
}

// Without a phase the press and the release are sent back to back in the same frame; for a held
// key, send down, let frames pass, then send up.
std::string Driver::key(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return errorAnswer("key takes a key name and down or up, or nothing");
    const auto named = qe::keyFromName(args[0]);
    if (!named) return errorAnswer("key does not know '" + args[0] + "'");
    const std::string phase = args.size() == 2 ? args[1] : "";
    if (phase != "" && phase != "down" && phase != "up") return errorAnswer("key " + args[0] + " takes down or up, or nothing");
    if (phase != "up") dispatcher()->dispatchKey(named->code, true, named->shift);
    if (phase != "down") dispatcher()->dispatchKey(named->code, false, named->shift);
    // The back key on the main menu ends the run; the answer says so, as quit's does.
    if (qe::Director::getInstance()->isEnded()) return jsonText({{"bye", true}});
    return timeAnswer();
}

// No match is not an error here: the answer is then an empty list, whereas tapnode reports an
// error.
std::string Driver::find(const std::string& text) {
    NodeQuery query;
    std::string error;
    if (!NodeQuery::parse(text, query, error)) return errorAnswer(error);
    Json nodes = Json::array();
    for (const qe::Node* node : NodeReader::findVisible(qe::Director::getInstance()->getRunningScene(), query))
        nodes.push_back(NodeReader::toJson(node, false));
    return jsonText({{"nodes", std::move(nodes)}});
}

std::string Driver::tapNode(const std::string& text) {
    NodeQuery query;
    std::string error;
    if (!NodeQuery::parse(text, query, error)) return errorAnswer(error);
    const auto found = NodeReader::findVisible(qe::Director::getInstance()->getRunningScene(), query);
    if (found.empty()) return errorAnswer("no visible node matches '" + text + "'");
    // When several nodes match, the first one found is tapped.
    qe::Node* node = found.front();
    node->retain();
    // Written before the tap: the callback may change or remove the node.
    const std::string answer = jsonText({{"tapped", NodeReader::toJson(node, false)}});
    // The box is a copy, so after the release the node is not needed again and may vanish during
    // the tap.
    const qe::Rect box = node->getWorldBoundingBox();
    node->release();
    // The touch goes through the dispatcher at the middle of the box, not to the node itself, so
    // it meets the same handling as a player's finger there.
    tapAt(box.getMidX(), box.getMidY());
    return answer;
}

// The tree is null when no scene is running.
std::string Driver::dump() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    return jsonText({{"tree", scene ? NodeReader::toJson(scene, true) : Json(nullptr)}});
}

std::string Driver::settings() {
    Json values = Json::object();
    for (const auto& [key, value] : qe::UserDefault::getInstance().allKeys()) values[key] = value;
    return jsonText({{"settings", std::move(values)}});
}

std::string Driver::hostCalls(bool clear) {
    if (!_host) return errorAnswer("no desktop host in this run");
    Json calls = Json::array();
    for (const HostCall& call : _host->calls()) {
        calls.push_back({{"method", call.method}, {"sig", call.signature}, {"args", hostArgsJson(call.args)},
                         {"time", jsonNumber(call.time)}});
    }
    // The calls are already copied into the JSON, so clearing loses nothing from this answer.
    if (clear) _host->clearCalls();
    return jsonText({{"calls", std::move(calls)}});
}

std::string Driver::sounds(bool clear) {
    if (!_audio) return errorAnswer("sounds are recorded only in headless runs");
    Json sounds = Json::array();
    for (const qe::AudioCall& call : _audio->playedEffects()) {
        sounds.push_back({{"file", call.file}, {"pitch", jsonNumber(call.pitch)}, {"gain", jsonNumber(call.gain)},
                          {"time", jsonNumber(call.time)}});
    }
    if (clear) _audio->clear();
    return jsonText({{"sounds", std::move(sounds)}});
}

// The size is checked before the target is asked, so an oversized frame never gets as far as
// writing a file.
std::string Driver::screenshot(const std::string& file) {
    if (file.empty()) return errorAnswer("screenshot needs a file name");
    if (!frameFitsScreenshot()) return errorAnswer("the frame is larger than a screenshot takes");
    if (!_target.screenshot(file)) return errorAnswer("could not save a screenshot to '" + file + "'");
    return jsonText({{"file", file}});
}

// Both limits count: 8000 x 4000 is 32000000 pixels and passes, while 16384 x 16384 keeps to the
// side limit but far exceeds the 33177600 pixels allowed. A frame with a side below 1 fails as
// well.
bool Driver::frameFitsScreenshot() {
    const qe::Size frame = qe::Director::getInstance()->getFrameSize();
    return frame.width >= 1 && frame.height >= 1 && frame.width <= float(CommandLine::kMaxWindowSide) &&
           frame.height <= float(CommandLine::kMaxWindowSide) &&
           double(frame.width) * double(frame.height) <= double(CommandLine::kMaxFramePixels);
}

// The three generators are seeded together; if one were left out, choices drawn from it would
// differ between runs with the same seed.
void Driver::reseed(unsigned seed) {
    std::srand(seed);
    qe::seedSharedRandomEngine(seed);
    qe::seedLooksRandomEngine(seed);
}

std::string Driver::seed(const std::vector<std::string>& args) {
    unsigned value = 0;
    if (args.size() != 1 || !CommandLine::readSeed(args[0], value))
        return errorAnswer("seed takes a whole number from 0 to 4294967295");
    reseed(value);
    return jsonText({{"seed", value}});
}

// "all" is refused before parsing because start needs a single mode and uses just the first of the
// list.
std::string Driver::start(const std::vector<std::string>& args) {
    std::vector<AutoplayMode> modes;
    if (args.size() != 1 || args[0] == "all" || !AutoplayMode::parse(args[0], modes))
        return errorAnswer("start takes one mode: o0 … t3, m10 or slide");
    if (!Autoplay::startDirectly(modes.front())) return errorAnswer("start needs the title to be running");
    return timeAnswer();
}

std::string Driver::window(const std::vector<std::string>& args) {
    // Without a size it only tells.
    if (!args.empty()) {
        std::vector<double> v;
        std::string answer;
        if (!numbers("window", args, 2, v, answer)) return answer;
        constexpr double most = CommandLine::kMaxWindowSide;
        // The range is tested first, since casting a negative or huge double to unsigned is
        // undefined. Fractions are then cut off, so 800.9 counts as 800 both in the pixel check
        // and in the resize.
        if (v[0] < 1 || v[1] < 1 || v[0] > most || v[1] > most || !CommandLine::fitsWindow(unsigned(v[0]), unsigned(v[1])))
            return errorAnswer("window needs a width and a height from 1 to " + std::to_string(CommandLine::kMaxWindowSide) +
                               ", " + std::to_string(CommandLine::kMaxFramePixels) + " pixels at most");
        if (!_target.resize(int(v[0]), int(v[1]))) return errorAnswer("the window did not take that size");
    }
    // Read after any resize, so the answer describes the new size. The area is measured from the
    // bottom, so its top edge is turned over: in a frame 1000 high, an area reaching up to 850
    // starts 150 from the top.
    const qe::Rect area = qe::Director::getInstance()->getPlayAreaInPixels();
    const qe::Size frame = qe::Director::getInstance()->getFrameSize();
    // Pixels from the top left, like the screenshot.
    return jsonText({{"frame", {jsonNumber(frame.width), jsonNumber(frame.height)}},
                     {"area", {jsonNumber(area.origin.x), jsonNumber(frame.height - area.getMaxY()),
                               jsonNumber(area.size.width), jsonNumber(area.size.height)}},
                     {"scale", jsonNumber(qe::Director::getInstance()->getContentScaleX())}});
}
