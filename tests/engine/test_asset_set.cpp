// The shipped content as the engine reads it: every frame the game names is in
// the sheet it must be in, at the size the board geometry needs, packed without
// overlap and with extruded edges; the digit font, the row-clear particle burst,
// the fonts, the board image and the nine sounds all load and work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace {

using qe::SpriteFrame;
using qe::SpriteFrameCache;

// Both ends are included: range("tri", 0, 7, "a.png") gives eight names, tri0a.png to tri7a.png.
// If from is greater than to, the list is empty.
std::vector<std::string> range(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Frames that live in the Block Slide sprite batches, so they must share sheet_b.
std::vector<std::string> batchedFrames() {
    std::vector<std::string> names;
    // Nine types in four widths make 36 names, from driftyBlock0_1.png to driftyBlock8_4.png.
    for (int type = 0; type <= 8; ++type) append(names, range("driftyBlock" + std::to_string(type) + "_", 1, 4, ".png"));
    append(names, range("driftyBlockPre", 1, 4, ".png"));
    append(names, range("driftyPreview", 1, 4, ".png"));
    append(names, {"driftyArrow.png", "tHand.png", "tHand2.png"});
    return names;
}

// Every other frame the game names, from sheet_a or sheet_b.
std::vector<std::string> launchFrames() {
    // The batched names are part of this list too, so one pass over it checks that they exist, and
    // a second pass over batchedFrames alone checks their sheet.
    std::vector<std::string> names = batchedFrames();
    append(names, range("ortho", 0, 7, ".png"));
    append(names, range("hexa", 0, 7, ".png"));
    append(names, range("tri", 0, 7, "a.png"));
    append(names, range("tri", 0, 7, "b.png"));
    append(names, range("makeTenBlock", 1, 6, ".png"));
    append(names, range("makeTenBlock", 1, 6, "Grey.png"));
    append(names, {
        "orthoGrey.png", "hexaGrey.png", "triGreyA.png", "triGreyB.png", "triGrid.png", "makeTenBlockBoard.png",
        "boardOrtho.png", "boardHexa.png", "boardHexaBottom.png", "boardHexaGrid.png", "boardTri.png", "t10x10.png",
        "slotBottom.png", "makeTenSlotBottom.png", "bgBottom.png", "makeTenBarBottom.png",
        "topBar.png", "topBar2.png", "topBarMakeTen.png", "topBar2MakeTen.png", "topBarDark.png", "topBar2Dark.png",
        "buttonMenu.png", "buttonIconMenu.png", "buttonIconRepeat.png",
        "LabelHighscore.png", "LabelScore.png", "LabelScoreDark.png", "makeTenHighscoreLabel.png",
        "makeTenScoreLabel.png",
        "OrmoTextBG.png", "OrmoTextGood.png", "OrmoTextNice.png", "OrmoTextGreat.png", "OrmoTextAmazing.png",
        "OrmoTextPhenomenal.png",
        "rateBox1.png", "rateBox2.png", "rateBox1Make10.png", "rateBox2Make10.png", "rateBoxButton.png",
        "rateBoxStar.png",
        "LevelEndBox1.png", "LevelEndBox2.png", "LevelEndBox1Make10.png", "LevelEndBox2Make10.png",
        "LevelEndButtonRepeat.png", "LevelEndButtonRepeatPressed.png", "LevelEndButtonMenu.png",
        "LevelEndButtonMenuPressed.png", "LevelEndButtonRepeatMake10.png", "LevelEndButtonRepeatPressedMake10.png",
        "LevelEndButtonMenuMake10.png", "LevelEndButtonMenuPressedMake10.png", "titleStar.png",
        "driftyPreviewLabel.png",
        "titleBadge.png", "titleTopBar.png", "titleBackButton.png", "titleBottomShadow.png", "titleBottomButton.png",
        "titleBottomButtonPressed.png", "iconStats.png", "iconSoundOn.png", "iconSoundOff.png", "buttonPrivacy.png",
        "titleLabelStar1.png", "titleLabelStar2.png", "titleStarTop.png",
        "titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titleSlotSlide1.png", "titleSlotSlide2.png",
        "titleSlotStarLabelSlide.png", "titleSlotTens1.png", "titleSlotTens2.png", "titleSlotStarLabelMake10.png",
        "titlePreview1.png", "titlePreview2.png", "titlePreview3.png", "titlePreviewSlide.png", "titlePreviewTens.png",
        "titleMainPreview1.png",
        "modeSlot1.png", "modeSlot2.png", "modeStarLabel.png", "modeLock.png",
        "subOrthoSmall.png", "subOrthoBig.png", "subOrthoCross.png", "subOrthoBall.png",
        "subHexaSmall.png", "subHexaBig.png", "subHexaRing.png", "subHexaHourglass.png",
        "subTriSmall.png", "subTriBig.png", "subTriSmiley.png", "subTriSpikes.png",
        "boxStatistik1.png", "boxStatistik2.png",
    });
    return names;
}

// Four of these names, titlePreview2.png, titleMainPreview1.png, titlePreview3.png and t10x10.png,
// are also launch frames. A lookup by name alone could therefore be answered by a launch sheet,
// which is why the test empties the frame cache first and then checks the texture behind each
// frame.
const std::vector<std::string> kConsentFrames = {"GDPRbox.png", "GDPRbutton.png", "titlePreview2.png",
                                                 "titleMainPreview1.png", "titlePreview3.png", "t10x10.png"};

// Points file lookup at the test assets and clears the process-wide caches afterwards. Frames,
// fonts, textures and the director all outlive a single test, so anything left behind could
// satisfy a lookup in the next one and hide a missing file. The frames go before the textures they
// refer to, and the asset root is put back last.
class AssetSetTest : public ::testing::Test {
protected:
    void SetUp() override { qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS); }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::BMFontConfiguration::purgeCache();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::Director::reset();
        qe::FileUtils::getInstance().setAssetRoot("");
    }

    // Callers compare the returned pointer, so this relies on the texture cache handing back the
    // same object each time it is asked for the same file.
    static qe::Texture2D* texture(const std::string& png) {
        return qe::TextureCache::getInstance()->addImage(png);
    }
    // Finds the sheet by comparing texture pointers, not names. It asks the cache for each sheet
    // in turn until one matches, so it may load a sheet the test has not used yet. The frame must
    // not be null. A frame from any other texture gives "?", which turns into a readable mismatch
    // in the caller's check.
    static std::string sheetOf(const SpriteFrame* frame) {
        for (const char* sheet : {"sheet_a.png", "sheet_b.png", "sheet_priv.png"})
            if (frame->getTexture() == texture(sheet)) return sheet;
        return "?";
    }
};

