#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/RendererChoice.h"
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
    // The --host NAME=VALUE answers as given, in order.
    std::vector<std::string> hostAssignments;
    std::string script;  // "" none, "-" standard input
    std::string screenshotFile;
    double screenshotAfter = 0;
    // Window size in window units (or the headless frame in pixels); 0 x 0 = the default.
    int windowWidth = 0, windowHeight = 0;
    // Which renderer draws the window (Automatic: QUIRNEL_RENDERER, else what suits the machine).
    qe::RendererKind renderer = qe::RendererKind::Automatic;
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
    // Log lines on standard error too, not only in the profile's log file.
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;

    std::string error;

    // Sides of --window and of the driver's window lines run from 1 to this, and the frame
    // holds at most kMaxFramePixels (an 8K screen): larger than any screen, small enough that
    // a screenshot of it stays within a few hundred megabytes.
    static constexpr unsigned kMaxWindowSide = 16384;
    static constexpr unsigned long kMaxFramePixels = 7680ul * 4320ul;
    // Clock starts are epoch seconds up to this (the year 5138).
    static constexpr double kMaxClock = 1e11;

    static CommandLine parse(int argc, const char* const* argv);
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* helpText();
    // A whole number written out in full: "12", not "", "+12" or "12x".
    static bool parseUnsigned(const std::string& text, unsigned& out);

    // The rules of the launch values, wherever they are given: on the command line and at
    // the head of a script. Each is false when the text does not fit, leaving `out` alone.
    static bool readSeed(const std::string& text, unsigned& out);
    static bool readClock(const std::string& text, double& out);
    static bool fitsWindow(unsigned width, unsigned height);
    // A --mode name other than "all": kind and type as modeKind and modeType take them.
    static bool readMode(const std::string& text, char& kind, int& type);
};
