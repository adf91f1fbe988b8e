/*
 * Measures and draws labels without a window, for TrueType and bitmap fonts. Layout is checked
 * through getContentSize(), and drawing through a renderer that records the textures and vertices
 * it is handed. The TrueType tests compare sizes with each other, since the font depends on the
 * machine, while the bitmap test uses a small fixed font and checks exact numbers. Fonts are found
 * through the shared FileUtils search paths, which the fixture sets up before a label is made.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace {

using qe::Label;

// Stands in for the screen: textures gets one entry per drawTriangles call, so its size is the
// number of draw calls, and vertices collects the corners of all calls in order. Indices and clips
// are dropped because no test here looks at them.
class CountingRenderer : public qe::Renderer {
public:
    void drawTriangles(qe::Texture2D* texture, const qe::Vertex* v, int count, const int*, int) override {
        textures.push_back(texture);
        // Copied, so the corners can still be read after draw() has returned.
        vertices.insert(vertices.end(), v, v + count);
    }
    void pushClip(const qe::Rect&) override {}
    void popClip() override {}
    std::vector<qe::Texture2D*> textures;
    std::vector<qe::Vertex> vertices;
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = qe::FileUtils::getInstance();
        // Must come before addSearchPath, because setting the root starts the search list again.
        files.setAssetRoot(QUIRNEL_TEST_DATA);
        // The game's font once the assets have it, else a font the machine has.
        const std::string shipped = std::string(QUIRNEL_TEST_ASSETS) + "/fonts/TitilliumWeb-Bold.ttf";
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::filesystem::exists(shipped)) {
            files.addSearchPath(std::string(QUIRNEL_TEST_ASSETS) + "/fonts");
            font_ = "TitilliumWeb-Bold.ttf";
        } else if (std::filesystem::exists(dejavu)) {
            files.addSearchPath("/usr/share/fonts/truetype/dejavu");
            font_ = "DejaVuSans.ttf";
        }
    }
    // The font and texture caches and the search paths are shared by the process, so they are
    // emptied to keep one test's fonts out of the next.
    void TearDown() override {
        qe::BMFontConfiguration::purgeCache();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::FileUtils::getInstance().setAssetRoot("");
        qe::Director::reset();
    }
    // Stays empty when neither font file exists; each TrueType test checks it first and skips.
    std::string font_;
};

TEST_F(LabelTest, TrueTypeSizeFollowsTheTextAndItsLines) {
    if (font_.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    Label* shortText = Label::createWithTTF("ab", font_, 40);
    Label* longText = Label::createWithTTF("abcd", font_, 40);
    Label* twoLines = Label::createWithTTF("ab\nabcd", font_, 40);
    ASSERT_TRUE(shortText && longText && twoLines);
    EXPECT_GT(shortText->getContentSize().width, 0);
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
    // The block is as wide as its widest line, "abcd", and exactly two line heights tall, with
    // nothing added between the lines.
    EXPECT_FLOAT_EQ(twoLines->getContentSize().width, longText->getContentSize().width);
    EXPECT_FLOAT_EQ(twoLines->getContentSize().height, 2 * longText->getContentSize().height);
    EXPECT_EQ(twoLines->getStringNumLines(), 2);
    EXPECT_EQ(shortText->getAnchorPoint(), qe::Vec2(0.5f, 0.5f));

    // A bigger size is bigger; setString re-measures.
    Label* big = Label::createWithTTF("ab", font_, 80);
    EXPECT_GT(big->getContentSize().height, shortText->getContentSize().height);
    shortText->setString("abcd");
    EXPECT_EQ(shortText->getContentSize(), longText->getContentSize());
    EXPECT_EQ(shortText->getString(), "abcd");
    EXPECT_EQ(shortText->getFontFile(), font_);
    EXPECT_FLOAT_EQ(shortText->getFontSize(), 40);

    EXPECT_EQ(Label::createWithTTF("ab", "missing.ttf", 40), nullptr);
}

// Labels remember where their font was found only while the search paths stay the same.
TEST_F(LabelTest, AFontIsLookedForAgainWhenTheSearchPathsChange) {
    if (font_.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    ASSERT_NE(Label::createWithTTF("ab", font_, 40), nullptr);
    auto& files = qe::FileUtils::getInstance();
    // A copy, taken before setAssetRoot replaces the list, so that the same folders can be put
    // back.
    const std::vector<std::string> withFont = files.getSearchPaths();
    files.setAssetRoot(QUIRNEL_TEST_DATA);
    // The same font and size worked a moment ago, so a remembered location would wrongly succeed
    // here.
    EXPECT_EQ(Label::createWithTTF("ab", font_, 40), nullptr) << "the font is no longer on the search paths";
    for (const std::string& dir : withFont) files.addSearchPath(dir);
    EXPECT_NE(Label::createWithTTF("ab", font_, 40), nullptr);
}

// The launch check's question: a junk or empty file, or a font cut short of its tables, is
// no font to lay text out in.
TEST_F(LabelTest, OnlyAWholeFontLaysTextOut) {
    if (font_.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    auto& files = qe::FileUtils::getInstance();
    const std::string whole = files.fullPathForFilename(font_);
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses round the first iterator keep the compiler from reading this line as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quirnel-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    files.addSearchPath(dir.string());
    struct Case {
        const char* name;
        std::string content;
        bool laysOut;
    };
    // whole.ttf is the control: a copy in the same folder lays text out, so the failures below
    // come from the content and not from the place.
    const Case cases[] = {
        {"whole.ttf", bytes, true},
        {"junk.ttf", "junk", false},
        {"empty.ttf", "", false},
        {"cut.ttf", bytes.substr(0, 2048), false},  // tables named but not there
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the semicolon, so the bytes are written out before the
        // font is opened.
        std::ofstream(dir / c.name, std::ios::binary) << c.content;
        EXPECT_EQ(Label::fontLaysOut(c.name, 46, "Game Over: Score 0123456789"), c.laysOut) << c.name;
    }
    EXPECT_FALSE(Label::fontLaysOut("missing.ttf", 46, "Game Over")) << "missing";
    std::filesystem::remove_all(dir);
}

TEST_F(LabelTest, TrueTypeRendersOnceIntoAWhiteTextureTintedByColour) {
    if (font_.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    Label* label = Label::createWithTTF("Hi", font_, 30);
    label->setColor(qe::Color3B(10, 20, 30));
    CountingRenderer renderer;
    label->draw(&renderer, qe::AffineTransform::identity());
    ASSERT_EQ(renderer.textures.size(), 1u);
    qe::Texture2D* texture = renderer.textures[0];
    ASSERT_NE(texture, nullptr);
    // The label's colour travels in the vertices while the texture stays white, so a new colour
    // needs no new pixels.
    EXPECT_EQ(renderer.vertices[0].color, qe::Color4B(10, 20, 30, 255));
    // The version changes when the pixels are replaced, which makes it a cheap sign of a
    // re-render. It is read through the same pointer after setString too, so the test relies on
    // the label keeping its texture object.
    const uint64_t version = texture->version();
    const auto& pixels = texture->pixelsRGBA();
    bool anyInk = false;
    // Four bytes a pixel: i is red and i + 3 is alpha. One pixel with some alpha and full red is
    // enough.
    for (size_t i = 0; i < pixels.size(); i += 4) anyInk |= pixels[i + 3] > 0 && pixels[i] == 255;
    EXPECT_TRUE(anyInk);

    label->draw(&renderer, qe::AffineTransform::identity());
    EXPECT_EQ(texture->version(), version);  // same text: no re-render
    label->setString("Hello");
    label->draw(&renderer, qe::AffineTransform::identity());
    EXPECT_NE(texture->version(), version);
}

TEST_F(LabelTest, BitmapFontWidthIsTheAdvancesPlusKerning) {
    Label* label = Label::createWithBMFont("digits.fnt", "12x");
    ASSERT_NE(label, nullptr);
    // 7 for "1", -2 kerning + 8 for "2", and the last glyph's max(xadvance 5, 0 + width 6).
    EXPECT_EQ(label->getContentSize(), qe::Size(19, 12));
    label->setString("21\n1");
    // The first line is 8 for "2" plus 7 for "1", which ends at max(7, 1 + 6); this pair has no
    // kerning. Two lines of 12 give 24.
    EXPECT_EQ(label->getContentSize(), qe::Size(15, 24));
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);

    label->setString("1");
    CountingRenderer renderer;
    label->draw(&renderer, qe::AffineTransform::identity());
    // One glyph makes one quad of four corners.
    ASSERT_EQ(renderer.vertices.size(), 4u);
    EXPECT_EQ(renderer.textures[0], qe::TextureCache::getInstance()->getTextureForKey("glyphs.png"));
    // Glyph at xoffset 1, 2 below the line top (12), 6 x 10.
    EXPECT_EQ(renderer.vertices[0].position, qe::Vec2(1, 0));
    // Corner 0 is the bottom left and corner 2 the top right. The top is 12 - 2 = 10 and the
    // bottom 10 - 10 = 0; x runs from 1 to 1 + 6 = 7.
    EXPECT_EQ(renderer.vertices[2].position, qe::Vec2(7, 10));

    // Lines align inside the widest: "12" is 13 wide, "1" 7.
    struct Case {
        qe::TextHAlignment alignment;
        float firstGlyphLeft;
    };
    // The short line has 13 - 7 = 6 to spare: none of it goes on the left for LEFT, 3 for CENTER
    // and 6 for RIGHT. Adding the glyph's xoffset of 1 gives 1, 4 and 7.
    for (const Case& c : {Case{qe::TextHAlignment::LEFT, 1}, Case{qe::TextHAlignment::CENTER, 4},
                          Case{qe::TextHAlignment::RIGHT, 7}}) {
        Label* lines = Label::createWithBMFont("digits.fnt", "1\n12", c.alignment);
        CountingRenderer r;
        lines->draw(&r, qe::AffineTransform::identity());
        // Three glyphs of four corners each; the line break draws nothing. Corner 4 therefore
        // starts the second line.
        ASSERT_EQ(r.vertices.size(), 12u);
        EXPECT_EQ(r.vertices[0].position.x, c.firstGlyphLeft);
        EXPECT_EQ(r.vertices[4].position.x, 1);  // the widest line starts at the left
    }

    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "1"), nullptr);
}

}  // namespace
