/*
 * Runs the built executable as a separate process and checks its exit code, answer lines and error
 * output. The fixture's run() writes the script into a private work folder, builds a shell
 * command, waits for it and reads the redirected output back into an Outcome. Most checks go by
 * line index, since each script command that is carried out or refused answers with one line.
 * Profiles live in the work folder, so two runs share saved state if they name the same profile,
 * and the folder is deleted after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <functional>
#include <vector>

#include "engine/runtime/UserDefault.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Runs the real executable on a script and keeps its exit code and answer lines.
struct Outcome {
    // Stays -1 when the command did not exit normally, so it can't be mistaken for one of the exit
    // codes 0, 1 and 2 the tests look for.
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string out;
    std::string err;
};

class DriverEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id together keep tests apart that run at the same time in
        // different processes.
        work = fs::temp_directory_path() /
               ("quirnel-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        ASSERT_TRUE(fs::exists(QUIRNEL_BINARY)) << "build the quirnel executable first";
    }
    void TearDown() override { fs::remove_all(work); }

    // With a profile name, the standard headless, assets, profile and script flags are added after
    // the given ones. An empty profile name passes the flags on alone, for tests that choose every
    // path themselves or need no game at all; the script argument then has no effect, though its
    // file is still written.
    Outcome run(const std::string& flags, const std::string& script = "", const std::string& profile = "profile") {
        const fs::path scriptFile = work / "script.txt", outFile = work / "out.txt", errFile = work / "err.txt";
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(scriptFile) << script;
        std::string command = launcher + std::string(QUIRNEL_BINARY) + " " + flags;
        if (!profile.empty())
            command += " --headless --assets " QUIRNEL_TEST_ASSETS " --profile " + (work / profile).string() +
                       " --script " + scriptFile.string();
        // The two streams go to separate files, so a warning on the error stream never shifts the
        // indexes of the answer lines.
        command += " >" + outFile.string() + " 2>" + errFile.string();
        Outcome result;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives
        // as 512, and WEXITSTATUS takes the 2 out again.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(outFile);
        std::stringstream all;
        all << in.rdbuf();
        result.out = all.str();
        std::istringstream lines(result.out);
        // getline drops the line break, and a break at the very end adds no empty line, so the
        // size of this list is the number of answers.
        for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
        std::ifstream errors(errFile);
        std::stringstream allErrors;
        allErrors << errors.rdbuf();
        result.err = allErrors.str();
        return result;
    }
    fs::path work;
    // Put before the executable (to run it as another user).
    std::string launcher;
};

TEST_F(DriverEndToEnd, FreshProfileReachesTheFirstScene) {
    // A first start asks for consent (here none is needed) and hands over to the title.
    const Outcome first = run("", "find type=IOFWConsent\nsettings\nhost\nwait 2\nfind type=GorvanTitle\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.lines.size(), 5u) << first.out;
    EXPECT_THAT(first.lines[0], HasSubstr("\"type\":\"IOFWConsent\""));
    EXPECT_THAT(first.lines[4], HasSubstr("\"type\":\"GorvanTitle\""));
    EXPECT_THAT(first.lines[1], HasSubstr("\"c.qv.gorvan.version\":2"));
    EXPECT_THAT(first.lines[2], StartsWith("{\"calls\":[{\"method\":\"getIsFirstOpen\",\"sig\":\"()Z\",\"args\":[]"));
    EXPECT_TRUE(fs::exists(work / "profile" / "settings.sqlite"));
    EXPECT_TRUE(fs::exists(work / "profile" / "host-started")) << "the first start is remembered";
}

TEST_F(DriverEndToEnd, SameSeedAndScriptGiveTheSameAnswers) {
    const std::string script =
        "wait 1.25\ntap 480 900\ndrag 100 200 700 900 0.5\nkey back\nframes 7\ndump\nsettings\nhost\nsounds\n";
    // Separate profiles let both runs begin without saved settings. With one shared profile the
    // second run would start from what the first had stored, and the settings answer could differ.
    const Outcome a = run("--seed 1234 --clock 1800000000", script, "a");
    const Outcome b = run("--seed 1234 --clock 1800000000", script, "b");
    ASSERT_EQ(a.exitCode, 0);
    // Nine commands, nine answers. Checking the count first shows that the script ran to its end,
    // so two equally short outputs can't pass as equal.
    ASSERT_EQ(a.lines.size(), 9u) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.lines[0], "{\"time\":1.25}");
}

TEST_F(DriverEndToEnd, TheSeedDecidesTheOfferedPieces) {
    const std::string script = "wait 2\nfind type=GorvanTileSeq\n";
    const Outcome a = run("--seed 7 --clock 1800000000 --mode o1", script, "a");
    const Outcome b = run("--seed 7 --clock 1800000000 --mode o1", script, "b");
    const Outcome c = run("--seed 8 --clock 1800000000 --mode o1", script, "c");
    ASSERT_EQ(a.lines.size(), 2u) << a.out;
    EXPECT_THAT(a.lines[1], HasSubstr("\"type\":\"GorvanTileSeq\""));
    EXPECT_EQ(a.out, b.out);
    // Without this check a program that ignored the seed would pass, since runs a and b would
    // still agree. The two seeds must really differ in their offer after two seconds.
    EXPECT_NE(a.out, c.out);
}

TEST_F(DriverEndToEnd, ModeFlagStartsTheGameAndLeavingLandsInItsSubmenu) {
    const Outcome r = run("--mode t0", "wait 2\nfind type=GorvanTileSeq\nkey back\nwait 2\n"
                          "find text=Smiley\nfind text=Hexagons\n");
    // The answers are wait, find, key, wait, find, find. Index 4 is therefore the search for
    // Smiley after leaving the game, and index 5 the one for Hexagons.
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    EXPECT_THAT(r.lines[1], HasSubstr("\"type\":\"GorvanTileSeq\""));
    EXPECT_THAT(r.lines[4], HasSubstr("\"text\":\"Smiley\"")) << "back in the triangular sub-menu";
    EXPECT_EQ(r.lines[5], "{\"nodes\":[]}") << "the main menu stays away";
}

TEST_F(DriverEndToEnd, BadCommandsAnswerAnErrorAndTheScriptGoesOn) {
    const Outcome r = run("", "# a comment\n\nfrobnicate 3\nwait 0.5\nwait soon\nwait 1e12\nframes 3\ntap 1\n"
                          "find colour=red\nbackground\nwait 1\nforeground\nwait 1\n");
    ASSERT_EQ(r.exitCode, 0);
    // The script has thirteen lines, but the comment and the blank line answer nothing, which
    // leaves eleven. Three frames of 1/60 second bring the time from 0.5 to 0.55, refused commands
    // leave it there, and the waiting done after the return to the foreground makes it 1.55.
    const std::vector<std::string> expected = {
        "{\"error\":\"unknown command 'frobnicate'\"}",
        "{\"time\":0.5}",
        "{\"error\":\"wait: 'soon' is not a number\"}",
        "{\"error\":\"wait needs seconds from 0 to 1000000\"}",
        "{\"time\":0.55}",
        "{\"error\":\"tap takes two numbers\"}",
        "{\"error\":\"bad query term 'colour=red' (use text=, frame=, tag=, type= or name=)\"}",
        "{\"time\":0.55}",
        "{\"time\":0.55}",  // no frames run in the background
        "{\"time\":0.55}",
        "{\"time\":1.55}",
    };
    EXPECT_EQ(r.lines, expected);
}

TEST_F(DriverEndToEnd, FindAndTapNodeReachAMenuItemCallback) {
    const Outcome r = run("--test-scene menu",
                      "find text=pressed 1\ntapnode name=testButton\nfind text=pressed 1\n"
                      "tapnode text=no such label\nquit\nwait 1\n");
    // A tapnode that finds nothing answers an error but does not change the exit code.
    ASSERT_EQ(r.exitCode, 0);
    // Six commands were sent, but the wait after quit gives no answer, so five lines remain.
    ASSERT_EQ(r.lines.size(), 5u) << r.out;
    // The label has its text only after the tap. Finding nothing here shows that the match at
    // index 2 comes from the item's callback.
    EXPECT_EQ(r.lines[0], "{\"nodes\":[]}");
    EXPECT_THAT(r.lines[1], StartsWith("{\"tapped\":{\"type\":\"MenuItemImage\""));
    EXPECT_THAT(r.lines[2], HasSubstr("\"name\":\"status\""));
    EXPECT_THAT(r.lines[2], HasSubstr("\"text\":\"pressed 1\""));
    EXPECT_THAT(r.lines[3], StartsWith("{\"error\":"));
    EXPECT_EQ(r.lines[4], "{\"bye\":true}") << "nothing runs after quit";
}

TEST_F(DriverEndToEnd, TouchesKeysAndLifecycleReachTheScene) {
    const std::string status = "find name=status\n";
    const Outcome r = run("--test-scene menu",
                          // Lifting the finger away from the item does not press it.
                          "down 480 853\nmove 900 100\nup 900 100\n" + status +
                              "down 480 853\nup 480 853\n" + status +
                              "drag 470 800 490 900 0.25\n" + status +
                              "key back\n" + status +
                              "background\nforeground\n" + status +
                              "find text=reentered name=status\nfind text=reentered name=menu\n");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 16u) << r.out;
    EXPECT_THAT(r.lines[3], HasSubstr("\"text\":\"waiting\""));
    EXPECT_THAT(r.lines[6], HasSubstr("\"text\":\"pressed 1\""));
    // The drag starts and ends on the item, so it counts as a press and raises the count from 1 to
    // 2.
    EXPECT_THAT(r.lines[8], HasSubstr("\"text\":\"pressed 2\""));
    EXPECT_THAT(r.lines[10], HasSubstr("\"text\":\"back\""));
    EXPECT_THAT(r.lines[13], HasSubstr("\"text\":\"reentered\""));
    EXPECT_THAT(r.lines[14], HasSubstr("\"name\":\"status\"")) << "a text term ends where the next term starts";
    // Both terms must fit the same node: the text belongs to the status label, so asking for it
    // under the name menu finds nothing.
    EXPECT_EQ(r.lines[15], "{\"nodes\":[]}");
}

TEST_F(DriverEndToEnd, HelpVersionAndBadFlags) {
    // The empty profile name leaves this flag alone on the command line, so help must work without
    // assets, profile or script.
    const Outcome help = run("--help", "", "");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"--headless", "--profile", "--assets", "--seed", "--clock", "--host", "--script",
                             "--screenshot", "--after", "--mode", "--version", "first_open=", "consent=",
                             "consent_after=", "iofw_after=", "banner=", "banner_after=", "interstitial=", "wait S",
                             "frames N", "tap X Y", "down X Y", "cancel", "drag X1", "key back", "background",
                             "find Q", "tapnode Q", "dump", "settings", "host", "sounds", "screenshot FILE", "quit"})
        EXPECT_THAT(help.out, HasSubstr(word));

    const Outcome version = run("--version", "", "");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("quirnel ") + QUIRNEL_VERSION + "\n");

    // Each of these must end with exit code 2 before a game starts. An --after without a
    // screenshot is refused as well, and so is one with a far too large value.
    for (const char* bad : {"--frobnicate", "--seed x", "--host consent=7", "--mode q9", "--after 3",
                            "--screenshot x.png --after 1e9"})
        EXPECT_EQ(run(bad, "", "").exitCode, 2) << bad;
    // The counterpart to q9 above: a mode that exists is accepted, so the refusal there is not a
    // refusal of the flag itself.
    EXPECT_EQ(run("--mode h2", "frames 1\n").exitCode, 0);
}

// What the command line chose is checked before the game starts, and said plainly.
TEST_F(DriverEndToEnd, UnusableProfilesScriptsAndAssetsStopTheLaunchWithAMessage) {
    // The cases damage files, so they work on a copy and leave the shared test assets as they are
    // for the other tests.
    const fs::path assets = work / "assets";
    fs::copy(QUIRNEL_TEST_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(work / "a-file") << "not a folder";
    fs::create_directories(work / "empty");
    // This prefix has a usable script and profile, and its cases add the assets folder; the one
    // below has usable assets, and its cases add profile and script. /dev/null serves as an empty
    // script.
    const std::string ok = " --headless --script /dev/null --profile " + (work / "p").string();
    const std::string base = " --headless --assets " + assets.string();
    // A case with nothing to damage leaves the function empty. The exit code is 2 when a path on
    // the command line can't be used, and 1 when the assets are incomplete or damaged.
    struct Case {
        std::string name, flags;
        std::function<void()> damage;
        int exitCode;
        std::string message;
    };
    // The overlong profile name has 300 characters, more than the 255 bytes that common Linux file
    // systems allow for one name, so making the folder fails. Opening an asset with a plain
    // ofstream empties it first, so the font and the registry hold nothing but the few characters
    // written.
    const Case cases[] = {
        {"profile is a file", base + " --script /dev/null --profile " + (work / "a-file").string(), {}, 2,
         "is not a folder"},
        {"profile path too long", base + " --script /dev/null --profile " + (work / std::string(300, 'x')).string(),
         {}, 2, "cannot make the profile folder"},
        {"script is a folder", base + " --profile " + (work / "p").string() + " --script " + work.string(), {}, 2,
         "is a folder"},
        {"empty assets folder", ok + " --assets " + (work / "empty").string(), {}, 1,
         "'sheet_a.plist' is missing in the assets folder"},
        {"cut sprite picture", ok + " --assets " + assets.string(),
         [&] { fs::resize_file(assets / "sheet_a.png", fs::file_size(assets / "sheet_a.png") / 2); }, 1,
         "'sheet_a.png' is damaged"},
        {"bad font", ok + " --assets " + assets.string(),
         [&] { std::ofstream(assets / "fonts/TitilliumWeb-Regular.ttf") << "junk"; }, 1,
         "'fonts/TitilliumWeb-Regular.ttf' is damaged"},
        {"bad registry", ok + " --assets " + assets.string(), [&] { std::ofstream(assets / "mapreg") << "<mapreg"; },
         1, "'mapreg' is damaged"},
        {"missing piece set", ok + " --assets " + assets.string(), [&] { fs::remove(assets / "pieces_h2.xml"); }, 1,
         "'pieces_h2.xml' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an undamaged copy; otherwise the damage of an earlier case could
        // be reported instead of its own.
        fs::remove_all(assets);
        fs::copy(QUIRNEL_TEST_ASSETS, assets, fs::copy_options::recursive);
        // Calling an empty std::function throws, so the cases without damage must skip this.
        if (c.damage) c.damage();
        const Outcome r = run(c.flags, "", "");
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }

    // A sound the game can do without: one warning line, and the game runs.
    fs::remove_all(assets);
    fs::copy(QUIRNEL_TEST_ASSETS, assets, fs::copy_options::recursive);
    fs::remove(assets / "placePipe.mp3");
    const Outcome quiet = run(ok + " --assets " + assets.string(), "", "");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_THAT(quiet.err, HasSubstr("warning: missing in the assets folder"));
    EXPECT_THAT(quiet.err, HasSubstr("placePipe.mp3"));
}

// Permissions bind only other users: as root the run gives up root for this one.
TEST_F(DriverEndToEnd, AProfileThatCannotBeWrittenStillShowsTheRecordsAndSaysSo) {
    const fs::path profile = work / "profile";
    qe::UserDefault& store = qe::UserDefault::getInstance();
    // The record is written straight from the test process, in the same store format the
    // executable reads. It has to be closed before the folder is locked and the other process
    // opens it.
    ASSERT_TRUE(store.open(profile.string()));
    store.setIntegerForKey("com.qv.grvn.hscore.o0", 777);
    store.close();
    // Read and execute rights on a folder let a user list and enter it, but not create files in
    // it.
    const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const auto& entry : fs::directory_iterator(profile))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(profile, readOnlyFolder);
    // Root is not held back by permission bits, so as root the executable is started under another
    // user id, which gets its access from the rights for others set above. The prefix ends in a
    // space because run() puts the program's path directly behind it. The shell opens the output
    // files before setpriv starts, so they need no rights for that user.
    if (::geteuid() == 0) launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const Outcome r = run("", "settings\n");
    // Write access comes back before the checks, so that TearDown can delete the folder even if an
    // assertion ends the test early.
    fs::permissions(profile, fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.err, HasSubstr("cannot be written; progress will not be saved"));
    ASSERT_FALSE(r.lines.empty());
    EXPECT_THAT(r.lines[0], HasSubstr("\"com.qv.grvn.hscore.o0\":777")) << "the records still show";
}

TEST_F(DriverEndToEnd, AScreenshotThatCannotBeWrittenIsAnError) {
    // The two targets fail at different points: /dev/full can be opened but refuses every write
    // for lack of space, while the missing folder already prevents opening the file.
    for (const std::string& target : {std::string("/dev/full"), (work / "no-such-folder" / "shot.png").string()}) {
        SCOPED_TRACE(target);
        // The flag is the program's whole task here, so a failed picture gives exit code 1. The
        // same failure in a script, further down, is answered as an error line.
        const Outcome flag = run("--headless --assets " QUIRNEL_TEST_ASSETS " --profile " + (work / "p").string() +
                                     " --screenshot " + target,
                                 "", "");
        EXPECT_EQ(flag.exitCode, 1);
        EXPECT_THAT(flag.err, HasSubstr("could not save the screenshot"));
        const Outcome command = run("", "screenshot " + target + "\n");
        ASSERT_EQ(command.lines.size(), 1u);
        EXPECT_THAT(command.lines[0], StartsWith("{\"error\":\"could not save a screenshot"));
    }
    const Outcome saved = run("", "screenshot " + (work / "shot.png").string() + "\n");
    EXPECT_THAT(saved.lines.at(0), StartsWith("{\"file\":"));
    // The size check makes sure that picture data was written and not just an empty file.
    EXPECT_GT(fs::file_size(work / "shot.png"), 1000u);
}

}  // namespace
