/*
 * Turns the program's arguments into one CommandLine value, or into an error text that says what
 * is wrong with them. A single pass reads the flags from left to right and stops at the first
 * error; rules that tie flags together are checked after it, so flags may come in any order. The
 * small readers for seeds, clocks, sizes and modes hold the rules for a single value, and those
 * for whole numbers and seconds take a text only if all of it is used up. Fields may be partly
 * filled when an error is set, so a caller has to look at the error before it uses them.
 */
#include "desktop/CommandLine.h"

#include <charconv>

// The end pointer must be reached, so "12x" is refused though 12 was read from it, and so are a
// sign, a leading blank and a number too large for unsigned. On false, out may have been changed
// already ("12x" leaves 12) and must not be used.
bool CommandLine::parseUnsigned(const std::string& text, unsigned& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

namespace {

// Takes fractions and exponents such as "1e3". The range test also turns away "nan", which fails
// every comparison, and "inf", which is above any finite max. A number out of range is still
// written to out: "-5" returns false and leaves -5 there.
bool parseSeconds(const std::string& text, double& out, double max) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && out >= 0 && out <= max;
}

// A screenshot waits at most about eleven days of frames.
constexpr double kMaxAfter = 1e6;
// A soak of a hundred million games would run for years; anything more is a typo.
constexpr unsigned kMaxGames = 100000000;

// "WIDTHxHEIGHT", a size CommandLine::fitsWindow takes.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // The split is at the first x, so "1280x720x2" leaves "720x2" as the height, which is no whole
    // number. "x720" fails on its empty width, and a capital X is not found at all.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Both sides are read into locals, so the caller's size changes only when the whole text is
    // accepted, never by one side alone.
    unsigned w = 0, h = 0;
    if (!CommandLine::parseUnsigned(text.substr(0, x), w) || !CommandLine::parseUnsigned(text.substr(x + 1), h))
        return false;
    if (!CommandLine::fitsWindow(w, h)) return false;
    // The size check has already bounded both sides, so the casts to int lose nothing.
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

bool CommandLine::readSeed(const std::string& text, unsigned& out) { return parseUnsigned(text, out); }

bool CommandLine::readClock(const std::string& text, double& out) {
    // The local keeps a refused number away from the caller: out changes only on success.
    double seconds = 0;
    if (!parseSeconds(text, seconds, kMaxClock)) return false;
    out = seconds;
    return true;
}

// Both sides are bounded before they are multiplied, and the product is taken in unsigned long. By
// the limits the help gives, 7680x4320 is exactly 33177600 pixels and passes, while 16384x16384
// passes on its sides but fails on its pixels.
bool CommandLine::fitsWindow(unsigned width, unsigned height) {
    return width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide &&
           (unsigned long)width * height <= kMaxFramePixels;
}

// On false, kind and type keep their old values. "all" is no single mode and is refused here, so
// parse() lets it through by itself.
bool CommandLine::readMode(const std::string& text, char& kind, int& type) {
    // The length is tested first, so both characters exist when they are read. "h3" gives kind 'h'
    // and type 3; "h4" and "h03" are refused.
    if (text.size() == 2 && (text[0] == 'o' || text[0] == 'h' || text[0] == 't') && text[1] >= '0' && text[1] <= '3') {
        kind = text[0];
        type = text[1] - '0';
        return true;
    }
    if (text == "m10" || text == "slide") {
        kind = text == "m10" ? kMakeTen : kBlockSlide;
        // These two modes have no types; setting 0 clears a type left by an earlier mode.
        type = 0;
        return true;
    }
    return false;
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    // The number of seconds alone would not tell whether --after was written, which the check
    // after the loop needs to know.
    bool afterGiven = false;
    // The first error ends the loop, so the message is about the leftmost bad argument and a later
    // one cannot replace it.
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& flag = args[i];
        // Flags with a value take the next argument.
        auto value = [&](std::string& out) {
            // A missing value sets the error here and returns false. The flags below test value(v)
            // first and then skip their own check, so this message is not overwritten.
            if (i + 1 >= args.size()) {
                line.error = flag + " needs a value";
                return false;
            }
            // Moving i on makes the loop step over the value. The value is taken whatever it looks
            // like: in "--script --headless" the second word becomes the script's name. The flag
            // reference still points at the flag itself, so messages name the right one.
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this flag, so "--help --bogus" sets both showHelp and an
            // error; which one counts is up to the caller.
            line.showHelp = true;
        } else if (flag == "--version") {
            line.showVersion = true;
        } else if (flag == "--verbose") {
            line.verbose = true;
        } else if (flag == "--profile") {
            if (value(v) && v.empty()) line.error = "--profile needs a folder";
            // The assignment runs even when the value was refused or missing; the error set by
            // then ends the loop. If the flag is repeated, the last value stands.
            line.profileDir = v;
        } else if (flag == "--assets") {
            if (value(v) && v.empty()) line.error = "--assets needs a folder";
            line.assetsDir = v;
        } else if (flag == "--seed") {
            unsigned seed = 0;
            // The whole range of unsigned is accepted, 0 included.
            if (value(v) && !readSeed(v, seed)) line.error = "--seed needs a whole number, got '" + v + "'";
            line.seed = seed;
        } else if (flag == "--clock") {
            double seconds = 0;
            if (value(v) && !readClock(v, seconds)) line.error = "--clock needs seconds, got '" + v + "'";
            line.clockStart = seconds;
        } else if (flag == "--host") {
            std::string why;
            if (value(v) && !line.host.set(v, why)) line.error = "--host: " + why;
            // Unlike the other flags, a repeated --host adds to what came before. The text is kept
            // as typed and in order, beside the answer that line.host has taken from it.
            line.hostAssignments.push_back(v);
        } else if (flag == "--script") {
            if (value(v) && v.empty()) line.error = "--script needs a file or -";
            line.script = v;
        } else if (flag == "--screenshot") {
            if (value(v) && v.empty()) line.error = "--screenshot needs a file";
            line.screenshotFile = v;
        } else if (flag == "--after") {
            // The number goes straight into the field, so a refused one may stay there beside the
            // error.
            if (value(v) && !parseSeconds(v, line.screenshotAfter, kMaxAfter)) line.error = "--after needs seconds, got '" + v + "'";
            afterGiven = true;
        } else if (flag == "--window") {
            // Width and height are set together or not at all.
            if (value(v) && !parseWindowSize(v, line.windowWidth, line.windowHeight))
                line.error = "--window needs a size like 1280x720, got '" + v + "'";
        } else if (flag == "--renderer") {
            if (value(v) && !qe::parseRendererKind(v, line.renderer))
                line.error = "--renderer needs auto, gl or software, got '" + v + "'";
        } else if (flag == "--mode") {
            // The whole step hangs on the value being there, so a missing one leaves the mode's
            // name as it was.
            if (value(v)) {
                // The name is kept as well as kind and type, because the checks after the loop use
                // it to see that a mode was given and whether it was "all".
                line.modeName = v;
                // "all": only autoplay takes it; it starts no game of its own.
                if (v != "all" && !readMode(v, line.modeKind, line.modeType)) {
                    line.error = "--mode needs m10, slide, or a board kind o, h or t and a mode 0-3 (like o2), got '" +
                                 v + "'";
                }
            }
        } else if (flag == "--autoplay") {
            unsigned games = 0;
            // The text is parsed first, so the range is tested only on a number that was really
            // read. 0 is refused because the checks after the loop take 0 games to mean no
            // autoplay.
            if (value(v) && (!parseUnsigned(v, games) || games < 1 || games > kMaxGames))
                line.error = "--autoplay needs a number of games from 1 to " + std::to_string(kMaxGames) + ", got '" + v + "'";
            // An accepted count is at most 100000000, which fits an int.
            line.autoplayGames = int(games);
        } else if (flag == "--record") {
            if (value(v) && v.empty()) line.error = "--record needs a file";
            line.recordFile = v;
        } else if (flag == "--test-scene") {
            // An empty value is refused too, as it is not 'menu'.
            if (value(v) && v != "menu") line.error = "--test-scene knows only 'menu'";
            line.testScene = v;
        } else {
            // Words without dashes end up here as well, and so does "--seed=5": the whole argument
            // is compared, and a value has to be an argument of its own.
            line.error = "unknown flag '" + flag + "' (see --help)";
        }
    }
    // From here on the flags are checked against each other. Each check first asks that no error
    // is set, so only the first broken rule is reported and an error from the loop is kept.
    if (line.error.empty() && afterGiven && line.screenshotFile.empty()) line.error = "--after goes with --screenshot";
    // "--autoplay 5" alone stops here, as there is no default mode to play.
    if (line.error.empty() && line.autoplayGames > 0 && line.modeName.empty()) line.error = "--autoplay needs --mode";
    // The opposite case: "--mode all" names no single game to start, so it needs autoplay to go
    // through the modes. "--mode o1" alone is fine.
    if (line.error.empty() && line.modeName == "all" && line.autoplayGames == 0)
        line.error = "--mode all goes with --autoplay";
    // A script and a test scene are refused by their non-empty names, and the two share one
    // message.
    if (line.error.empty() && line.autoplayGames > 0 && (!line.script.empty() || !line.testScene.empty()))
        line.error = "--autoplay plays by itself: it goes with neither --script nor --test-scene";
    // Its games end when they end, not after --after seconds: there is no moment to take it at.
    if (line.error.empty() && line.autoplayGames > 0 && !line.screenshotFile.empty())
        line.error = "--screenshot does not go with --autoplay, which runs until its games are over";
    return line;
}

