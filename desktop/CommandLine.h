#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/DesktopHostConfig.h"

// The flags of the quirnel executable, parsed but not acted on. Parsing never exits:
// help and version are flags the caller answers, and a bad flag leaves `error` set.
struct CommandLine {
    bool headless = false;
    std::string profileDir;  // "" = the default profile folder
    std::string assetsDir;   // "" = look beside the executable, then the source tree
    std::optional<unsigned> seed;
    std::optional<double> clockStart;
    DesktopHostConfig host;
    std::string script;  // "" none, "-" standard input
    std::string screenshotFile;
    double screenshotAfter = 0;
    // Window size in window units (or the headless frame in pixels); 0 x 0 = the default.
    int windowWidth = 0, windowHeight = 0;
    // A Blocks mode to start in: board kind 'o', 'h' or 't' and mode type 0-3.
    // 'o', 'h', 't' a Blocks board kind (with modeType 0-3), or one of these games.
    static constexpr char kMakeTen = 'm';
    static constexpr char kBlockSlide = 's';
    char modeKind = 0;
    int modeType = -1;
    // What --mode said, as given ("all" is allowed only with --autoplay).
    std::string modeName;
    // Games the bot plays by itself (0: none); --mode says which.
    int autoplayGames = 0;
    // Where the session is written as a driver script ("" none).
    std::string recordFile;
    // Developer-only scenes for driver tests ("menu").
    std::string testScene;
    bool showHelp = false;
    bool showVersion = false;

    std::string error;

    // Sides of --window and of the driver's window lines run from 1 to this: larger than any
    // screen, small enough for any pixel buffer.
    static constexpr unsigned kMaxWindowSide = 16384;

    static CommandLine parse(int argc, const char* const* argv);
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* helpText();
    // A whole number written out in full: "12", not "", "+12" or "12x".
    static bool parseUnsigned(const std::string& text, unsigned& out);
};
