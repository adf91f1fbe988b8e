/*
 * Reads the launch settings at the top of a driver script and writes such lines for a new one.
 * read() splits each line into words, asks takes() whether it still belongs to the head and has
 * apply() check and store its value; the first line that takes() turns down ends the head without
 * an error. applyTo() then fills what the command line left open, while launchLines() goes the
 * other way, from a launch's settings to script lines.
 */
#include "desktop/ScriptHead.h"

#include <charconv>
#include <istream>
#include <sstream>

#include "desktop/CommandLine.h"
#include "host/DesktopHostConfig.h"

namespace {

// Gives the fewest digits that read back as the same value, so a replay gets the exact number:
// 0.25 stays "0.25". to_chars writes no terminator, hence the end pointer.
template <typename T>
std::string shortest(T value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args) out += (out.empty() ? "" : " ") + arg;
    return out;
}

// The name a line is counted under: each may come once.
std::string slotOf(const std::string& command, const std::vector<std::string>& args) {
    // "host consent=1" and "host consent=0" share the slot "host consent", while another name has
    // its own. args must not be empty here, which takes() checks first.
    if (command == "host") return "host " + args.front().substr(0, args.front().find('='));
    if (command == "stored") return "stored " + args.front();
    return command;
}

}  // namespace

std::string ScriptLines::trimmed(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    return line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
}

// Takes bytes straight from the stream buffer, so an overlong line can be dropped as it is read. A
// last line without a line feed still counts, but nothing is reported after a final line feed.
bool ScriptLines::next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* in = _in.rdbuf();
    if (!in || !_in.good()) return false;
    bool any = false;
    for (;;) {
        // Kept as an int: as a char, a byte of 0xFF could pass for the end of the input.
        const int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            _in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (tooLong) continue;
        // Tested before the byte is added, so a line of exactly kMaxLineBytes is kept and one byte
        // more drops it.
        if (line.size() >= kMaxLineBytes) {
            tooLong = true;
            // The swap gives the memory back, where clear() would keep the capacity.
            std::string().swap(line);
            continue;
        }
        line += char(c);
    }
}

bool ScriptHead::takes(const std::string& command, const std::vector<std::string>& args) {
    const bool headLine = command == "seed" || command == "clock" || command == "mode" ||
                          // Without a size, window asks; host without NAME=VALUE lists calls.
                          (command == "window" && !args.empty()) ||
                          (command == "host" && !args.empty() && args.front().find('=') != std::string::npos) ||
                          (command == "stored" && !args.empty());
    // The slot is entered only for a line of head form, and insert() reports false for one already
    // there: after "seed 1", a "seed 2" is turned down and left to run as a command.
    return headLine && _taken.insert(slotOf(command, args)).second;
}

