#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct CommandLine;

// Reads a driver script line by line, each at most kMaxLineBytes long: a longer one is
// skipped to its end without being held, so one runaway line cannot take the memory.
class ScriptLines {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    explicit ScriptLines(std::istream& in) : _in(in) {}
    // The next line without its end; false at the end of the input. `tooLong` says the line
    // was skipped (then `line` is empty).
    bool next(std::string& line, bool& tooLong);
    // A line without the blanks around it (spaces, tabs, a carriage return).
    static std::string trimmed(const std::string& line);

private:
    std::istream& _in;
};

// The head of a script: the lines before its first other command, which set what the launch
// needs before the game starts, as the flags of the same names would:
//   seed N, clock S, window W H, mode M     once each
//   host NAME=VALUE                         once per name (first_open is the answer the
//                                           recorded launch got)
//   stored KEY VALUE                        once per key: the whole store at the start
// A line that repeats one of these ends the head, so a session's own first seed command
// runs as a command. Values follow the flags' rules; a head the launch cannot take is the
// command line's fault.
class ScriptHead {
public:
    std::optional<unsigned> seed;
    std::optional<double> clock;
    int width = 0, height = 0;
    std::string mode;
    std::vector<std::string> host;
    // Set when the head holds any stored line: the settings to start from, no more, no less.
    std::optional<std::map<std::string, std::int64_t>> stored;

    // A line's command and arguments: whether it still belongs to the head, given the lines
    // taken before it (it is then counted as taken).
    bool takes(const std::string& command, const std::vector<std::string>& args);
    // Takes a head line's value; "" when it fits, else what is wrong with it.
    std::string apply(const std::string& command, const std::vector<std::string>& args);

    // Reads a script's head up to its first other line; false with the faulty line named
    // in `error` when a head line holds what the launch cannot take.
    static bool read(std::istream& in, ScriptHead& head, std::string& error);
    // The launch values the command line left open, from the head: the command line wins,
    // and its --host answers go over the head's.
    void applyTo(CommandLine& options) const;

    // The head lines after seed, clock and window that let a launch be replayed: the mode it
    // started in, how its host answered (first start included) and the store it found.
    static std::vector<std::string> launchLines(const CommandLine& options, bool firstOpen,
                                                const std::map<std::string, std::int64_t>& stored);

private:
    std::set<std::string> _taken;
};
