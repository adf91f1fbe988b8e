/*
 * Turns atlas property lists into named, reference-counted frames. Loading a plist finds its
 * frames dictionary, settles the format and texture name, gets the texture from TextureCache and
 * has addFrames build a SpriteFrame per usable entry. Frames from files and from direct callers
 * both enter the map through addSpriteFrame, which takes one reference per name. The set of loaded
 * plists lets a repeated load return at once, so it has to be emptied together with the map.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/runtime/FileUtils.h"
#include "engine/scene/ParsedPlists.h"
#include "engine/scene/PlistValue.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {
namespace {

// Keeps the trailing slash, so a name can be appended directly: "ui/hero.plist" gives "ui/", and a
// path without a slash gives "".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "ui/hero.plist" becomes "ui/hero.png". A dot before the last slash belongs to a folder, so
// "v1.2/hero" becomes "v1.2/hero.png" instead of being cut to "v1.png".
std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Beside the plist first, then as named.
Texture2D* findTexture(const std::string& plist, const std::string& name) {
    auto* cache = TextureCache::getInstance();
    const std::string folder = folderOf(plist);
    // A name that has a folder of its own is tried only as written. For "ui/hero.plist", the name
    // "hero.png" is tried as "ui/hero.png" and then as "hero.png".
    if (!folder.empty() && name.find('/') == std::string::npos)
        if (Texture2D* texture = cache->addImage(folder + name)) return texture;
    return cache->addImage(name);
}

bool finite(const Size& s) { return std::isfinite(s.width) && std::isfinite(s.height); }
bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool finite(const Rect& r) { return finite(r.origin) && finite(r.size); }

// These two accept the null that a lookup gives for an absent key, so optional keys read as "" or
// 0.
std::string stringOf(const PlistValue* v) { return v ? v->asString() : std::string(); }
double numberOf(const PlistValue* v) { return v ? v->asDouble() : 0; }

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    // The launch check may have read this list already.
    std::optional<PlistValue> kept = ParsedPlists::take(FileUtils::getInstance().fullPathForFilename(plist));
    const PlistValue root = kept ? std::move(*kept) : PlistValue::fromFile(plist);
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type() != PlistValue::Type::Dict) return false;
    const PlistValue* metadata = root.find("metadata");
    int format = 0;
    std::string textureName = textureFile;
    if (metadata) {
        // Only format 0 has key names of its own; any other number, however large, reads as the later ones.
        const double number = numberOf(metadata->find("format"));
        // The test runs on the double because casting a huge or nan value to int is undefined. An
        // absent format reads as 0 and 0.5 also gives 0, while 1, 2 and nan give 3.
        format = number > -1 && number < 1 ? 0 : 3;
        if (textureName.empty()) textureName = stringOf(metadata->findAny({"realTextureFileName", "textureFileName"}));
    }
    if (textureName.empty()) textureName = withPngExtension(plist);
    Texture2D* texture = findTexture(plist, textureName);
    if (!texture) return false;
    if (!addFrames(*frames, format, texture)) return false;
    // Recorded only after success, so a plist that failed for want of a texture or usable frames
    // is tried again on the next call.
    _loadedFiles.insert(plist);
    return true;
}

bool SpriteFrameCache::addFrames(const PlistValue& frames, int format, Texture2D* texture) {
    bool any = false;
    for (const auto& [name, entry] : frames.dict()) {
        // A frame whose key was lost cannot be looked up, so it does not count as loaded.
        if (name.empty()) continue;
        // A name already held counts as success, so a plist whose names are all taken is still
        // recorded as loaded.
        if (_frames.count(name)) {
            any = true;
            continue;
        }
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // Format 0 spells out each number under its own key and leaves rotated false; the later
        // formats pack them into strings that PlistValue parses.
        if (format == 0) {
            rect = Rect(float(numberOf(entry.find("x"))), float(numberOf(entry.find("y"))),
                        float(numberOf(entry.find("width"))), float(numberOf(entry.find("height"))));
            offset = Vec2(float(numberOf(entry.find("offsetX"))), float(numberOf(entry.find("offsetY"))));
            original = Size(float(numberOf(entry.find("originalWidth"))),
                            float(numberOf(entry.find("originalHeight"))));
        } else {
            rect = PlistValue::parseRect(stringOf(entry.findAny({"frame", "textureRect"})));
            const PlistValue* rot = entry.findAny({"rotated", "textureRotated"});
            rotated = rot && rot->asBool();
            offset = PlistValue::parseVec2(stringOf(entry.findAny({"offset", "spriteOffset"})));
            original = PlistValue::parseSize(stringOf(entry.findAny({"sourceSize", "spriteSourceSize"})));
        }
        // A damaged atlas can hold nan or inf: such a frame is as unusable as one with no size.
        if (!(rect.size.width > 0 && rect.size.height > 0) || !finite(rect) || !finite(offset)) continue;
        // Without a usable untrimmed size the frame counts as untrimmed: a 40 by 30 format 0 entry
        // lacking originalWidth reads 0 there and gets 40 by 30.
        if (!(original.width > 0 && original.height > 0) || !finite(original)) original = rect.size;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        // Aliases share the one frame object, and an alias never displaces a name already
        // registered.
        if (const PlistValue* aliases = entry.find("aliases"))
            for (const PlistValue& alias : aliases->array())
                if (!_frames.count(alias.asString())) addSpriteFrame(frame, alias.asString());
        any = true;
    }
    return any;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retaining comes before the release below, so registering the same frame again under its name
    // cannot destroy it in between.
    frame->retain();
    auto [it, inserted] = _frames.emplace(name, frame);
    // emplace leaves an existing entry untouched, so the old frame's reference is dropped here and
    // the pointer swapped by hand.
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer is borrowed: a caller that keeps it past a replacement or removeSpriteFrames must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

// Searches the whole map. A frame with aliases sits under several names, and whichever the
// unordered map reaches first is returned.
std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    for (const auto& [name, known] : _frames)
        if (known == frame) return name;
    return "";
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    names.reserve(_frames.size());
    for (const auto& entry : _frames) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    // Were these kept, loading the same plist again would return true while its frames stayed
    // absent.
    _loadedFiles.clear();
}

}  // namespace qe