TEST_F(AssetSetTest, EveryNamedFrameIsInTheSheetItMustShare) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_a.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_b.plist"));
    // A missing frame does not end the test here, so one run reports the whole list of missing
    // names.
    for (const std::string& name : launchFrames())
        EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name << " is in neither launch sheet";
    for (const std::string& name : batchedFrames()) {
        const SpriteFrame* frame = cache->getSpriteFrameByName(name);
        // A null frame was already reported by the loop above, and sheetOf would dereference it.
        if (frame) {
            EXPECT_EQ(sheetOf(frame), "sheet_b.png") << name << " is batched on sheet_b";
        }
    }

    // The consent screen loads its own sheet and needs nothing else.
    cache->removeSpriteFrames();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_priv.plist"));
    for (const std::string& name : kConsentFrames) {
        const SpriteFrame* frame = cache->getSpriteFrameByName(name);
        // This one must stop the test, since the next line reads the frame's texture.
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(sheetOf(frame), "sheet_priv.png") << name;
    }
}

TEST_F(AssetSetTest, FramesHaveTheSizesTheGeometryFixes) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_a.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_b.plist"));
    // One row of the table: names that must all have the same size, with that width and height in
    // pixels of the original frame.
    struct Expect {
        std::vector<std::string> names;
        float w, h;
    };
    std::vector<Expect> table = {
        {range("ortho", 0, 7, ".png"), 102, 102},
        {{"orthoGrey.png"}, 102, 102},
        {range("hexa", 0, 7, ".png"), 94, 108},
        {{"hexaGrey.png", "boardHexaGrid.png"}, 94, 108},
        {range("tri", 0, 7, "a.png"), 112, 96},
        {range("tri", 0, 7, "b.png"), 112, 96},
        {{"triGreyA.png", "triGreyB.png", "triGrid.png"}, 112, 96},
        {range("makeTenBlock", 1, 6, ".png"), 124, 124},
        {range("makeTenBlock", 1, 6, "Grey.png"), 124, 124},
        {{"makeTenBlockBoard.png"}, 124, 124},
        {{"t10x10.png"}, 10, 10},
    };
    // A block w cells long is 96 * w wide and one cell high, so driftyBlock3_4.png must be 384 by
    // 96. Each width adds a row of ten names: the nine types and the matching driftyBlockPre
    // frame.
    for (int w = 1; w <= 4; ++w) {
        std::vector<std::string> blocks;
        for (int type = 0; type <= 8; ++type) blocks.push_back("driftyBlock" + std::to_string(type) + "_" + std::to_string(w) + ".png");
        blocks.push_back("driftyBlockPre" + std::to_string(w) + ".png");
        table.push_back({blocks, 96.0f * w, 96});
    }
    for (const Expect& e : table)
        for (const std::string& name : e.names) {
            const SpriteFrame* f = cache->getSpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            // This compares the original size of the frame, while the preview and title bar checks
            // below read the rectangle it takes up in the sheet.
            EXPECT_EQ(f->getOriginalSize(), qe::Size(e.w, e.h)) << name;
        }
    // Preview cells are wider than the 96 of the blocks, so the four widths are 102, 204, 306 and
    // 408. The height is left unchecked.
    for (int w = 1; w <= 4; ++w) {
        const SpriteFrame* preview = cache->getSpriteFrameByName("driftyPreview" + std::to_string(w) + ".png");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getRect().size.width, 102.0f * w) << "preview cells are 102 wide";
    }
    EXPECT_EQ(cache->getSpriteFrameByName("titleTopBar.png")->getRect().size.width, 1) << "stretched from one unit";
    qe::Texture2D* board = texture("boardSlide.png");
    ASSERT_NE(board, nullptr);
    // 8 x 10 cells of 96 in a container scaled 1.0625 and set 28 units in.
    EXPECT_GE(board->getPixelsWide(), int((28 * 2 + 8 * 96) * 1.0625));
    // The height comes to (56 + 960) * 1.0625 = 1079.5, cut to 1079 by the cast, and the width
    // above to (56 + 768) * 1.0625 = 875.5, cut to 875. Both are lower bounds, so a larger image
    // passes.
    EXPECT_GE(board->getPixelsHigh(), int((28 * 2 + 10 * 96) * 1.0625));
}

