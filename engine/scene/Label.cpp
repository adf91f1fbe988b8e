/*
 * Lays out lines of text and draws them, from a TrueType font through SDL_ttf or from a bitmap
 * font's page textures. Each init ends in relayout(), which splits and measures the text at scale
 * 1 and sets the content size; later changes of text or font size run it again. draw() then either
 * renders a TrueType label into one texture, when that is out of date, or builds glyph quads
 * straight from the bitmap pages. Open fonts, found paths and the render scale are shared by every
 * label without a lock, so labels belong on one thread.
 */
#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/runtime/FileUtils.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/LineWidths.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {
namespace {

// Pixels rendered for one point of text. Layout does not read it, so content sizes stay the same
// when it changes.
float renderScale = 1;

// Open fonts by (full path, pixel size), closed when the process ends.
class FontCache {
public:
    // The fonts go first, since SDL_ttf must still be running when they are closed.
    ~FontCache() {
        for (auto& entry : _fonts) TTF_CloseFont(entry.second);
        if (_initialised) TTF_Quit();
    }
    // The cache keeps the fonts it returns, so callers must not close them. A failed open is not
    // remembered and is tried again next time.
    TTF_Font* open(const std::string& path, int pixelSize) {
        const auto key = std::make_pair(path, std::max(1, pixelSize));
        auto it = _fonts.find(key);
        if (it != _fonts.end()) return it->second;
        // SDL2_ttf needs no video subsystem, so this works headless.
        if (!_initialised) {
            if (TTF_Init() != 0) return nullptr;
            _initialised = true;
        }
        TTF_Font* font = TTF_OpenFont(path.c_str(), key.second);
        if (font) _fonts.emplace(key, font);
        return font;
    }

private:
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    bool _initialised = false;
};

TTF_Font* openFont(const std::string& path, int pixelSize) {
    static FontCache cache;
    return cache.open(path, pixelSize);
}

std::optional<int> lineWidth(TTF_Font* font, const std::string& path, int pixelSize, const std::string& text) {
    static LineWidths widths;
    return widths.width(path, pixelSize, text, [&]() -> std::optional<int> {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return std::nullopt;
        return w;
    });
}

// Where each font name was found, while the search paths stay as they were: every label
// names its font, and a screen has hundreds.
std::string fontPathFor(const std::string& name) {
    static std::map<std::string, std::string> found;
    static std::vector<std::string> searched;
    const FileUtils& files = FileUtils::getInstance();
    // A new list may put another file of the same name first, so the found paths are dropped with
    // the old list.
    if (files.getSearchPaths() != searched) {
        found.clear();
        searched = files.getSearchPaths();
    }
    if (auto it = found.find(name); it != found.end()) return it->second;
    std::string path = files.fullPathForFilename(name);
    if (!path.empty()) found.emplace(name, path);
    return path;
}

// 17 points at scale 1.5 make 25.5, which rounds to 26; the result is at least 1.
int fontPixels(float size, float scale) { return std::max(1, int(std::lround(size * scale))); }

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // Empty pieces count as lines: two newlines in a row leave one between them, and a newline
        // at the end adds one.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Code points of UTF-8 text; a broken byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence that the text's end cuts short is taken as a single byte, which also keeps
        // the loop below inside the string.
        if (extra && i + size_t(extra) >= text.size()) extra = 0;
        // The shift leaves the lead byte's payload, a mask of 0x1F, 0x0F or 0x07. For the bytes C3
        // A9 that gives 3, and then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

float bmLineWidth(const BMFontConfiguration& font, const std::string& text) {
    float width = 0;
    uint32_t previous = 0;
    const auto cps = codePoints(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        const auto* g = font.glyph(cps[i]);
        // A character the font lacks takes no room, and kerning then joins the glyphs on either
        // side of it; drawBMFont() skips it the same way.
        if (!g) continue;
        if (previous) width += font.kerning(previous, cps[i]);
        const bool last = i + 1 == cps.size();
        // The last glyph may reach past its advance: with an advance of 10, an offset of 2 and a
        // width of 12 the line needs 14, or its ink would stick out of the label.
        width += last ? std::max(g->xAdvance, g->xOffset + g->rect.size.width) : g->xAdvance;
        previous = cps[i];
    }
    return width;
}

}  // namespace

