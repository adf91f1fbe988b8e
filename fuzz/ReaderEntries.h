#pragma once

// One entry per content-file reader, shared by the libFuzzer targets and the in-process
// mutation test. Each hands the bytes to the reader through the API the game uses (a
// file under a scratch asset root when the reader takes a name, memory otherwise), then
// checks that what the reader accepted is sane. A crash or hang is for the caller's
// harness to notice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RunTeardown.h"
#include "data/CollectionDB.h"
#include "data/GorvanMapReader.h"
#include "data/GorvanTilemap.h"
#include "data/GorvanTilemapReader.h"
#include "engine/core/Ref.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXDelegator.h"
#include "engine/runtime/SAXParser.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/PlistValue.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace fuzz {

namespace fs = std::filesystem;

// A throw-away asset folder holding the real pictures and piece sets the inputs name, and
// profile folders for the settings store, so no run touches the player's own files. Made
// on first use, once per process, and removed at exit; get() also points FileUtils at it,
// since a caller may have moved the asset root in between.
class Scratch {
public:
    static Scratch& get() {
        static Scratch scratch;
        qe::FileUtils::getInstance().setAssetRoot(scratch.assets);
        return scratch;
    }

    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream out(assets + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    std::string root, assets, profile, storeProfile;

private:
    Scratch() {
        // Made first so they outlive this object, which empties them for leak checks.
        qe::SpriteFrameCache::getInstance();
        qe::TextureCache::getInstance();
        qe::BMFontConfiguration::purgeCache();
        qe::AutoreleasePool::getInstance();
        std::string pattern = (fs::temp_directory_path() / "quirnel_fuzz_XXXXXX").string();
        root = mkdtemp(pattern.data());
        assets = root + "/assets";
        profile = root + "/profile";
        storeProfile = root + "/store";
        fs::create_directories(assets);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(QUIRNEL_SOURCE_ASSETS, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".png" || name.rfind("pieces_", 0) == 0)
                fs::copy_file(entry.path(), assets + "/" + name, ec);
        }
        // The texture an atlas without metadata falls back to.
        fs::copy_file(std::string(QUIRNEL_SOURCE_ASSETS) + "/particle_debris.png", assets + "/atlas.png", ec);
        qe::FileUtils::getInstance().setAssetRoot(assets);
        // The record store reads settings and the registry when first made: give it ours.
        qe::UserDefault::getInstance().open(storeProfile);
        CollectionDB::sharedDB();
    }
    ~Scratch() {
        endGameProcess();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Whether the reader took the input, and what was wrong with the result ("" when sane).
struct Outcome {
    bool accepted = false;
    std::string problem;
};

// For the libFuzzer targets: an insane result is a finding, so it stops the run like a crash.
inline int abortWhenInsane(const Outcome& outcome) {
    if (outcome.problem.empty()) return 0;
    std::fprintf(stderr, "insane reader result: %s\n", outcome.problem.c_str());
    std::abort();
}

inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(const qe::Vec2& v) { return finite(v.x) && finite(v.y); }
inline bool finite(const qe::Size& s) { return finite(s.width) && finite(s.height); }
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Frames the cache accepted have a real size, and the call said true exactly when some came.
inline Outcome fuzzSpriteAtlas(const uint8_t* data, size_t size) {
    Scratch& scratch = Scratch::get();
    scratch.write("atlas.plist", data, size);
    auto* cache = qe::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    Outcome out;
    out.accepted = cache->addSpriteFramesWithFile("atlas.plist");
    const auto names = cache->getSpriteFrameNames();
    if (out.accepted != !names.empty()) out.problem = "result disagrees with the frames loaded";
    for (const std::string& name : names) {
        const qe::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        const qe::Rect& rect = frame->getRect();
        const qe::Size& original = frame->getOriginalSize();
        if (name.empty()) out.problem = "frame without a name";
        else if (!frame->getTexture()) out.problem = "frame without texture: " + name;
        else if (!(rect.size.width > 0 && rect.size.height > 0) || !finite(rect.size) || !finite(rect.origin))
            out.problem = "frame with a bad rect: " + name;
        else if (!(original.width > 0 && original.height > 0) || !finite(original) || !finite(frame->getOffset()))
            out.problem = "frame with a bad original size or offset: " + name;
        if (!out.problem.empty()) break;
    }
    cache->removeSpriteFrames();
    qe::AutoreleasePool::getInstance().drain();
    return out;
}

// Stands in for the window: takes every triangle a node draws and notes any corner or
// texture coordinate that is not a real number, or an index outside the vertices given.
class CheckingRenderer : public qe::Renderer {
public:
    void drawTriangles(qe::Texture2D*, const qe::Vertex* vertices, int count, const int* indices,
                       int indexCount) override {
        for (int i = 0; i < count; ++i)
            if (!finite(vertices[i].position) || !finite(vertices[i].uv)) bad = true;
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= count) bad = true;
        vertexCount += count;
    }
    void pushClip(const qe::Rect&) override {}
    void popClip() override {}
    bool bad = false;
    long vertexCount = 0;
};

// A font that loads has real metrics, and a label in it lays out and draws real corners.
inline Outcome fuzzBMFont(const uint8_t* data, size_t size) {
    Scratch& scratch = Scratch::get();
    scratch.write("font.fnt", data, size);
    qe::BMFontConfiguration::purgeCache();
    Outcome out;
    if (const qe::BMFontConfiguration* font = qe::BMFontConfiguration::forFile("font.fnt")) {
        if (!finite(font->lineHeight()) || !finite(font->fontSize()) || font->fontSize() < 0)
            out.problem = "font metrics are not sane";
        if (font->pages().size() > 65) out.problem = "more pages than ids allow";
        if (qe::Label* label = qe::Label::createWithBMFont("font.fnt", "0123456789\n+x 10", qe::TextHAlignment::CENTER)) {
            out.accepted = true;
            const qe::Size box = label->getContentSize();
            if (!finite(box) || box.width < 0) out.problem = "label laid out to a bad size";
            CheckingRenderer renderer;
            label->draw(&renderer, qe::AffineTransform());
            if (renderer.bad) out.problem = "label drew a bad triangle";
        }
        qe::AutoreleasePool::getInstance().drain();
    }
    qe::BMFontConfiguration::purgeCache();
    return out;
}

// A description that makes a system keeps its counts in range while it runs and draws.
inline Outcome fuzzParticles(const uint8_t* data, size_t size) {
    Scratch::get();
    constexpr int kFrames = 30;
    const qe::PlistValue description = qe::PlistValue::fromString(text(data, size));
    Outcome out;
    if (qe::ParticleSystem* system = qe::ParticleSystemQuad::createWithDictionary(description, "")) {
        out.accepted = true;
        if (system->getTotalParticles() < 0 || !(system->getLife() >= 0) || !(system->getEmissionRate() >= 0))
            out.problem = "counts or life out of range";
        CheckingRenderer renderer;
        for (int i = 0; i < kFrames && out.problem.empty(); ++i) {
            system->update(1.f / 60);
            if (system->getParticleCount() > system->getTotalParticles()) out.problem = "more particles than allowed";
            system->draw(&renderer, qe::AffineTransform());
        }
        if (renderer.bad) out.problem = "particle drawn with a bad corner";
        else if (renderer.vertexCount % 4 != 0) out.problem = "particle drawn without four corners";
        qe::AutoreleasePool::getInstance().drain();
    }
    return out;
}

// Follows the parser's events: names and attribute values are never null, and ends never
// outnumber starts. A document the parser accepts must close every element it opened.
class CheckingDelegator : public qe::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        if (!name || !atts) bad = true;
        for (int i = 0; atts && atts[i]; i += 2)
            if (!atts[i + 1]) bad = true;
        ++depth;
        ++elements;
    }
    void endElement(void*, const char* name) override {
        if (!name || --depth < 0) bad = true;
    }
    void textHandler(void*, const char* s, int len) override {
        if (!s || len < 0) bad = true;
    }
    bool bad = false;
    int depth = 0;
    int elements = 0;
};

