#include "engine/backend/sdl/AssetLocator.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace qe {
namespace {

namespace fs = std::filesystem;

// A file every asset folder ships with.
constexpr const char* kMarker = "mapreg";

fs::path executablePath(const std::string& argv0) {
    std::error_code ec;
    if (argv0.find('/') != std::string::npos) {
        // Symlinks resolved, so a link in ~/bin still finds the real install.
        fs::path canonical = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
        if (!ec) return canonical;
    }
    // A bare name came from PATH: the kernel knows which file that was.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

bool isAssetFolder(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / kMarker, ec);
}

}  // namespace

std::string findAssetRoot(const std::string& argv0, const std::string& sourceAssets) {
    std::vector<fs::path> candidates;
    const fs::path exe = executablePath(argv0);
    if (!exe.empty()) {
        const fs::path dir = exe.parent_path();
        candidates.push_back(dir.parent_path() / "share" / "quirnel" / "assets");
        candidates.push_back(dir / "assets");
    }
    if (!sourceAssets.empty()) candidates.emplace_back(sourceAssets);
    for (const fs::path& candidate : candidates) {
        if (!isAssetFolder(candidate)) continue;
        std::error_code ec;
        const fs::path canonical = fs::canonical(candidate, ec);
        return (ec ? candidate : canonical).string();
    }
    return "";
}

}  // namespace qe