// The text has static storage, so the caller must not free it. Flags and limits are typed in by
// hand and not built from the constants: a new flag in parse(), or a changed limit on window size
// or pixels, has to be written here as well.
const char* CommandLine::helpText() {
    // Line breaks and blanks print as they stand here. The raw string ends at the first closing
    // bracket followed directly by a double quote, so the text must not contain that pair.
    return R"(usage: quirnel [flags]

Flags:
  --headless             no window and no sound device; frames run on virtual time
                         (1/60 s each) as fast as the CPU allows
  --profile DIR          folder for settings, host state and logs, and for the decoded
                         sprite sheets kept between launches (default $XDG_DATA_HOME/quirnel
                         or ~/.local/share/quirnel, the sheets in $XDG_CACHE_HOME/quirnel)
                         one game at a time: a second start on it says so and exits 2
  --assets DIR           game assets (default: beside the executable, then the source tree)
  --seed N               seed the game's random choices with N instead of the time
  --clock SECONDS        start the game clock at SECONDS since the epoch and move it only
                         with the frames (headless runs do this from the current time)
  --host NAME=VALUE      how the desktop host answers; may be repeated:
                           first_open=0|1     first start (default: from the profile)
                           consent=0|1|2      consent status (default 2, none needed)
                           consent_after=S    status known S seconds after it is asked (0)
                           iofw_after=S       services up S seconds after start (1)
                           banner=RATIO       banner height / screen width (0)
                           banner_after=S     banner appears after S seconds (0)
                           interstitial=0|1   interstitials are shown (0)
  --script FILE|-        run driver commands from FILE or standard input, then exit
                         (--headless without --script reads standard input)
  --screenshot FILE      after --after SECONDS, save the screen as a PNG and exit
                         (not with --autoplay)
  --after SECONDS        see --screenshot
  --window WxH           window size (default: 9:16, 90% of the screen height, or the
                         size it had when last closed); headless: the frame in pixels
  --renderer auto|gl|software
                         what draws the window: OpenGL, or SDL's software renderer, which
                         auto picks where OpenGL would draw in software anyway (no GPU);
                         QUIRNEL_RENDERER says the same when the flag is not given
  --mode M               start a game: a Blocks mode KT (kind o, h or t and mode 0-3, e.g. o1),
                         m10 (Make 10) or slide (Block Slide)
  --autoplay N           the game plays N games of --mode M by itself (M may be all: the
                         fourteen modes in turn) through the menus and touches, and prints
                         one JSON line per game: game, mode, seed, score, moves, lines (rows
                         for Block Slide), virtual seconds; "tutorial" and "locked" when so.
                         Game i draws from seed S + i - 1 (S = --seed, else the clock), so
                         the same seed plays the same games; exits 1 if the bot gets stuck
  --record FILE          write the session as a driver script: seed, clock, frame size, mode,
                         host answers and every stored setting first, then every touch, key,
                         lifecycle change and resize with the frames between them;
                         --headless --profile DIR --script FILE replays it frame for frame on
                         any profile DIR, whose settings it first sets as the session found
                         them (FILE may not be the --script being read)
  --verbose              also print the log lines (the game's start, the desktop host's
                         answers) on standard error; they always go to host.log in the
                         profile
  --version              print the version
  --help                 print this text

Driver commands (one a line; blank lines and lines starting with # are skipped; each
command is answered by one line of JSON on standard output, {"error": "..."} if it fails):
  wait S                 run frames for S seconds                 -> {"time": T}
  frames N               run N frames                             -> {"time": T}
  tap X Y                touch down, one frame, touch up           -> {"time": T}
  down X Y | move X Y | up X Y | cancel                           -> {"time": T}
  drag X1 Y1 X2 Y2 S     down, a move every frame for S s, up     -> {"time": T}
  key back [down|up]     press and release the back key (or only one of the two)
  key NAME [down|up]     the same for a key by SDL's name: Up, Down, Left, Right, Return,
                         Space, Tab, Shift+Tab, 0-9, Escape, Backspace
                                                                  -> {"time": T}
                         ({"bye": true} when it ends the run: back on the main menu)
  seed N                 seed the game's random choices now       -> {"seed": N}
  start M                on the title, start mode M (o0 … t3, m10, slide) as --mode does,
                         locked or not                            -> {"time": T}
  seed N | clock S | window W H | mode M | host NAME=VALUE | stored KEY VALUE
                         at the head of a script file (before any other command; a line
                         that repeats one ends the head): the launch's seed, clock start,
                         frame size, mode and host answers, as --seed, --clock, --window,
                         --mode and --host would set them and by their rules (the command
                         line wins), and the settings the profile starts with; a value the
                         flag would refuse is a usage error             -> {"head": true}
  background | foreground                                         -> {"time": T}
  find Q                 shown nodes matching Q                   -> {"nodes": [node, ...]}
  tapnode Q              tap the centre of the first visible match -> {"tapped": node}
  dump                   the whole running scene                  -> {"tree": node}
  settings               every stored setting                     -> {"settings": {...}}
  host [clear]           the last 1000 host calls (clear: then forget them) -> {"calls": [...]}
  sounds [clear]         the last sound effects played (headless) -> {"sounds": [...]}
  screenshot FILE        save the screen as a PNG                 -> {"file": FILE}
  window [W H]           resize the window (headless: the frame)  -> {"frame": [w, h],
                         "area": [x, y, w, h], "scale": S} (the play area in pixels from
                         the top left, and its pixels per design point)
  presented              frames the window has drawn and shown    -> {"presented": N, "time": T}
                         (it shows only changed pictures; headless: 0)
  quit                   stop at once                             -> {"bye": true}
Limits: a line holds at most 65536 bytes (a longer one is skipped with an error); a
window or frame is at most 16384 on a side and 33177600 pixels (an 8K screen) in all, and
a screenshot of a larger frame is refused.
Times T are seconds since launch. X, Y are design points (960 x 1706, y up).
A node is {"type", "tag", "name", "z", "visible", "opacity", "color": [r, g, b], "x", "y",
"box": [x, y, w, h], "frame", "text", "font", "size", "children"}: x, y the world position
of its anchor, box its world bounding box; fields that do not apply are left out, and
find/tapnode leave out children. A query Q is key=value terms that must all match:
text=, frame=, tag=, type=, name= (a last text= term runs to the end of the line).

Exit status: 0 a run that ended as asked; 1 a failure (the game could not launch, the bot
got stuck, the display went away); 2 a usage error, no display for a window, or a profile
already in use;
128 + N when signal N (SIGTERM, SIGINT, SIGHUP) stopped the run, its state kept.
)";
}