// The first byte picks the declared encoding, so every encoding the parser offers is tried.
inline Outcome fuzzSAXParser(const uint8_t* data, size_t size) {
    static const char* const kEncodings[] = {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
    CheckingDelegator delegator;
    qe::SAXParser parser;
    Outcome out;
    if (!parser.init(kEncodings[size ? data[0] % 4 : 0])) out.problem = "a known encoding was refused";
    parser.setDelegator(&delegator);
    out.accepted = parser.parseData(reinterpret_cast<const char*>(data), size);
    if (delegator.bad) out.problem = "events out of order or malformed";
    else if (out.accepted && (delegator.depth != 0 || delegator.elements == 0))
        out.problem = "accepted a document that does not close";
    return out;
}

// Weights are running sums from 0 that never fall; only pieces the file named carry weight.
inline std::string checkTilemap(const GorvanTilemap& set) {
    if (set.weight[0] != 0 || set.total != set.weight[GorvanTilemap::kTypeCount - 1] || set.total < 0)
        return "weights do not start at 0 or do not end at the total";
    for (int code = 1; code < GorvanTilemap::kTypeCount; ++code) {
        if (set.weight[code] < set.weight[code - 1]) return "weights fall";
        if (set.weight[code] > set.weight[code - 1] && !set.enabled[code]) return "a piece not named has weight";
    }
    return "";
}

inline Outcome fuzzPieceSet(const uint8_t* data, size_t size) {
    Scratch& scratch = Scratch::get();
    scratch.write("pieces.xml", data, size);
    GorvanTilemapReader reader;
    const std::unique_ptr<GorvanTilemap> set = reader.tilemapFromFile("pieces.xml");
    Outcome out;
    out.accepted = set != nullptr;
    if (set) out.problem = checkTilemap(*set);
    return out;
}

// The registry names the real piece sets of the scratch folder.
inline Outcome fuzzMapRegistry(const uint8_t* data, size_t size) {
    Scratch& scratch = Scratch::get();
    scratch.write("mapreg", data, size);
    CollectionDB* db = CollectionDB::sharedDB();
    db->tilemaps.clear();
    GorvanMapReader reader;
    Outcome out;
    out.accepted = reader.parseXMLFile("mapreg");
    for (const auto& set : db->tilemaps) {
        out.problem = set ? checkTilemap(*set) : "a null set was listed";
        if (!out.problem.empty()) break;
    }
    db->tilemaps.clear();
    return out;
}

// Whatever the file holds, the store opens (the file, a fresh one, or memory) and a value
// set reads back. Accepted means the file itself was kept.
inline Outcome fuzzSettingsStore(const uint8_t* data, size_t size) {
    Scratch& scratch = Scratch::get();
    constexpr const char* kKey = "fuzz.check";
    std::error_code ec;
    fs::remove_all(scratch.profile, ec);
    fs::create_directories(scratch.profile, ec);
    {
        std::ofstream file(scratch.profile + "/settings.sqlite", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    qe::UserDefault& store = qe::UserDefault::getInstance();
    Outcome out;
    out.accepted = store.open(scratch.profile) && !fs::exists(scratch.profile + "/settings.sqlite.broken-1", ec);
    if (!store.isOpen()) out.problem = "store not open";
    for (const auto& entry : store.allKeys()) store.getIntegerForKey(entry.first, 0);
    store.setIntegerForKey(kKey, 1234);
    if (out.problem.empty() && store.getIntegerForKey(kKey, 0) != 1234) out.problem = "a value set does not read back";
    if (out.problem.empty() && store.allKeys().count(kKey) != 1) out.problem = "a value set is not listed";
    store.close();
    // Back to the folder the record store was made with.
    store.open(scratch.storeProfile);
    return out;
}

// Pictures, as a window or a screenshot decodes them: a texture made from the file knows its
// size from the header alone; its whole picture comes back that size, and a band of rows
// (decoded on its own, stopping after its last row) is the whole picture's rows, or
// transparent when the file cannot give them.
inline Outcome fuzzPicture(const uint8_t* data, size_t size) {
    // Larger pictures only slow the run: the header is read, the pixels are not.
    constexpr int64_t kMostPixels = 1 << 20;
    Scratch& scratch = Scratch::get();
    scratch.write("picture.png", data, size);
    qe::Texture2D* texture = qe::Texture2D::createWithFile(scratch.assets + "/picture.png");
    Outcome out;
    out.accepted = texture != nullptr;
    if (!texture) return out;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0) out.problem = "a picture of no size";
    if (out.problem.empty() && int64_t(w) * h <= kMostPixels) {
        const size_t rowBytes = size_t(w) * 4;
        std::vector<uint8_t> whole(rowBytes * size_t(h), 0x5A);
        const bool wholeDecoded = texture->decodeInto(whole.data(), w * 4);
        const qe::Texture2D::Rows band{h / 3, h / 3 + 1};
        std::vector<uint8_t> rows(rowBytes * size_t(band.count), 0x5A);
        const bool bandDecoded = texture->decodeRowsInto(rows.data(), w * 4, band);
        const auto transparent = [](const std::vector<uint8_t>& bytes) {
            return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
        };
        if (texture->pixelsRGBA().size() != whole.size()) out.problem = "pixels of the wrong size";
        else if (!wholeDecoded && !transparent(whole)) out.problem = "a picture that failed is not transparent";
        else if (!bandDecoded && !transparent(rows)) out.problem = "rows that failed are not transparent";
        else if (bandDecoded && wholeDecoded &&
                 !std::equal(rows.begin(), rows.end(), whole.begin() + ptrdiff_t(rowBytes * size_t(band.first))))
            out.problem = "a band of rows differs from the same rows of the whole picture";
    }
    qe::AutoreleasePool::getInstance().drain();
    return out;
}

}  // namespace fuzz
