/*
 * Checks the settings lines at the head of a script: which values are accepted, where the head
 * ends, and how it merges with the command line. ScriptHead::read fills a head from a stream or
 * returns false with an error naming the line, and applyTo then adds the head's values to options
 * already parsed. Several cases give the same value to the matching flag, so that the two parsers
 * can't drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/ScriptHead.h"

namespace {

// A head value is refused where the flag of the same name refuses it, as a usage error
// naming the line, never dropped in silence.
TEST(ScriptHead, ValuesFollowTheFlagsRules) {
    // Seeds stop at 4294967295, so 99999999999 is too large. For the window, 16384 by 16384 keeps
    // each side in range but makes 268435456 pixels, far over the 33177600 allowed. The `stored`
    // case has an empty flag list, which skips the comparison with the command line.
    const struct {
        std::string line;
        std::vector<std::string> flag;
        std::string error;
    } refused[] = {
        {"clock 1e300", {"--clock", "1e300"}, "line 2: clock needs seconds from 0 to 1e+11, got '1e300'"},
        {"clock -1", {"--clock", "-1"}, "line 2: clock needs seconds from 0 to 1e+11, got '-1'"},
        {"seed 99999999999", {"--seed", "99999999999"}, "line 2: seed needs a whole number, got '99999999999'"},
        {"seed 1 2", {"--seed", "1 2"}, "line 2: seed needs a whole number, got '1 2'"},
        {"window 0 5", {"--window", "0x5"},
         "line 2: window needs a width and a height from 1 to 16384, 33177600 pixels at most, got '0 5'"},
        {"window 16384 16384", {"--window", "16384x16384"},
         "line 2: window needs a width and a height from 1 to 16384, 33177600 pixels at most, got '16384 16384'"},
        {"mode o4", {"--mode", "o4"},
         "line 2: mode needs m10, slide, or a board kind o, h or t and a mode 0-3 (like o2), got 'o4'"},
        {"host banner=2", {"--host", "banner=2"}, "line 2: host: bad value for banner: '2' (ratio 0..1)"},
        {"stored c.qv.grvn.h.q many", {}, "line 2: stored needs a key and a whole number, got 'c.qv.grvn.h.q many'"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        std::istringstream in("# a comment is no line of the head\n" + c.line + "\nframes 1\n");
        ScriptHead head;
        std::string error;
        EXPECT_FALSE(ScriptHead::read(in, head, error));
        EXPECT_EQ(error, c.error);
        if (!c.flag.empty()) {
            EXPECT_NE(CommandLine::parse(c.flag).error, "") << "the flag takes it";
        }
    }

    // The largest values both take.
    std::istringstream in("seed 4294967295\nclock 1e11\nwindow 7680 4320\nframes 1\nclock 1e300\n");
    // The last line of this script holds a clock value refused above; reading succeeds because
    // `frames 1` has already ended the head.
    ScriptHead head;
    std::string error;
    ASSERT_TRUE(ScriptHead::read(in, head, error)) << error;
    EXPECT_EQ(head.seed, 4294967295u);
    EXPECT_EQ(head.clock, 1e11);
    // 7680 * 4320 is exactly 33177600, so the limit itself is accepted.
    EXPECT_EQ(head.width * head.height, int(CommandLine::kMaxFramePixels));
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--seed", "4294967295", "--clock", "1e11", "--window", "7680x4320"}).error,
              "");
}

TEST(ScriptHead, EndsAtTheFirstOtherCommand) {
    // `wait` ends the head at once, so neither setting after it is stored and the bad clock raises
    // no error here.
    std::istringstream late("wait 1\nseed 12\nclock 1e300\n");
    ScriptHead head;
    std::string error;
    ASSERT_TRUE(ScriptHead::read(late, head, error)) << "lines after the head are the driver's: " << error;
    EXPECT_FALSE(head.seed) << "a seed after the head is the driver's, not the launch's";
    EXPECT_FALSE(head.clock);
}

TEST(ScriptHead, TheCommandLineWinsAndItsHostAnswersGoOverTheHeads) {
    std::istringstream in("seed 7\nclock 1800000000\nwindow 540 960\nmode slide\nhost banner=0.2\nhost interstitial=1\n");
    ScriptHead head;
    std::string error;
    ASSERT_TRUE(ScriptHead::read(in, head, error)) << error;
    CommandLine options = CommandLine::parse(std::vector<std::string>{"--seed", "9", "--host", "banner=0.1"});
    // The options must be parsed before this call, since a value given there is kept: seed 9 stays
    // over the head's 7. Host answers merge one by one, so banner becomes 0.1 while interstitial,
    // which the flag doesn't mention, still comes from the head.
    head.applyTo(options);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.clockStart, 1800000000.0);
    EXPECT_EQ(options.windowWidth, 540);
    EXPECT_EQ(options.modeKind, CommandLine::kBlockSlide);
    EXPECT_FLOAT_EQ(options.host.bannerRatio, 0.1f);
    EXPECT_TRUE(options.host.interstitial);
}

}  // namespace
