/*
 * Builds throwaway folder trees in the temp directory and checks which one findAssetRoot picks for
 * a given executable path: the installed share folder, then the assets beside the binary, then the
 * source folder passed as second argument. A folder counts once it holds the marker file that
 * makeAssets writes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/AssetLocator.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

void makeAssets(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "mapreg") << "x";
}

struct LocatorCase {
    const char* name;
    std::vector<const char*> assetDirs;  // relative to the test root
    const char* expected;                // relative to the test root, "" for none
};

// The executable lives at <root>/prefix/bin/quirnel; the source tree's assets are <root>/src.
TEST(SdlAssetLocator, PrefersInstalledThenBesideThenSourceTree) {
    // The process id keeps test runs going on at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("qe_locator_" + std::to_string(::getpid()));
    const std::vector<LocatorCase> cases = {
        {"installed layout wins", {"prefix/share/quirnel/assets", "prefix/bin/assets", "src"}, "prefix/share/quirnel/assets"},
        {"beside the binary", {"prefix/bin/assets", "src"}, "prefix/bin/assets"},
        {"source tree fallback", {"src"}, "src"},
        {"a folder without the marker file does not count", {}, ""},
    };
    for (const LocatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folders of the case before, which would otherwise win.
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(root / "prefix/share/quirnel/assets");  // empty unless listed
        std::ofstream(root / "prefix/bin/quirnel") << "";
        for (const char* dir : c.assetDirs) makeAssets(root / dir);
        const std::string found = findAssetRoot((root / "prefix/bin/quirnel").string(), (root / "src").string());
        // Compared as canonical paths, since the temp directory may itself be reached through a
        // link; an empty expectation names no folder to resolve.
        const std::string want = *c.expected ? fs::canonical(root / c.expected).string() : "";
        EXPECT_EQ(found, want);
    }
    // Through a symlink to the binary the real install is found.
    fs::remove_all(root);
    makeAssets(root / "prefix/share/quirnel/assets");
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "links");
    std::ofstream(root / "prefix/bin/quirnel") << "";
    fs::create_symlink(root / "prefix/bin/quirnel", root / "links/quirnel");
    // Nothing lies beside the link and no source folder is given, so the assets are found by
    // following it to prefix/bin.
    EXPECT_EQ(findAssetRoot((root / "links/quirnel").string()),
              fs::canonical(root / "prefix/share/quirnel/assets").string());
    fs::remove_all(root);
}

}  // namespace
}  // namespace qe
