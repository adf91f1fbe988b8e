/*
 * Feeds word lists to CommandLine::parse and checks the fields it fills or the message it leaves
 * in error. An empty error means the line was accepted, so tests that read several fields check it
 * first. Some rules concern one value, such as a range or a spelling, and others concern flags
 * that need or exclude each other. The help text is checked against the same flags, the script
 * commands and the limits held in constants, so a change to one of these has to be carried over to
 * the help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/ScriptHead.h"

namespace {

TEST(CommandLine, EveryFlagLandsInItsField) {
    const CommandLine line = CommandLine::parse(std::vector<std::string>{
        "--headless", "--profile", "/tmp/p", "--assets", "/tmp/a", "--seed", "42", "--clock", "1800000000",
        "--host", "banner=0.15", "--host", "interstitial=1", "--script", "-", "--mode", "t3", "--window", "1280x720",
        "--verbose", "--renderer", "software"});
    // Stops here on a refused line, since the field checks below would then only bury the message
    // that explains the failure.
    ASSERT_EQ(line.error, "");
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.profileDir, "/tmp/p");
    EXPECT_EQ(line.assetsDir, "/tmp/a");
    EXPECT_EQ(line.seed, 42u);
    EXPECT_EQ(line.clockStart, 1800000000.0);
    // 0.15 has no exact binary form, so this compares within a few float steps; the clock start is
    // a whole number that a double holds exactly.
    EXPECT_FLOAT_EQ(line.host.bannerRatio, 0.15f);
    // The second --host adds to the first instead of replacing it: both settings hold at the end.
    EXPECT_TRUE(line.host.interstitial);
    EXPECT_EQ(line.script, "-");
    // The word t3 is split into a board kind, the letter, and a mode, the digit.
    EXPECT_EQ(line.modeKind, 't');
    EXPECT_EQ(line.modeType, 3);
    EXPECT_EQ(line.windowWidth, 1280);
    EXPECT_EQ(line.windowHeight, 720);
    EXPECT_TRUE(line.verbose);
    EXPECT_EQ(line.renderer, qe::RendererKind::Software);
}

TEST(CommandLine, ModeNamesTheTwoSingleModeGames) {
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--mode", "m10"}).modeKind, CommandLine::kMakeTen);
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--mode", "slide"}).modeKind, CommandLine::kBlockSlide);
    // m1 has the letter-and-digit shape, but m is no board kind and only the full m10 names that
    // game.
    EXPECT_NE(CommandLine::parse(std::vector<std::string>{"--mode", "m1"}).error, "");
}

TEST(CommandLine, AutoplayTakesGamesAModeOrAllAndARecording) {
    const CommandLine line = CommandLine::parse(
        std::vector<std::string>{"--headless", "--autoplay", "30", "--mode", "all", "--record", "/tmp/session"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.autoplayGames, 30);
    // The word is kept as typed in modeName, because modeKind has no value for all and stays 0.
    EXPECT_EQ(line.modeName, "all");
    EXPECT_EQ(line.modeKind, 0) << "all starts no game of its own";
    EXPECT_EQ(line.recordFile, "/tmp/session");
}

TEST(CommandLine, BadFlagsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The messages are compared whole, so rewording one in the parser means changing it here too.
    // Each autoplay row that tests another rule also gives a valid --mode, otherwise the missing
    // mode would be a second fault. A word starting with a dash can be a value: -3 is read as the
    // seed and then refused. 99999x720 and 16384x16384 are well formed but too large, and get the
    // same message as a malformed size.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown flag '--frobnicate' (see --help)"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number, got '-3'"},
        {{"--mode", "o4"}, "--mode needs m10, slide, or a board kind o, h or t and a mode 0-3 (like o2), got 'o4'"},
        {{"--mode", "x1"}, "--mode needs m10, slide, or a board kind o, h or t and a mode 0-3 (like o2), got 'x1'"},
        {{"--after", "2"}, "--after goes with --screenshot"},
        {{"--profile", ""}, "--profile needs a folder"},
        {{"--autoplay", "0", "--mode", "o0"}, "--autoplay needs a number of games from 1 to 100000000, got '0'"},
        {{"--autoplay", "5"}, "--autoplay needs --mode"},
        {{"--mode", "all"}, "--mode all goes with --autoplay"},
        {{"--autoplay", "1", "--mode", "o0", "--script", "-"},
         "--autoplay plays by itself: it goes with neither --script nor --test-scene"},
        {{"--record", ""}, "--record needs a file"},
        {{"--window", "1280"}, "--window needs a size like 1280x720, got '1280'"},
        {{"--window", "0x720"}, "--window needs a size like 1280x720, got '0x720'"},
        {{"--window", "1280x-7"}, "--window needs a size like 1280x720, got '1280x-7'"},
        {{"--window", "99999x720"}, "--window needs a size like 1280x720, got '99999x720'"},
        {{"--window", "16384x16384"}, "--window needs a size like 1280x720, got '16384x16384'"},
        {{"--autoplay", "1", "--mode", "o0", "--screenshot", "/tmp/shot.png"},
         "--screenshot does not go with --autoplay, which runs until its games are over"},
        {{"--renderer", "vulkan"}, "--renderer needs auto, gl or software, got 'vulkan'"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLine::parse(c.args).error, c.error) << c.args.front();
}

TEST(CommandLine, HelpNamesEveryFlagAndCommand) {
    const std::string help = CommandLine::helpText();
    for (const char* word : {"--headless", "--profile", "--assets", "--seed", "--clock", "--host", "--script",
                             "--screenshot", "--after", "--window", "--mode", "--verbose", "--version", "--help", "wait S", "frames N",
                             "tap X Y", "drag X1 Y1 X2 Y2 S", "key back", "background", "find Q", "tapnode Q",
                             "dump", "settings", "host", "sounds", "screenshot FILE", "window [W H]", "presented", "quit", "--autoplay",
                             "--record", "--renderer", "seed N", "start M", "clock S"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // The numbers come from the constants, so raising a limit without updating the help fails
    // here. kMaxLineBytes, for example, has to appear as the plain digits 65536.
    for (const std::string& limit : {std::to_string(ScriptLines::kMaxLineBytes), std::to_string(CommandLine::kMaxWindowSide),
                                    std::to_string(CommandLine::kMaxFramePixels)})
        EXPECT_NE(help.find(limit), std::string::npos) << "the help states the limit " << limit;
}

}  // namespace
