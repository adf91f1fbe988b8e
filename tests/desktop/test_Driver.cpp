/*
 * Sends text commands to a Driver and checks the JSON it answers with. The Driver passes frame and
 * window work to a DriverTarget, here one that does nothing, and answers host and sounds from the
 * DesktopHost and audio objects it is given. execute handles one command and returns its answer,
 * while run reads a whole script and writes one answer per line. A script may open with a head of
 * start-up settings, which ScriptHead reads separately before the Driver runs the lines. Key
 * commands go through the Director's event dispatcher, a singleton that the fixture resets after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/Driver.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyNames.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RecordingAudio.h"
#include "host/DesktopHost.h"
#include "host/JsonText.h"

namespace fs = std::filesystem;

namespace {

// Frames and screens that go nowhere: the answers are what is under test.
class NullTarget : public DriverTarget {
public:
    void frames(int) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    // Refusing each size makes the window command answer with an error, which the script test
    // below expects.
    bool resize(int, int) override { return false; }
    bool screenshot(const std::string&) override { return false; }
    unsigned long presentedFrames() const override { return presented; }
    // Public so that a test can set the count the presented command will report.
    unsigned long presented = 0;
};

// U+FFFD, the Unicode replacement character, in UTF-8: it stands where bytes could not be decoded.
const std::string kReplacement = "\xef\xbf\xbd";

class DriverAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes.
        profile = fs::temp_directory_path() / ("quirnel-driver-" + std::to_string(::getpid()));
        fs::create_directories(profile);
    }
    void TearDown() override {
        qe::Director::reset();
        fs::remove_all(profile);
    }
    // Strict parsing: nlohmann refuses invalid UTF-8 as well as broken syntax.
    static nlohmann::json parsed(const std::string& answer) { return nlohmann::json::parse(answer); }

    fs::path profile;
    // A fixture member outlives the Driver that a test body creates on top of it.
    NullTarget target;
};

TEST_F(DriverAnswers, EveryAnswerIsValidJsonWhateverBytesTheCommandHeld) {
    DesktopHost host(profile.string());
    qe::RecordingAudio audio;
    Driver driver(target, &host, &audio);
    // The bytes break UTF-8 in different ways: ff and fe never occur in it, c3 and e2 82 are cut
    // short, 80 is a continuation byte with no start, c0 af is an overlong form, f5 starts a value
    // beyond the Unicode range and ed a0 80 encodes a surrogate.
    const struct {
        std::string line;
        bool echoed;  // whether the error names what it was given
    } cases[] = {
        {"bogus\xff\xfe", true},  {"tapnode text=caf\xc3", true},        {"wait \xe2\x82", true},
        {"key \xc0\xaf", false},  {"find colour=\x80", true},            {"screenshot /nowhere/\xff.png", true},
        {"host \xf5", false},      {"drag 1 2 3 \xed\xa0\x80 5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto answer = driver.execute(c.line);
        ASSERT_TRUE(answer);
        nlohmann::json json;
        ASSERT_NO_THROW(json = parsed(*answer)) << *answer;
        ASSERT_TRUE(json.contains("error"));
        // Where the message does not repeat its input there is no replacement character to look
        // for, so valid JSON with an error is enough.
        if (c.echoed) {
            EXPECT_NE(json["error"].get<std::string>().find(kReplacement), std::string::npos);
        }
    }

    // Bytes that came from the game, not the command line, are replaced the same way.
    host.callStaticVoid("sendFBEvent", "(Ljava/lang/String;)V", {std::string("gameover\xff")});
    audio.playEffect("pop\xfe.mp3", false, 0.1f, 0, 1);
    for (const char* command : {"host", "sounds"}) {
        SCOPED_TRACE(command);
        ASSERT_NO_THROW(parsed(*driver.execute(command)));
    }
    // The host also writes its events to a file in the profile, one JSON object per line, so bad
    // bytes must be replaced there as well.
    std::ifstream events(profile / DesktopHost::kEventsFile);
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    const nlohmann::json event = parsed(line);
    EXPECT_EQ(event["args"][0], "gameover" + kReplacement);
}

TEST_F(DriverAnswers, HostAndSoundsAnswerFromABoundedHistoryThatClearEmpties) {
    DesktopHost host(profile.string());
    qe::RecordingAudio audio;
    Driver driver(target, &host, &audio);
    // 200 more than the history keeps, so the oldest entries have to be dropped for the sizes
    // below to match.
    const int calls = int(Driver::kRecentHistory) + 200;
    for (int i = 0; i < calls; ++i) {
        host.callStaticFloat("getBannerRatio", "()F");
        audio.playEffect("placePipe.mp3", false, 1, 0, 1);
    }
    const nlohmann::json hostAnswer = parsed(*driver.execute("host"));
    // clear answers with the history first and empties it afterwards, so this answer is still full
    // and the next one is empty.
    const nlohmann::json soundAnswer = parsed(*driver.execute("sounds clear"));
    EXPECT_EQ(hostAnswer["calls"].size(), Driver::kRecentHistory);
    EXPECT_EQ(soundAnswer["sounds"].size(), Driver::kRecentHistory);
    EXPECT_EQ(soundAnswer["sounds"][0]["pitch"], 1);

    EXPECT_EQ(parsed(*driver.execute("sounds"))["sounds"].size(), 0u);
    // Still full after sounds clear: the two histories are emptied separately.
    EXPECT_EQ(parsed(*driver.execute("host clear"))["calls"].size(), Driver::kRecentHistory);
    EXPECT_EQ(parsed(*driver.execute("host"))["calls"].size(), 0u);
    EXPECT_TRUE(parsed(*driver.execute("host all")).contains("error"));
}

// Frame rates are counted from the frames the window really showed.
TEST_F(DriverAnswers, PresentedCountsTheFramesShown) {
    // The host and audio may be null for commands that use neither.
    Driver driver(target, nullptr, nullptr);
    target.presented = 42;
    const nlohmann::json answer = parsed(*driver.execute("presented"));
    EXPECT_EQ(answer["presented"], 42);
    // The time comes with the count so that two answers give a rate: the difference in frames over
    // the difference in time.
    EXPECT_TRUE(answer.contains("time"));
    EXPECT_TRUE(parsed(*driver.execute("presented now")).contains("error"));
}

TEST(JsonText, NumbersReadAsTheyWereMeant) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {jsonNumber(12.0f), "12"},
        {jsonNumber(0.1f), "0.1"},
        {jsonNumber(-2.5), "-2.5"},
        {jsonNumber(1.0 / 3), "0.3333333333333333"},
        {jsonNumber(std::nanf("")), "null"},
        {jsonNumber(-std::numeric_limits<double>::infinity()), "null"},
        {jsonNumber(1e300), "1e+300"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonText(c.value), c.text);
    EXPECT_EQ(jsonText({{"b", 1}, {"a", "q\"\n"}}), "{\"b\":1,\"a\":\"q\\\"\\n\"}") << "members keep their order";
}

TEST_F(DriverAnswers, ARecordedSeedRightAfterTheHeadReseedsRatherThanJoiningTheHead) {
    // A used profile shows no consent screen, so the bot seeds its first game at once.
    const std::string script =
        "seed 12\nclock 1800000000\nwindow 540 960\nmode t1\nhost banner=0.12\nstored c.qv.grvn.tut.o 4\n"
        "seed 12\nwindow 720 1280\nframes 3\n";
    // Reading the head uses up the stream, so the Driver gets a fresh one over the same text
    // further down.
    std::istringstream in(script);
    ScriptHead head;
    std::string error;
    ASSERT_TRUE(ScriptHead::read(in, head, error)) << error;
    EXPECT_EQ(head.seed, 12u);
    EXPECT_EQ(head.clock, 1800000000.0);
    EXPECT_EQ(head.width, 540);
    EXPECT_EQ(head.mode, "t1");
    EXPECT_EQ(head.host, std::vector<std::string>{"banner=0.12"});
    EXPECT_EQ(head.stored, (std::map<std::string, std::int64_t>{{"c.qv.grvn.tut.o", 4}}));

    Driver driver(target, nullptr, nullptr);
    // Says the head's settings are already in force, so run acknowledges those lines instead of
    // executing them again.
    driver.setHeadApplied(true);
    std::vector<std::string> seen;
    driver.setCommandObserver([&](const std::string& command) { seen.push_back(command); });
    std::istringstream lines(script);
    std::ostringstream answers;
    driver.run(lines, answers);
    std::string expected;
    // One acknowledgement for each of seed, clock, window, mode, host and stored. The second seed
    // ends the head, although its value is the same.
    for (int i = 0; i < 6; ++i) expected += "{\"head\":true}\n";
    // The second seed is executed, NullTarget refuses the new size, and the time stays 0 because
    // its frames do nothing.
    expected += "{\"seed\":12}\n{\"error\":\"the window did not take that size\"}\n{\"time\":0}\n";
    EXPECT_EQ(answers.str(), expected);
    EXPECT_EQ(seen, std::vector<std::string>{"seed 12"});
}

TEST_F(DriverAnswers, ALineTooLongIsSkippedWithAnErrorAndTheNextOneRuns) {
    Driver driver(target, nullptr, nullptr);
    // 4 bytes of seed, the limit minus 6 spaces, and 2 bytes for the last space and the digit add
    // up to exactly the limit, which is still accepted. The tap line is 4 bytes over. The line
    // break does not count.
    const std::string atTheLimit = "seed" + std::string(ScriptLines::kMaxLineBytes - 6, ' ') + " 4";
    ASSERT_EQ(atTheLimit.size(), ScriptLines::kMaxLineBytes);
    std::istringstream lines("tap " + std::string(ScriptLines::kMaxLineBytes, '1') + "\nseed 3\n" + atTheLimit + "\n");
    std::ostringstream answers;
    driver.run(lines, answers);
    EXPECT_EQ(answers.str(), "{\"error\":\"a line longer than 65536 bytes, skipped\"}\n{\"seed\":3}\n{\"seed\":4}\n");
}

}  // namespace

namespace {

// The key command takes SDL's key names (any case, Shift+ for shift) and back, with an
// optional phase; what it cannot name is an error that dispatches nothing.
TEST_F(DriverAnswers, KeyNamesReachTheDispatcherWithTheirPhase) {
    qe::Director* director = qe::Director::getInstance();
    std::vector<std::string> heard;
    // Records what reaches the dispatcher as text, turning the key back into its name, so the
    // cases also show how a name is normalised: return comes out as Return and Escape as back.
    director->getEventDispatcher()->setInputObserver([&](const qe::EventDispatcher::Input& input) {
        heard.push_back(qe::keyName(input.key, input.shift) + (input.pressed ? " down" : " up"));
    });
    Driver driver(target, nullptr, nullptr);
    struct Case {
        const char* line;
        std::vector<std::string> heard;
    };
    // Without a phase a key goes down and then up; with one, only that half is sent. An empty list
    // marks a command that must fail.
    const Case cases[] = {
        {"key Right", {"Right down", "Right up"}},
        {"key return down", {"Return down"}},
        {"key Shift+Tab up", {"Shift+Tab up"}},
        {"key 3", {"3 down", "3 up"}},
        {"key Escape", {"back down", "back up"}},
        {"key back up", {"back up"}},
        {"key F13", {}},
        {"key Right sideways", {}},
        {"key", {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        const auto answer = driver.execute(c.line);
        ASSERT_TRUE(answer);
        EXPECT_EQ(parsed(*answer).contains("error"), c.heard.empty()) << c.line << ": " << *answer;
        EXPECT_EQ(heard, c.heard) << c.line;
    }
    // The observer holds a reference to the local heard, while the dispatcher lives on until
    // TearDown, so it has to be removed before this function returns.
    director->getEventDispatcher()->setInputObserver(nullptr);
}

}  // namespace
