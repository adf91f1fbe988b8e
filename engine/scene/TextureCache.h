#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace qe {

class Texture2D;

// Shares one Texture2D per image file. Files are found through FileUtils; a texture is kept
// (retained) until removed, under its full path, and can be found again by the name it was
// added with or by that path.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Null when the file is missing, refused or not an image.
    Texture2D* addImage(const std::string& file);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    // Every texture held, in no particular order.
    std::vector<Texture2D*> textures() const;
    void removeAllTextures();

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> _textures;  // by full path
};

}  // namespace qe
