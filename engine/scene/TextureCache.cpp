/*
 * Looks a texture up before loading it, so names that resolve to one path share a single object.
 * Callers get plain pointers that carry no reference of their own.
 */
#include "engine/scene/TextureCache.h"

#include "engine/runtime/FileUtils.h"
#include "engine/scene/Texture2D.h"

namespace qe {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* known = getTextureForKey(file)) return known;
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) return nullptr;
    Texture2D* texture = Texture2D::createWithFile(path);
    if (!texture) return nullptr;
    // The cache's own reference, given back by removeTexture or removeAllTextures; without it the
    // map could keep a dangling pointer.
    texture->retain();
    _textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    // Tries the key as a full path first; a short name misses and is tried again once resolved.
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(key);
    it = path.empty() ? _textures.end() : _textures.find(path);
    return it == _textures.end() ? nullptr : it->second;
}

std::vector<Texture2D*> TextureCache::textures() const {
    std::vector<Texture2D*> all;
    all.reserve(_textures.size());
    for (const auto& entry : _textures) all.push_back(entry.second);
    return all;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Null or a texture not held matches no entry, so nothing is released.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

}  // namespace qe
