// The digit font of score pop-ups and combo labels: Titillium Web Bold glyphs
// for 0-9, "x", "+" and space, white (the game tints them) with a thin dark
// rim, written as an AngelCode text .fnt with one page.
#include "Extras.h"
#include "Fonts.h"
#include "Paint.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr double kSize = 84;      // font size in pixels
constexpr int kLineHeight = 80;
constexpr int kBase = 64;         // baseline, from the top of a line
constexpr double kRim = 3.0;
constexpr int kPad = 5;           // room for the rim around each glyph's ink
constexpr int kPageW = 512, kPageH = 256;
constexpr int kGap = 2;

struct Glyph {
    char ch;
    int x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    cairo_text_extents_t ink{};
};
}  // namespace

Image bakeNumbersFont(const Fonts& fonts, const std::string& dir) {
    Image page(kPageW, kPageH);
    cairo_t* cr = cairo_create(page.surface());
    useFont(cr, fonts.bold(), kSize);

    std::vector<Glyph> glyphs;
    int penX = kGap, penY = kGap, rowH = 0;
    for (char ch : std::string("0123456789x+ ")) {
        Glyph g;
        g.ch = ch;
        const char text[2] = {ch, 0};
        cairo_text_extents(cr, text, &g.ink);
        g.xadvance = static_cast<int>(std::lround(g.ink.x_advance));
        if (ch == ' ') {
            glyphs.push_back(g);
            continue;
        }
        const int left = static_cast<int>(std::floor(g.ink.x_bearing)) - kPad;
        const int top = static_cast<int>(std::floor(g.ink.y_bearing)) - kPad;
        g.w = static_cast<int>(std::ceil(g.ink.x_bearing + g.ink.width)) + kPad - left;
        g.h = static_cast<int>(std::ceil(g.ink.y_bearing + g.ink.height)) + kPad - top;
        if (penX + g.w + kGap > kPageW) {
            penX = kGap;
            penY += rowH + kGap;
            rowH = 0;
        }
        if (penY + g.h + kGap > kPageH) throw std::runtime_error("digit glyphs do not fit the font page");
        g.x = penX;
        g.y = penY;
        g.xoffset = left;
        g.yoffset = kBase + top;
        penX += g.w + kGap;
        rowH = std::max(rowH, g.h);
        // Draw with the glyph origin where the box expects it.
        const double ox = g.x - left, oy = g.y - top;
        cairo_new_path(cr);
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, text);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * kRim);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.05, 0.45);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        glyphs.push_back(g);
    }
    cairo_destroy(cr);
    page.writePng(dir + "/numbers_0.png");

    std::ofstream out(dir + "/numbers.fnt");
    out << "info face=\"Titillium Web\" size=" << static_cast<int>(kSize)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kGap << ","
        << kGap << "\n";
    out << "common lineHeight=" << kLineHeight << " base=" << kBase << " scaleW=" << kPageW << " scaleH=" << kPageH
        << " pages=1 packed=0\n";
    out << "page id=0 file=\"numbers_0.png\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        out << "char id=" << static_cast<int>(static_cast<unsigned char>(g.ch)) << " x=" << g.x << " y=" << g.y
            << " width=" << g.w << " height=" << g.h << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    if (!out) throw std::runtime_error("cannot write numbers.fnt");
    return page;
}