bool Label::fontLaysOut(const std::string& fontFile, float fontSize, const std::string& text) {
    const std::string path = fontPathFor(fontFile);
    const int pixels = fontPixels(fontSize, 1);
    TTF_Font* font = path.empty() ? nullptr : openFont(path, pixels);
    if (!font) return false;
    const std::optional<int> width = lineWidth(font, path, pixels, text);
    return width && *width > 0;
}

void Label::setRenderScale(float scale) { renderScale = scale > 0 ? scale : 1; }
float Label::getRenderScale() { return renderScale; }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            TextHAlignment alignment) {
    return createWith(&Label::initWithTTF, text, fontFile, fontSize, alignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment) {
    return createWith(&Label::initWithBMFont, fntFile, text, alignment);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        TextHAlignment alignment) {
    if (!Node::init() || fontSize <= 0) return false;
    _fontPath = fontPathFor(fontFile);
    if (_fontPath.empty() || !openFont(_fontPath, fontPixels(fontSize, 1))) return false;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _alignment = alignment;
    _text = text;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment) {
    if (!Node::init()) return false;
    _bmFont = BMFontConfiguration::forFile(fntFile);
    if (!_bmFont) return false;
    for (const std::string& page : _bmFont->pages()) {
        Texture2D* texture = page.empty() ? nullptr : TextureCache::getInstance()->addImage(page);
        // A glyph's page number is an index into _pages, so a page cannot be left out: one that
        // fails to load fails the label. The destructor releases those already retained.
        if (!texture) return false;
        texture->retain();
        _pages.push_back(texture);
    }
    if (_pages.empty()) return false;
    _fontFile = fntFile;
    _fontSize = _bmFont->fontSize();
    _alignment = alignment;
    _text = text;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

Label::~Label() {
    for (Texture2D* page : _pages) page->release();
    if (_rendered) _rendered->release();
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setFontSize(float size) {
    // A bitmap font has the one size its file gives, so the call does nothing there.
    if (_bmFont || size <= 0 || size == _fontSize) return;
    _fontSize = size;
    relayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    // Line widths do not depend on alignment, so no new layout is needed. Bitmap text reads it
    // through lineX() at each draw; the TrueType texture has it baked in and must be rendered
    // again.
    _renderDirty = true;
}

void Label::relayout() {
    _lines.clear();
    for (std::string& text : splitLines(_text)) _lines.push_back({std::move(text), 0});
    float widest = 0;
    if (_bmFont) {
        _lineHeight = _bmFont->lineHeight();
        for (Line& line : _lines) line.width = bmLineWidth(*_bmFont, line.text);
    } else {
        // Measured at scale 1 because the content size is in points and must not change with the
        // render scale.
        const int pixels = fontPixels(_fontSize, 1);
        TTF_Font* font = openFont(_fontPath, pixels);
        _lineHeight = font ? float(TTF_FontLineSkip(font)) : 0;
        for (Line& line : _lines)
            if (font && !line.text.empty())
                if (const std::optional<int> width = lineWidth(font, _fontPath, pixels, line.text))
                    line.width = float(*width);
    }
    for (const Line& line : _lines) widest = std::max(widest, line.width);
    // Empty lines have width 0 but still take a line height: three lines of 20 make 60.
    setContentSize(Size(widest, _lineHeight * float(_lines.size())));
    _renderDirty = true;
}

// With the widest line at 100, a line of 60 starts at 20 when centred and at 40 when aligned
// right.
float Label::lineX(const Line& line) const {
    switch (_alignment) {
        case TextHAlignment::CENTER: return (_contentSize.width - line.width) / 2;
        case TextHAlignment::RIGHT: return _contentSize.width - line.width;
        default: return 0;
    }
}

void Label::renderTTF() {
    // Cleared before anything can fail, so a font that does not open is not tried again on every
    // draw, only after the next change.
    _renderDirty = false;
    _renderedScale = renderScale;
    TTF_Font* font = openFont(_fontPath, fontPixels(_fontSize, renderScale));
    if (!font || _lines.empty()) return;
    const int skip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> surfaces;
    int width = 1;
    for (const Line& line : _lines) {
        SDL_Surface* rendered =
            line.text.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (rgba) width = std::max(width, rgba->w);
        // Null goes in for an empty or failed line too, so that the index still equals the row.
        surfaces.push_back(rgba);
    }
    const int height = std::max(1, skip * int(_lines.size()));
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    for (size_t i = 0; i < surfaces.size(); ++i) {
        SDL_Surface* s = surfaces[i];
        if (!s) continue;
        int x0 = 0;
        // Alignment is worked out again in pixels, since widths rendered at this scale need not be
        // the measured ones times the scale.
        if (_alignment == TextHAlignment::CENTER) x0 = (width - s->w) / 2;
        else if (_alignment == TextHAlignment::RIGHT) x0 = width - s->w;
        const int y0 = int(i) * skip;
        for (int y = 0; y < s->h && y0 + y < height; ++y) {
            const auto* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
            for (int x = 0; x < s->w && x0 + x < width; ++x) {
                uint8_t* dst = &pixels[(size_t(y0 + y) * width + size_t(x0 + x)) * 4];
                dst[0] = dst[1] = dst[2] = 255;  // glyphs are white; the vertex colour tints them
                // A line's surface can be taller than the line skip, so neighbouring lines may
                // overlap; taking the larger alpha keeps the line above from being erased.
                dst[3] = std::max(dst[3], src[size_t(x) * 4 + 3]);
            }
        }
        SDL_FreeSurface(s);
    }
    if (_rendered) {
        _rendered->updatePixels(width, height, std::move(pixels));
    } else {
        _rendered = Texture2D::createWithPixels(width, height, std::move(pixels));
        _rendered->retain();
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (_lines.empty()) return;
    const Color4B color(uint8_t(_displayedColor.r * _textColor.r / 255), uint8_t(_displayedColor.g * _textColor.g / 255),
                        uint8_t(_displayedColor.b * _textColor.b / 255),
                        uint8_t(_displayedOpacity * _textColor.a / 255));
    if (_bmFont) {
        drawBMFont(renderer, nodeToWorld, color);
        return;
    }
    if (_renderDirty || _renderedScale != renderScale) renderTTF();
    if (!_rendered) return;
    drawRect(renderer, _rendered, nodeToWorld, _contentSize, color);
}

void Label::drawBMFont(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color) {
    // One batch of glyph quads per page.
    std::vector<std::vector<Vertex>> vertices(_pages.size());
    std::vector<std::vector<int>> indices(_pages.size());
    for (size_t row = 0; row < _lines.size(); ++row) {
        const Line& line = _lines[row];
        float pen = lineX(line);
        // y grows upward, so the first line starts at the full height: two lines of 20 have their
        // tops at 40 and 20.
        const float top = _contentSize.height - float(row) * _lineHeight;
        uint32_t previous = 0;
        for (uint32_t cp : codePoints(line.text)) {
            const auto* g = _bmFont->glyph(cp);
            if (!g) continue;
            if (previous) pen += _bmFont->kerning(previous, cp);
            previous = cp;
            const size_t page = size_t(g->page);
            // A glyph without area, as a space may be, draws nothing but still advances the pen. A
            // page outside the list, also a negative one turned huge by the cast, is skipped
            // alike.
            if (page < _pages.size() && g->rect.size.width > 0 && g->rect.size.height > 0) {
                const float texW = float(std::max(1, _pages[page]->getPixelsWide()));
                const float texH = float(std::max(1, _pages[page]->getPixelsHigh()));
                const float x0 = pen + g->xOffset, x1 = x0 + g->rect.size.width;
                const float y1 = top - g->yOffset, y0 = y1 - g->rect.size.height;
                const float u0 = g->rect.origin.x / texW, u1 = g->rect.getMaxX() / texW;
                const float v0 = g->rect.origin.y / texH, v1 = g->rect.getMaxY() / texH;
                auto& out = vertices[page];
                const int base = int(out.size());
                // Texture rows run downward while y runs upward, so the bottom corners take v1.
                out.push_back({nodeToWorld.apply(Vec2(x0, y0)), {u0, v1}, color});
                out.push_back({nodeToWorld.apply(Vec2(x1, y0)), {u1, v1}, color});
                out.push_back({nodeToWorld.apply(Vec2(x1, y1)), {u1, v0}, color});
                out.push_back({nodeToWorld.apply(Vec2(x0, y1)), {u0, v0}, color});
                // Two triangles share the quad's diagonal; base moves the indices past the glyphs
                // already in this page's batch.
                for (int k : {0, 1, 2, 0, 2, 3}) indices[page].push_back(base + k);
            }
            pen += g->xAdvance;
        }
    }
    for (size_t page = 0; page < _pages.size(); ++page)
        if (!vertices[page].empty())
            renderer->drawTriangles(_pages[page], vertices[page].data(), int(vertices[page].size()),
                                    indices[page].data(), int(indices[page].size()));
}

}  // namespace qe