// Frames inside their texture, apart from each other, unrotated, and ringed by
// copies of their own edge pixels so filtering and stretching never bleed.
TEST_F(AssetSetTest, SheetsArePackedApartWithExtrudedEdges) {
    for (const char* sheet : {"sheet_a", "sheet_b", "sheet_priv"}) {
        // Adds the sheet's name to any failure inside this round, as most messages below give only
        // the frame.
        SCOPED_TRACE(sheet);
        auto* cache = SpriteFrameCache::getInstance();
        // Without this the name list further down would still hold the frames of the previous
        // sheet, and their rectangles would be measured against the wrong texture.
        cache->removeSpriteFrames();
        ASSERT_TRUE(cache->addSpriteFramesWithFile(std::string(sheet) + ".plist"));
        qe::Texture2D* tex = texture(std::string(sheet) + ".png");
        ASSERT_NE(tex, nullptr);
        const int texW = tex->getPixelsWide(), texH = tex->getPixelsHigh();
        EXPECT_LE(texW, 4096);
        EXPECT_LE(texH, 4096);
        const std::vector<uint8_t>& px = tex->pixelsRGBA();
        // The lambda below indexes this buffer without a bounds check, so the size has to be right
        // before any pixel is read.
        ASSERT_EQ(px.size(), size_t(texW) * texH * 4);
        // Packs the four channels of a pixel into one number, red in the top byte, so that two
        // pixels can be compared in a single step, alpha included. Opaque red becomes 0xFF0000FF.
        auto at = [&](int x, int y) {
            const size_t i = (size_t(y) * texW + x) * 4;
            return uint32_t(px[i]) << 24 | uint32_t(px[i + 1]) << 16 | uint32_t(px[i + 2]) << 8 | px[i + 3];
        };

        std::vector<std::pair<std::string, qe::Rect>> rects;
        for (const std::string& name : cache->getSpriteFrameNames()) {
            const SpriteFrame* f = cache->getSpriteFrameByName(name);
            EXPECT_FALSE(f->isRotated()) << name;
            const qe::Rect r = f->getRect();
            // The margin of one pixel on each side is the room the ring needs. With getMinX at
            // least 1, column x0 - 1 exists, and with getMaxX at most texW - 1, so does column x1
            // + 1.
            EXPECT_GE(r.getMinX(), 1) << name;
            EXPECT_GE(r.getMinY(), 1) << name;
            EXPECT_LE(r.getMaxX(), texW - 1) << name;
            EXPECT_LE(r.getMaxY(), texH - 1) << name;
            rects.emplace_back(name, r);
            // The ring just outside the frame repeats its outermost pixels.
            const int x0 = int(r.getMinX()), y0 = int(r.getMinY()), x1 = int(r.getMaxX()) - 1, y1 = int(r.getMaxY()) - 1;
            // The corners x1 and y1 are the last pixels inside the frame, since getMaxX and
            // getMaxY lie one past it. A frame at x = 10 and 5 wide has x1 = 14, and its ring is
            // in columns 9 and 15.
            int wrong = 0;
            // Each row adds at most 1, even if both its left and right edges differ, so the total
            // counts bad rows and columns, not pixels. The four corner pixels of the ring are not
            // compared.
            for (int y = y0; y <= y1; ++y) wrong += at(x0 - 1, y) != at(x0, y) || at(x1 + 1, y) != at(x1, y);
            for (int x = x0; x <= x1; ++x) wrong += at(x, y0 - 1) != at(x, y0) || at(x, y1 + 1) != at(x, y1);
            EXPECT_EQ(wrong, 0) << name << " edge not extruded";
        }
        // Starting j after i visits each pair once and never compares a frame with itself.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const qe::Rect& a = rects[i].second;
                const qe::Rect& b = rects[j].second;
                // Two pixels leave each neighbour its own one pixel ring. If a ends at 50, b must
                // start at 52 or later. A gap along one axis is enough, because frames side by
                // side may share rows.
                const bool apart = a.getMaxX() + 2 <= b.getMinX() || b.getMaxX() + 2 <= a.getMinX() ||
                                   a.getMaxY() + 2 <= b.getMinY() || b.getMaxY() + 2 <= a.getMinY();
                EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first << " are closer than 2 px";
            }
    }
}

