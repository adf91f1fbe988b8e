#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace qe {

class BMFontConfiguration;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// A line or lines of text ("\n" breaks lines), in a TrueType font through SDL2_ttf or in an
// AngelCode bitmap font. The content size is the size of the text as set: the widest line by
// the number of lines times the line height, with real font metrics even without a window.
// TrueType text is rendered white into a texture of its own, only when drawn, at the font
// size times the render scale (so a HiDPI window gets sharp glyphs), and tinted by the
// label's colour. Anchor (0.5, 0.5) by default.
class Label : public Node {
public:
    // Null when the font cannot be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                TextHAlignment alignment = TextHAlignment::LEFT);
    // Null when the .fnt file is missing, empty or its page image is missing.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     TextHAlignment alignment);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment);
    ~Label() override;
    const char* getTypeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getFontFile() const { return _fontFile; }
    const std::string& getFontName() const { return _fontFile; }
    // TrueType: the size asked for; bitmap fonts: the size the font was made at.
    float getFontSize() const { return _fontSize; }
    bool isBMFont() const { return _bmFont != nullptr; }
    // TrueType only; bitmap fonts keep their size (scale the node instead).
    void setFontSize(float size);
    void setAlignment(TextHAlignment alignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment); }
    TextHAlignment getHorizontalAlignment() const { return _alignment; }
    // Multiplied with the node colour and opacity when drawn.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    int getStringNumLines() const { return int(_lines.size()); }
    float getLineHeight() const { return _lineHeight; }

    // Whether the TrueType font opens at that size and lays the text out (a cut font may still
    // open); the font stays open for the labels that use it.
    static bool fontLaysOut(const std::string& fontFile, float fontSize, const std::string& text);

    // Window pixels per design point for TrueType rendering; set by the window backend.
    static void setRenderScale(float scale);
    static float getRenderScale();

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Line {
        std::string text;
        float width = 0;
    };
    void relayout();
    void renderTTF();
    float lineX(const Line& line) const;
    void drawBMFont(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color);

    std::string _text;
    std::string _fontFile, _fontPath;
    float _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    Color4B _textColor{255, 255, 255, 255};
    std::vector<Line> _lines;
    float _lineHeight = 0;

    const BMFontConfiguration* _bmFont = nullptr;
    std::vector<Texture2D*> _pages;  // retained

    Texture2D* _rendered = nullptr;  // retained; TrueType only
    bool _renderDirty = true;
    float _renderedScale = 0;
};

}  // namespace qe
