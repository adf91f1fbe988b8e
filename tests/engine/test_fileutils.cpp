/*
 * Checks how asset names are turned into files, and which names are refused, against a real
 * temporary folder tree. The fixture builds the tree and points the shared FileUtils at it; each
 * test then looks names up, adding search paths where order matters. Since that object outlives a
 * test, setAssetRoot does double duty: it sets the root and starts the search list afresh. The
 * last test needs no files, as it checks the name rule alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// A throwaway asset tree: root/a.txt, root/sub/b.txt, root/extra/a.txt and a
// secret beside (outside) the root.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/qe_files_XXXXXX";
        base_ = mkdtemp(pattern);
        root_ = base_ + "/assets";
        fs::create_directories(root_ + "/sub");
        fs::create_directories(root_ + "/extra");
        write(root_ + "/a.txt", "root a");
        // The length is given because a plain literal would end at the zero byte: b, zero, then
        // "bytes" make 7. It shows that reading does not stop at a zero.
        write(root_ + "/sub/b.txt", std::string("b\0bytes", 7));
        write(root_ + "/extra/a.txt", "extra a");
        write(base_ + "/secret.txt", "secret");
        qe::FileUtils::getInstance().setAssetRoot(root_);
    }
    void TearDown() override {
        qe::FileUtils::getInstance().setAssetRoot("");
        fs::remove_all(base_);
    }
    static void write(const std::string& path, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string base_, root_;
};

TEST_F(FileUtilsTest, FindsAndReadsFilesUnderTheAssetRoot) {
    auto& files = qe::FileUtils::getInstance();
    EXPECT_EQ(files.fullPathForFilename("a.txt"), root_ + "/a.txt");
    EXPECT_EQ(files.getStringFromFile("a.txt"), "root a");
    auto bytes = files.getDataFromFile("sub/b.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("b\0bytes", 7));
    EXPECT_TRUE(files.isFileExist("./sub/b.txt"));

    EXPECT_FALSE(files.isFileExist("missing.txt"));
    EXPECT_FALSE(files.isFileExist("sub"));  // a folder is not a file
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("missing.txt").empty());
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    auto& files = qe::FileUtils::getInstance();
    files.addSearchPath("extra");
    // The root is searched first and extra was added behind it, so the root's a.txt wins.
    EXPECT_EQ(files.getStringFromFile("a.txt"), "root a");
    files.addSearchPath("extra", true);  // already there: not added twice
    EXPECT_EQ(files.getSearchPaths().size(), 2u);

    // Starts the list again with the root alone; otherwise extra would count as already there and
    // could not move to the front.
    files.setAssetRoot(root_);
    files.addSearchPath("extra", true);
    EXPECT_EQ(files.getStringFromFile("a.txt"), "extra a");
    EXPECT_EQ(files.getStringFromFile("sub/b.txt").size(), 7u);  // falls through to the root
}

TEST_F(FileUtilsTest, RefusesNamesThatLeaveTheAssets) {
    auto& files = qe::FileUtils::getInstance();
    files.addSearchPath("../");  // a relative search path cannot climb out either
    ASSERT_EQ(files.getSearchPaths().size(), 1u);

    // Each name fails in all four calls, with an empty result and not an exception. The last one
    // holds 5 + 1 + 13 = 19 characters; cut at its zero byte it would read "a.txt", which exists.
    const std::string refused[] = {
        "../secret.txt",
        "sub/../../secret.txt",
        "sub/../a.txt",  // harmless here, refused all the same
        "..",
        base_ + "/secret.txt",
        root_ + "/../secret.txt",
        "/etc/passwd",
        "",
        std::string("a.txt\0../secret.txt", 19),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_EQ(files.getStringFromFile(name), "");
        EXPECT_TRUE(files.getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, AFullPathItHandedOutReadsBack) {
    auto& files = qe::FileUtils::getInstance();
    std::string full = files.fullPathForFilename("sub/b.txt");
    ASSERT_FALSE(full.empty());
    // An absolute path is accepted when it lies inside a search path, so a result can be passed
    // back in. The same path is refused below once the search list is empty.
    EXPECT_EQ(files.fullPathForFilename(full), full);
    EXPECT_EQ(files.getStringFromFile(full).size(), 7u);

    files.setAssetRoot("");
    EXPECT_FALSE(files.isFileExist(full));  // no search path, nothing inside one
    EXPECT_FALSE(files.isFileExist("a.txt"));
}

TEST(FileUtilsNames, SafeRelativeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The rule looks at whole path parts: ".." between slashes is refused, while dots inside a
    // longer part, as in "a..b" or "..a/b", are fine.
    const Case cases[] = {
        {"mapreg", true},       {"fonts/x.ttf", true}, {"a..b", true},  {"..a/b", true},
        {"./x", true},          {"..", false},         {"a/..", false}, {"a/../b", false},
        {"/abs", false},        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qe::FileUtils::isSafeRelativeName(c.name), c.safe) << c.name;
    }
}

}  // namespace