TEST_F(AssetSetTest, DigitFontHasEveryGlyphTheScoresUse) {
    const qe::BMFontConfiguration* font = qe::BMFontConfiguration::forFile("numbers.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->lineHeight(), 80, 10);
    // The glyph rectangles below are checked against the first page only, which is valid as long
    // as there is no second one.
    ASSERT_EQ(font->pages().size(), 1u);
    qe::Texture2D* page = texture(font->pages()[0]);
    ASSERT_NE(page, nullptr) << font->pages()[0];
    // The ten digits, the x, the plus and the space must each have a glyph.
    for (char c : std::string("0123456789x+ ")) {
        const qe::BMFontConfiguration::Glyph* g = font->glyph(uint32_t(c));
        ASSERT_NE(g, nullptr) << "glyph '" << c << "'";
        EXPECT_GT(g->xAdvance, 0) << c;
        EXPECT_LE(g->rect.getMaxX(), page->getPixelsWide()) << c;
        EXPECT_LE(g->rect.getMaxY(), page->getPixelsHigh()) << c;
        // A space has to move the pen forward, as checked above, but may have no pixels of its
        // own.
        if (c != ' ') {
            EXPECT_GT(g->rect.size.width * g->rect.size.height, 0) << c;
        }
    }
    EXPECT_NE(qe::Label::createWithBMFont("numbers.fnt", "x12+"), nullptr);
}

TEST_F(AssetSetTest, FontsOpenAndCarryTheirLicence) {
    for (const char* file : {"fonts/TitilliumWeb-Bold.ttf", "fonts/TitilliumWeb-Regular.ttf"}) {
        qe::Label* label = qe::Label::createWithTTF("Highscore", file, 46);
        ASSERT_NE(label, nullptr) << file;
        // A width this large for nine letters at size 46 shows that the text was really measured,
        // not just that a label object was made.
        EXPECT_GT(label->getContentSize().width, 100) << file;
    }
    const std::string licence = qe::FileUtils::getInstance().getStringFromFile("fonts/OFL.txt");
    EXPECT_NE(licence.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
}

TEST_F(AssetSetTest, RowClearParticleFileIsAShortBurstThatDiesOut) {
    // Seeded with a fixed number before the burst exists, so that repeated runs draw the same
    // sequence.
    qe::seedLooksRandomEngine(11);
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    qe::ParticleSystemQuad* burst = qe::ParticleSystemQuad::create("p_drifty_destroy.plist");
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(burst->getTexture(), nullptr) << "its texture ships beside it";
    EXPECT_GT(burst->getTotalParticles(), 0);
    EXPECT_GT(burst->getDuration(), 0) << "a burst, not an endless emitter";
    EXPECT_LT(burst->getDuration(), 0.5f);
    EXPECT_LT(burst->getGravity().y, 0) << "debris falls";

    // The last check depends on this: it expects the scene to have no children once the burst is
    // over.
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) qe::Director::getInstance()->mainLoop(1.f / 60);
    };
    // Three frames are 0.05 s, early enough that some particles should still be alive.
    frames(3);
    EXPECT_GT(burst->getParticleCount(), 0);
    frames(120);  // two seconds: well past the burst and the longest life
    // Only the scene is asked from here on, because the burst has removed itself and its pointer
    // may no longer be valid.
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the burst removes itself once its debris is gone";
}

