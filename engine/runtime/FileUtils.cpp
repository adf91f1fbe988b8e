/*
 * Turns asset names into paths and file contents through one process-wide object. Public lookups
 * go through resolve, which gives back either the path of an existing regular file or an empty
 * string, and the readers open only what it returned. setAssetRoot empties the search list, so it
 * has to come before addSearchPath.
 */
#include "engine/runtime/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qe {

namespace fs = std::filesystem;

namespace {

// With the error_code overload a failed stat counts as "no" instead of throwing; folders are
// refused too.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An empty folder stays empty, as a slash added to it would name the filesystem root.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool hasDotDotComponent(const std::string& path) {
    size_t start = 0;
    // The bound includes size() itself, so the empty part after a final slash is visited as well.
    // "a/.." is refused at its second part, while "a..b" is one part and passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// A file that cannot be opened gives the same empty container as a file with no bytes.
template <typename Container>
Container readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = withTrailingSlash(dir);
    searchPaths_.clear();
    if (!assetRoot_.empty()) searchPaths_.push_back(assetRoot_);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full;
    if (!path.empty() && path.front() == '/') {
        full = withTrailingSlash(path);
    } else {
        if (!isSafeRelativeName(path)) return;
        full = withTrailingSlash(assetRoot_ + path);
    }
    // A folder already listed keeps its place, even when front is asked for.
    for (const std::string& existing : searchPaths_)
        if (existing == full) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), full);
    else
        searchPaths_.push_back(full);
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // A C string ends at the first NUL, so the path opened would be shorter than the one checked.
    if (name.find('\0') != std::string::npos) return false;
    return !hasDotDotComponent(name);
}

// The prefix test is on text alone, hence ".." is refused first. The slash ending each folder
// keeps "/data/" from matching "/database/x".
bool FileUtils::isUnderSearchPath(const std::string& fullPath) const {
    if (hasDotDotComponent(fullPath) || fullPath.find('\0') != std::string::npos) return false;
    for (const std::string& dir : searchPaths_)
        if (fullPath.size() > dir.size() && fullPath.compare(0, dir.size(), dir) == 0) return true;
    return false;
}

std::string FileUtils::resolve(const std::string& name) const {
    // Full paths handed out earlier come back in; they stay inside the search paths.
    if (!name.empty() && name.front() == '/')
        return isUnderSearchPath(name) && isRegularFile(name) ? name : std::string();
    if (!isSafeRelativeName(name)) return {};
    // The first folder holding the file wins, so order decides which copy is used.
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolve(name); }

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = resolve(name);
    return path.empty() ? std::string() : readWholeFile<std::string>(path);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = resolve(name);
    return path.empty() ? std::vector<std::uint8_t>() : readWholeFile<std::vector<std::uint8_t>>(path);
}

}  // namespace qe
