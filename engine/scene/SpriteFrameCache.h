#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qe {

class PlistValue;
class SpriteFrame;
class Texture2D;

// Every sprite frame the game can name, loaded from property-list atlases (a "frames"
// dictionary of frame name → frame, and "metadata" naming the texture). Understands the
// key names of formats 0 to 3. The first atlas to define a name keeps it: a later atlas
// repeating the name does not move sprites (or batches) to its texture.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // textureFile "" takes the texture from the metadata, else the plist's name with ".png".
    // Texture names are looked up beside the plist first. False when nothing was loaded.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no atlas has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The name a frame was registered under, "" for frames that came from elsewhere.
    std::string nameOf(const SpriteFrame* frame) const;
    // Sorted, for tests and the driver.
    std::vector<std::string> getSpriteFrameNames() const;

    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool addFrames(const PlistValue& frames, int format, Texture2D* texture);

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_set<std::string> _loadedFiles;
};

}  // namespace qe