// Values are read into locals first, so a faulty line leaves the fields as they were. A command it
// does not know returns "", so takes() has to be asked beforehand.
std::string ScriptHead::apply(const std::string& command, const std::vector<std::string>& args) {
    const std::string given = "'" + joined(args) + "'";
    if (command == "seed") {
        unsigned value = 0;
        if (args.size() != 1 || !CommandLine::readSeed(args[0], value)) return "seed needs a whole number, got " + given;
        seed = value;
    } else if (command == "clock") {
        double value = 0;
        if (args.size() != 1 || !CommandLine::readClock(args[0], value))
            return "clock needs seconds from 0 to " + shortest(CommandLine::kMaxClock) + ", got " + given;
        clock = value;
    } else if (command == "window") {
        unsigned w = 0, h = 0;
        if (args.size() != 2 || !CommandLine::parseUnsigned(args[0], w) || !CommandLine::parseUnsigned(args[1], h) ||
            !CommandLine::fitsWindow(w, h))
            return "window needs a width and a height from 1 to " + std::to_string(CommandLine::kMaxWindowSide) +
                   ", " + std::to_string(CommandLine::kMaxFramePixels) + " pixels at most, got " + given;
        width = int(w);
        height = int(h);
    } else if (command == "mode") {
        char kind = 0;
        int type = 0;
        if (args.size() != 1 || !CommandLine::readMode(args[0], kind, type))
            return "mode needs m10, slide, or a board kind o, h or t and a mode 0-3 (like o2), got " + given;
        mode = args[0];
    } else if (command == "host") {
        // A throwaway config tests the assignment; only its text is kept, because applyTo() has to
        // put the head's answers beneath those of the command line.
        DesktopHostConfig check;
        std::string why;
        if (args.size() != 1 || !check.set(args[0], why)) return "host: " + (why.empty() ? "one NAME=VALUE" : why);
        host.push_back(args[0]);
    } else if (command == "stored") {
        std::int64_t value = 0;
        const char* end = args.size() == 2 ? args[1].data() + args[1].size() : nullptr;
        // Comparing with `end` turns down trailing characters: "12x" stops at the x. An empty text
        // would stop exactly at `end`, so it has a test of its own.
        if (args.size() != 2 || std::from_chars(args[1].data(), end, value).ptr != end || args[1].empty())
            return "stored needs a key and a whole number, got " + given;
        if (!stored) stored.emplace();
        (*stored)[args[0]] = value;
    }
    return "";
}

bool ScriptHead::read(std::istream& in, ScriptHead& head, std::string& error) {
    ScriptLines lines(in);
    std::string raw;
    bool tooLong = false;
    for (int number = 1; lines.next(raw, tooLong); ++number) {
        if (tooLong) return true;
        const std::string line = ScriptLines::trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        // The line that ends the head has already been taken from `in`, so the stream does not
        // stand at the first command afterwards.
        if (!head.takes(command, args)) return true;
        const std::string why = head.apply(command, args);
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

void ScriptHead::applyTo(CommandLine& options) const {
    if (!options.seed) options.seed = seed;
    if (!options.clockStart) options.clockStart = clock;
    // Width and height are taken as a pair, with 0 meaning that none was given, so a size is never
    // mixed from both sources.
    if (options.windowWidth == 0 && width > 0) {
        options.windowWidth = width;
        options.windowHeight = height;
    }
    if (!mode.empty() && options.modeName.empty()) {
        options.modeName = mode;
        CommandLine::readMode(mode, options.modeKind, options.modeType);
    }
    if (!host.empty()) {
        // Built afresh with the head's answers first, so the later ones win: consent=1 in the head
        // and consent=0 on the command line give 0. Without host lines in the head, options.host
        // stays untouched.
        DesktopHostConfig config;
        std::string ignored;
        for (const std::string& assignment : host) config.set(assignment, ignored);
        for (const std::string& assignment : options.hostAssignments) config.set(assignment, ignored);
        options.host = config;
    }
}

std::vector<std::string> ScriptHead::launchLines(const CommandLine& options, bool firstOpen,
                                                 const std::map<std::string, std::int64_t>& stored) {
    std::vector<std::string> lines;
    // Autoplay starts its games through the menus, and its start lines are in the session.
    if (!options.modeName.empty() && options.autoplayGames == 0) lines.push_back("mode " + options.modeName);
    const DesktopHostConfig& host = options.host;
    // Takes the answer this launch really got, passed in by the caller, rather than a setting from
    // the host's config.
    lines.push_back(std::string("host first_open=") + (firstOpen ? "1" : "0"));
    lines.push_back("host consent=" + std::to_string(host.consent));
    lines.push_back("host consent_after=" + shortest(host.consentAfter));
    lines.push_back("host iofw_after=" + shortest(host.iofwAfter));
    lines.push_back("host banner=" + shortest(host.bannerRatio));
    lines.push_back("host banner_after=" + shortest(host.bannerAfter));
    lines.push_back(std::string("host interstitial=") + (host.interstitial ? "1" : "0"));
    for (const auto& [key, value] : stored) lines.push_back("stored " + key + " " + std::to_string(value));
    return lines;
}