TEST_F(AssetSetTest, EverySoundEffectDecodes) {
    const std::vector<std::string> sounds = {"buttonPress.mp3",   "levelStart.mp3",    "buttonBack.mp3",
                                             "placePipe.mp3",     "OrmogameOver.mp3",  "OrmostonePop.mp3",
                                             "OrmoText1.mp3",     "OrmoText2.mp3",     "OrmoRepeatClock.mp3"};
    // Existence is checked on its own first, so that a missing file can be told apart from one
    // that is there but does not decode.
    for (const std::string& s : sounds) EXPECT_TRUE(qe::FileUtils::getInstance().isFileExist(s)) << s;

    // Has to be set before the audio object is made, because SDL picks its driver when audio
    // starts. The dummy driver needs no sound hardware, and the final 1 replaces a value already
    // in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        qe::SdlAudio audio;
        if (!audio.hasDevice()) {
            // The skip macro returns from the test at once, so the variable must be cleared here
            // or it would stay set for later tests.
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "no audio driver to decode with";
        }
        for (size_t i = 0; i < sounds.size(); ++i) {
            audio.preloadEffect(sounds[i]);
            // The count should rise by one with each file, as the names are all different. If the
            // third failed, the count would be 2 where 3 is expected, and the later checks would
            // fail as well, so the first name reported is the one to look at.
            EXPECT_EQ(audio.cachedChunkCount(), i + 1) << sounds[i] << " did not decode";
        }
        audio.end();
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
