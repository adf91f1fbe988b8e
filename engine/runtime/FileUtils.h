#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// Finds and reads the game's asset files. Names are relative ("sheet_a.plist",
// "fonts/x.ttf") and are tried against each search path in order; search paths
// added as relative names hang off the asset root. A name that is absolute or has
// a ".." component is refused, so content files cannot reach outside the assets;
// the one exception is a full path this lookup itself returned, which reads back.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Sets the asset folder and makes it the only search path.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // A relative path is taken under the asset root; an absolute one as it is.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first match, or "" when the name is refused or not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // "" / empty when the file is refused, missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // True for a name the lookup will try: relative, non-empty, no ".." part.
    static bool isSafeRelativeName(const std::string& name);

private:
    FileUtils() = default;
    std::string resolve(const std::string& name) const;
    bool isUnderSearchPath(const std::string& fullPath) const;

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
};

}  // namespace qe
