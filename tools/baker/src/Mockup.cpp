#include "Mockup.h"

#include "Fonts.h"
#include "Paint.h"
#include "Palette.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr int kW = 960, kH = 1706;

// Places frames in design coordinates (y up, anchors as the game uses them).
class Stage {
public:
    Stage(const std::map<std::string, const Image*>& frames, const Fonts& fonts)
        : frames_(frames), fonts_(fonts), image_(kW, kH), cr_(cairo_create(image_.surface())) {}
    ~Stage() { cairo_destroy(cr_); }

    void fill(const Rgb& c) {
        setColor(cr_, c);
        cairo_paint(cr_);
    }
    void rect(double x, double y, double w, double h, const Rgb& c, double alpha = 1) {
        cairo_rectangle(cr_, x, kH - y - h, w, h);
        setColor(cr_, c, alpha);
        cairo_fill(cr_);
    }
    void stripes() {
        for (int y = 0; y < kH; y += 84) rect(0, y, kW, 42, palette::titleStripe);
    }

    struct Opt {
        double ax = 0.5, ay = 0.5, sx = 1, sy = 1, opacity = 1;
        const Rgb* tint = nullptr;
        bool flipX = false;
    };
    void put(const std::string& name, double x, double y, Opt o) { putImage(frame(name), x, y, o); }
    void putImage(const Image& img, double x, double y, Opt o) {
        const double w = img.width(), h = img.height();
        cairo_save(cr_);
        // The anchor places the unflipped box; a flip mirrors the picture inside it.
        cairo_translate(cr_, x - o.ax * w * o.sx, kH - y - (1 - o.ay) * h * o.sy);
        cairo_scale(cr_, o.sx, o.sy);
        if (o.flipX) {
            cairo_translate(cr_, w, 0);
            cairo_scale(cr_, -1, 1);
        }
        cairo_surface_t* src = img.surface();
        cairo_surface_t* tinted = nullptr;
        if (o.tint) {
            tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width(), img.height());
            cairo_t* t = cairo_create(tinted);
            cairo_set_source_surface(t, src, 0, 0);
            cairo_paint(t);
            cairo_set_operator(t, CAIRO_OPERATOR_MULTIPLY);
            setColor(t, *o.tint);
            cairo_paint(t);
            cairo_set_operator(t, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(t, src, 0, 0);
            cairo_paint(t);
            cairo_destroy(t);
            src = tinted;
        }
        cairo_set_source_surface(cr_, src, 0, 0);
        // Clamp at the edges as the game's texture sampling does.
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr_, 0, 0, w, h);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, o.opacity);
        cairo_restore(cr_);
        if (tinted) cairo_surface_destroy(tinted);
    }
    // Draws the part (sx0, sy0, sw, sh) of an image (pixels, y down) with its lower-left
    // corner at design (x, y), scaled.
    void putSlice(const Image& img, double sx0, double sy0, double sw, double sh, double x, double y, double scaleX,
                  double scaleY) {
        cairo_save(cr_);
        cairo_translate(cr_, x, kH - y - sh * scaleY);
        cairo_scale(cr_, scaleX, scaleY);
        cairo_rectangle(cr_, 0, 0, sw, sh);
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, img.surface(), -sx0, -sy0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    void text(const std::string& s, double x, double y, double size, const Rgb& c, bool bold = true, double ax = 0.5) {
        useFont(cr_, bold ? fonts_.bold() : fonts_.regular(), size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        cairo_move_to(cr_, x - ax * e.x_advance, kH - y + size * 0.35);
        setColor(cr_, c);
        cairo_show_text(cr_, s.c_str());
    }
    const Image& frame(const std::string& name) const {
        auto it = frames_.find(name);
        if (it == frames_.end()) throw std::runtime_error("mock-up names unknown frame " + name);
        return *it->second;
    }
    void save(const std::string& path) { image_.writePng(path); }

private:
    const std::map<std::string, const Image*>& frames_;
    const Fonts& fonts_;
    Image image_;
    cairo_t* cr_;
};

// Top bar, buttons, labels and the slot band of a Blocks-like screen.
struct ChromeLook {
    const char *bar, *tab, *caption, *score, *slot, *bottom;
    Rgb face, icon, highscore, value, front, back;
};
const ChromeLook kBlocksLook{"topBar.png", "topBar2.png", "LabelHighscore.png", "LabelScore.png", "slotBottom.png",
                            "bgBottom.png", {100, 175, 191}, {247, 232, 217}, {131, 80, 69}, {112, 128, 131},
                            {225, 184, 83}, {226, 123, 56}};
const ChromeLook kTensLook{"topBarMakeTen.png", "topBar2MakeTen.png", "makeTenHighscoreLabel.png",
                           "makeTenScoreLabel.png", "makeTenSlotBottom.png", "makeTenBarBottom.png",
                           {243, 236, 230}, {88, 170, 191}, {233, 223, 214}, {243, 236, 230}, {253, 244, 235},
                           {250, 230, 209}};

void chrome(Stage& s, const ChromeLook& l, bool slots) {
    const Image& bar = s.frame(l.bar);
    s.put(l.bar, 0, kH, {0, 1, kW / static_cast<double>(bar.width()), 1});
    s.put(l.tab, kW, kH, {1, 1});
    const Image& button = s.frame("buttonMenu.png");
    const double bw = button.width(), bh = button.height();
    const Rgb black{0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        const double x = kW - 0.7 * bw - i * 1.1 * bw, y = kH - 0.8 * bh;
        s.put("buttonMenu.png", x, y - 4, {0.5, 0.5, 1, 1, 0.35 * 255 / 255, &black});
        s.put("buttonMenu.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &l.face});
        s.put(i == 0 ? "buttonIconMenu.png" : "buttonIconRepeat.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &l.icon});
    }
    s.text("Highscore", 40, kH - 54, 46, l.highscore, false, 0);
    const double capX = 40 + 210 + 25 + s.frame(l.caption).width() / 2.0;
    s.put(l.caption, capX, kH - 54, {});
    s.text("1280", capX, kH - 54, 42, l.value);
    s.put(l.score, kW / 2.0, kH - 200, {});
    s.text("345", kW / 2.0, kH - 200, 58, l.back);
    s.text("345", kW / 2.0, kH - 196, 58, l.front);
    if (!slots) return;
    const Image& slot = s.frame(l.slot);
    const double slotTop = 32 + slot.height();
    const Image& bottom = s.frame(l.bottom);
    s.put(l.bottom, 0, slotTop + 50, {0, 1, kW / static_cast<double>(bottom.width()), 1});
    const int b = (kW - 894) / 2;
    for (int j = 0; j < 3; ++j) s.put(l.slot, j * ((kW - 2 * b) / 3) + b + 17, 32, {0, 0});
}

void pieceInSlot(Stage& s, int slot, const char* cells, int w, int h, const std::string& frame, double cell) {
    const double scale = 0.5;
    const double cx = 50 + slot * 298 + 132, cy = 32 + 125;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (cells[r * w + c] == '#')
                s.put(frame, cx + (c - w / 2.0) * cell * scale, cy + (h / 2.0 - 1 - r) * cell * scale,
                      {0, 0, scale, scale});
}

void blocksScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    chrome(s, kBlocksLook, true);
    // A 9 x 9 board between the slots and the score.
    const double cell = 102, n = 9, scale = 0.86, size = n * cell * scale;
    const double x0 = (kW - size) / 2, y0 = 425;
    const Image& board = s.frame("boardOrtho.png");
    s.put("boardOrtho.png", x0 - 27 * scale, y0 - 27 * scale,
          {0, 0, (n * cell + 54) * scale / board.width(), (n * cell + 54) * scale / board.height()});
    const Rgb black{0, 0, 0};
    const char* rows[9] = {"..3......", ".33..7...", "..1..77..", "6.1....22", "6.1.5..2.",
                           "66.5554..", "2224.44..", "71111...6", "7.333.666"};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const double x = x0 + c * cell * scale, y = y0 + (8 - r) * cell * scale;
            if ((r + c) % 2 == 0)
                s.put("t10x10.png", x, y, {0, 0, cell * scale / 10, cell * scale / 10, 20 / 255.0, &black});
            const char v = rows[r][c];
            s.put(v == '.' ? "ortho0.png" : std::string("ortho") + v + ".png", x, y, {0, 0, scale, scale});
        }
    pieceInSlot(s, 0, "###", 3, 1, "ortho5.png", cell);
    pieceInSlot(s, 1, "##.##", 1, 5, "ortho2.png", cell);
    pieceInSlot(s, 2, "#..###", 3, 2, "ortho6.png", cell);
    s.put("OrmoTextBG.png", 0, y0 + size / 2, {0, 0.5, kW / 8.0, 1});
    s.put("OrmoTextGreat.png", kW / 2.0, y0 + size / 2, {});
    s.text("+40", kW / 2.0 + 230, y0 + size / 2 + 150, 60, palette::paper);
}

void tensScreen(Stage& s) {
    s.fill(palette::makeTenBg);
    chrome(s, kTensLook, true);
    const double cell = 128, scale = 0.85, n = 6, size = n * cell * scale;
    const double x0 = (kW - size) / 2 - 40, y0 = 460;
    const char* rows[6] = {"..3...", ".21.5.", "..4...", "6.1.32", "1255..", "..43.1"};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const double x = x0 + c * cell * scale + 2 * scale, y = y0 + (5 - r) * cell * scale + 2 * scale;
            s.put("makeTenBlockBoard.png", x, y, {0, 0, scale, scale});
            const char v = rows[r][c];
            if (v != '.') s.put(std::string("makeTenBlock") + v + ".png", x, y, {0, 0, scale, scale});
        }
    const Rgb sum{184, 169, 165};
    for (int i = 0; i < 6; ++i) {
        s.text(std::to_string(3 + i), x0 + (66 + 128 * i) * scale, y0 + size + (27 + 64) * scale, 48 * scale, sum);
        s.text(std::to_string(9 - i), x0 + size + (27 + 64) * scale, y0 + (66 + 128 * i) * scale, 48 * scale, sum);
    }
    pieceInSlot(s, 0, "##", 2, 1, "makeTenBlock4.png", cell);
    pieceInSlot(s, 2, "#", 1, 1, "makeTenBlock2.png", cell);
}

void slideScreen(Stage& s, const Image& board) {
    s.fill(palette::slideBg);
    const Image& bar = s.frame("topBarDark.png");
    s.put("topBarDark.png", 0, kH, {0, 1, kW / static_cast<double>(bar.width()), 1});
    s.put("topBar2Dark.png", kW, kH, {1, 1});
    const Rgb face{100, 175, 191}, icon{247, 232, 217};
    for (int i = 0; i < 2; ++i) {
        const double x = kW - 0.7 * 116 - i * 1.1 * 116, y = kH - 0.8 * 116;
        s.put("buttonMenu.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &face});
        s.put(i == 0 ? "buttonIconMenu.png" : "buttonIconRepeat.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &icon});
    }
    s.text("Highscore", 40, kH - 54, 46, palette::brownText, false, 0);
    s.put("titleLabelStar1.png", 40 + 215, kH - 54, {0, 0.5});
    s.put("titleLabelStar2.png", 40 + 215 + 35, kH - 54, {0, 0.5, 150 / 4.0, 1});
    s.put("titleLabelStar1.png", 40 + 215 + 35 + 150 + 35, kH - 54, {1, 0.5, 1, 1, 1, nullptr, true});
    s.text("1280", 40 + 215 + 110, kH - 54, 42, Rgb{112, 128, 131});
    s.put("LabelScoreDark.png", kW / 2.0, kH - 200, {});
    s.text("120", kW / 2.0, kH - 200, 58, palette::scoreOrange);
    s.text("120", kW / 2.0, kH - 196, 58, Rgb{225, 184, 83});
    // Controller: preview label, then the board 5 above it, scaled to fit.
    const Image& label = s.frame("driftyPreviewLabel.png");
    const double scale = 0.98, w = board.width() * scale;
    const double left = (kW - w) / 2, bottom = 40;
    s.put("driftyPreviewLabel.png", kW / 2.0, bottom, {0.5, 0, scale, scale});
    const double boardY = bottom + (label.height() + 5) * scale;
    s.putImage(board, left, boardY, {0, 0, scale, scale});
    struct B {
        int row, col, width, type;
    };
    const B blocks[] = {{0, 0, 2, 1}, {0, 3, 1, 4}, {0, 4, 3, 6}, {1, 0, 1, 2}, {1, 1, 4, 5}, {1, 6, 2, 8},
                        {2, 2, 2, 3}, {2, 5, 1, 7}, {3, 1, 3, 4}, {3, 6, 1, 2}};
    const double k = 1.0625 * scale, in = 28 * k;
    for (const B& b : blocks)
        s.put("driftyBlock" + std::to_string(b.type) + "_" + std::to_string(b.width) + ".png",
              left + in + b.col * 96 * k, boardY + in + b.row * 96 * k, {0, 0, k, k});
    s.put("driftyBlockPre2.png", left + in + 4 * 96 * k, boardY + in + 2 * 96 * k, {0, 0, k, k});
    s.put("driftyArrow.png", left + in + 2 * 96 * k - 5 * k, boardY + in + 2 * 96 * k + 48 * k, {0, 0.5, k, k, 1, nullptr, true});
    s.put("tHand.png", left + in + 3.5 * 96 * k, boardY + in + 2.5 * 96 * k, {0.348, 0.82, k, k});
    const int preview[] = {2, 1, 3, 2};
    int col = 0;
    for (int w : preview) {
        s.put("driftyPreview" + std::to_string(w) + ".png", kW / 2.0 - label.width() * scale / 2 + (10 + col * 102) * scale,
              bottom + 10 * scale, {0, 0, scale, scale});
        col += w;
    }
}

void titleScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const Image& badge = s.frame("titleBadge.png");
    s.put("titleTopBar.png", 0, kH, {0, 1, (kW - badge.width()) / 2.0 + 1, 1});
    s.put("titleTopBar.png", kW / 2.0 - 1, kH, {0, 1, kW / 2.0 + 2, 1});
    s.put("titleBadge.png", kW / 2.0, kH, {0.5, 1});
    const double bc = kH - badge.height() / 2.0;
    s.text("RANK", kW / 2.0, bc + 50, 52, palette::orange);
    s.text("7", kW / 2.0, bc - 20, 64, palette::plum);
    const Rgb backTint{77, 77, 77};
    s.put("titleBackButton.png", 60, kH - 60 + 8, {0.5, 0.5, 1, 1, 1, &backTint});
    // Main cards.
    const double cardW = kW - 2 * 96;
    struct Card {
        const char *cap, *mid, *caps, *preview, *title;
        Rgb text, count, max;
    };
    const Card cards[] = {
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview3.png", "Triangles", palette::ink, {63, 127, 157}, palette::ink},
        {"titleSlotSlide1.png", "titleSlotSlide2.png", "titleSlotStarLabelSlide.png", "titlePreviewSlide.png", "Block Slide", palette::cream, {255, 217, 64}, palette::cream},
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview1.png", "Blocks", palette::ink, {63, 127, 157}, palette::ink},
        {"titleSlotTens1.png", "titleSlotTens2.png", "titleSlotStarLabelMake10.png", "titlePreviewTens.png", "Make 10", palette::cream, {255, 217, 64}, palette::cream},
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview2.png", "Hexagons", palette::ink, {63, 127, 157}, palette::ink},
    };
    double y = kH - badge.height() - 20;
    for (const Card& c : cards) {
        const Image& cap = s.frame(c.cap);
        const double h = cap.height(), left = (kW - cardW) / 2, bottomY = y - h, G = 10;
        s.put(c.cap, left, bottomY + G, {0, 0});
        s.put(c.mid, left + cap.width(), bottomY + G, {0, 0, (cardW - 2 * cap.width()) / s.frame(c.mid).width(), 1});
        s.put(c.cap, left + cardW, bottomY + G, {1, 0, 1, 1, 1, nullptr, true});
        const Image& caps = s.frame(c.caps);
        s.put(c.caps, left + cardW - 15, bottomY + h + G - 5, {1, 1});
        const double capsX = left + cardW - 15 - caps.width(), capsY = bottomY + h + G - 5 - caps.height() * 0.55;
        s.text("4", capsX + 143, capsY, 42, c.count, true, 1);
        s.text("/24", capsX + 143, capsY, 42, c.max, true, 0);
        s.put("titleStar.png", capsX + 143 + 70 + 26, capsY, {0.5, 0.4});
        s.put(c.preview, left + h / 2, bottomY + h / 2 + G + 10, {});
        s.text(c.title, left + cardW * 2 / 3, bottomY + h / 2 + G, 72, c.text);
        y -= h + 10;
    }
    s.rect(0, 0, kW, 220, palette::titleBar);
    const Image& shadow = s.frame("titleBottomShadow.png");
    s.put("titleBottomShadow.png", 0, 220, {0, 1, kW / static_cast<double>(shadow.width()), 1});
    const Image& bb = s.frame("titleBottomButton.png");
    s.put("titleBottomButton.png", kW / 2.0 - 0.75 * bb.width(), 110, {});
    s.put("iconStats.png", kW / 2.0 - 0.75 * bb.width(), 122, {});
    s.put("titleBottomButtonPressed.png", kW / 2.0 + 0.75 * bb.width(), 110, {});
    s.put("iconSoundOn.png", kW / 2.0 + 0.75 * bb.width(), 110, {});
    s.put("buttonPrivacy.png", kW - 10, kH - badge.height() - 10, {1, 1});
}

void modesScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const char* icons[] = {"subHexaSmall.png", "subHexaBig.png", "subHexaRing.png", "subHexaHourglass.png",
                           "subTriSmiley.png", "subTriSpikes.png", "subOrthoCross.png", "subOrthoBall.png"};
    const char* names[] = {"Small", "Big", "Ring", "Hourglass", "Smiley", "Spikes", "Cross", "Ball"};
    const Image& cap = s.frame("modeSlot1.png");
    const double h = cap.height();
    for (int i = 0; i < 8; ++i) {
        const double left = i % 2 ? kW / 2.0 + 8 : kW / 2.0 - 8 - 448, bottom = kH - 60 - (i / 2 + 1) * (h + 20);
        s.put("modeSlot1.png", left, bottom, {0, 0});
        s.put("modeSlot2.png", left + cap.width(), bottom, {0, 0, (448 - 2 * cap.width()) / 8.0, 1});
        s.put("modeSlot1.png", left + 448, bottom, {1, 0, 1, 1, 1, nullptr, true});
        const bool locked = i == 3 || i == 7;
        s.put(locked ? "modeLock.png" : icons[i], left + 224, bottom + h / 2, {});
        s.put("modeStarLabel.png", left + 448 - 57, bottom + 124, {0, 1, 1, 1, 1, nullptr, true});
        s.text(names[i], left + 224, bottom + h - 55, 58, palette::plum);
        if (locked) {
            s.text("- Locked -", left + 224, bottom + h - 120, 36, Rgb{82, 82, 82});
            s.text("Get 27 stars to unlock", left + 224, bottom + 80, 38, Rgb{82, 82, 82});
            continue;
        }
        s.text("Various Pieces", left + 224, bottom + h - 120, 36, Rgb{59, 193, 222});
        s.text("Best", left + 100, bottom + 126, 34, Rgb{139, 139, 139});
        s.text("2380", left + 100, bottom + 80, 34, Rgb{82, 82, 82});
        s.text("4/6", left + 320, bottom + 75, 44, palette::plum, true, 1);
        s.put("titleStar.png", left + 360, bottom + 75, {0.5, 0.45});
    }
}

void boardsScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    // Hexagonal board: stretched panel and lip, a light slot per cell, the tiles.
    const double w = 93.53074, scale = 0.9;
    const double ox = 120, oy = 1000;
    const char* hex[6] = {"..12..", ".0034.", "0.0500", "00.600", ".0110.", "..00.."};
    const double boardW = (6 * w + w / 2 + 54) * scale, boardH = (5 * 81 + 108 + 54) * scale;
    for (const char* panel : {"boardHexaBottom.png", "boardHexa.png"}) {
        const Image& p = s.frame(panel);
        s.put(panel, ox - 27 * scale, oy - 27 * scale, {0, 0, boardW / p.width(), boardH / p.height()});
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const double x = ox + ((c + 0.5 * (r % 2)) * w + 47) * scale, y = oy + (r * 81 + 54) * scale;
                const char v = hex[5 - r][c];
                if (v == '.') continue;
                if (pass == 0) s.put("boardHexaGrid.png", x, y, {0.5, 0.5, scale, scale});
                if (pass == 1 && v != '0') s.put(std::string("hexa") + v + ".png", x, y, {0.5, 0.5, scale, scale});
            }
    const char* tri[4] = {"00012300", "04400000", "00567770", "00000000"};
    const double tx = 120, ty = 300;
    const Image& board = s.frame("boardTri.png");
    s.put("boardTri.png", tx - 30, ty - 30, {0, 0, (9 * 56 + 60) / static_cast<double>(board.width()), (4 * 96 + 60) / static_cast<double>(board.height())});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool up = (c + r) % 2 == 0;
            const char v = tri[r][c];
            const std::string name = std::string("tri") + (v == '0' ? '0' : v) + (up ? "a" : "b") + ".png";
            s.put(name, tx + c * 56, ty + r * 96, {0, 0});
        }
    s.put("OrmoTextAmazing.png", kW / 2.0, 150, {});
    s.put("rateBoxStar.png", 820, 1500, {});
}

// A three-part box: cap, stretched middle, mirrored cap; bottom-left at (x, y).
void threePart(Stage& s, const std::string& cap, const std::string& middle, double x, double y, double w) {
    const Image& c = s.frame(cap);
    s.put(cap, x, y, {0, 0});
    s.put(middle, x + c.width(), y, {0, 0, (w - 2 * c.width()) / s.frame(middle).width(), 1});
    s.put(cap, x + w, y, {1, 0, 1, 1, 1, nullptr, true});
}

void boxesScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    s.rect(0, 0, kW, kH, Rgb{0, 0, 0}, 0.35);
    // Level-end box (Blocks) in the upper half.
    const double w = kW - 200, x = 100, h = s.frame("LevelEndBox1.png").height(), y = kH - 80 - h;
    threePart(s, "LevelEndBox1.png", "LevelEndBox2.png", x, y, w);
    s.text("Game Over", x + w / 2, y + h - 85, 64, palette::darkBrown, false);
    s.text("Score", x + w / 2 - 192, y + 316, 64, palette::darkBrown, true, 0);
    s.text("1240", x + w / 2 + 192, y + 316, 64, Rgb{251, 158, 67}, true, 1);
    const Rgb dot = palette::darkBrown;
    for (double d = x + w / 2 - 192 + 170; d < x + w / 2 + 192 - 150; d += 18)
        s.put("t10x10.png", d, y + 296, {0, 0, 0.6, 0.6, 1, &dot});
    s.text("Reach 1500 points to", x + w / 2, y + 215, 42, palette::darkBrown);
    s.text("get the next star.", x + w / 2, y + 163, 42, palette::darkBrown);
    const Rgb bar{219, 234, 255};
    s.put("t10x10.png", x + 14, y + 408, {0, 0, (w - 28) * 0.6 / 10, 1.2, 1, &bar});
    s.put("LevelEndButtonRepeat.png", x + w / 2 + 120, y, {});
    s.put("LevelEndButtonMenuPressed.png", x + w / 2 - 120, y, {});
    // Rating box (Make 10) below it.
    const double rw = 784, rx = (kW - rw) / 2, rh = s.frame("rateBox1Make10.png").height(), ry = 140;
    threePart(s, "rateBox1Make10.png", "rateBox2Make10.png", rx, ry, rw);
    s.text("Rate Me", kW / 2.0, ry + rh - 80, 64, palette::makeTenBg, false);
    s.text("Do you enjoy Quirnel ?", kW / 2.0, ry + rh - 170, 38, palette::makeTenBg);
    s.text("Please tell us how we are doing.", kW / 2.0, ry + rh - 230, 38, palette::makeTenBg);
    for (int i = 0; i < 5; ++i) s.put("rateBoxStar.png", kW / 2.0 + (i - 2) * 112, ry + 200, {});
    const Rgb close{145, 102, 94}, rate{67, 174, 218}, black{0, 0, 0};
    const Image& b = s.frame("rateBoxButton.png");
    s.put("rateBoxButton.png", kW / 2.0 - 6 - b.width() / 2.0, ry + 18 + b.height() / 2.0 - 6, {0.5, 0.5, 1, 1, 0.4, &black});
    s.put("rateBoxButton.png", kW / 2.0 - 6 - b.width() / 2.0, ry + 18 + b.height() / 2.0, {0.5, 0.5, 1, 1, 1, &close});
    s.put("rateBoxButton.png", kW / 2.0 + 6 + b.width() / 2.0, ry + 18 + b.height() / 2.0, {0.5, 0.5, 1, 1, 1, &rate});
    s.text("Close", kW / 2.0 - 6 - b.width() / 2.0, ry + 18 + b.height() / 2.0, 44, Rgb{249, 243, 237});
    s.text("Rate", kW / 2.0 + 6 + b.width() / 2.0, ry + 18 + b.height() / 2.0, 44, Rgb{249, 243, 237});
}

void statsScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const double w = 810, x = (kW - w) / 2, h = s.frame("boxStatistik1.png").height(), y = (kH - h) / 2;
    threePart(s, "boxStatistik1.png", "boxStatistik2.png", x, y, w);
    s.text("Statistics", x + w / 2, y + h - 130, 80, palette::cream, false);
    const Rgb dash{126, 96, 94};
    const int step = int((w - 60) / 16);
    for (int i = 0; i < 16; ++i)
        s.put("t10x10.png", x + 30 + step / 2.0 + i * step, y + 800, {0.5, 0.5, 0.07 * step, 0.6, 1, &dash});
    const char* rows[] = {"Cleared Lines: 5+", "Cleared Lines: 4", "Cleared Lines: 3", "Cleared Lines: 2",
                          "Cleared Lines: 1", "Daily Average Points", "Total Points", "Rounds Played",
                          "Daily Playtime", "Time Played", "Next Rank", "Title"};
    double cy = y + 75;
    for (int i = 0; i < 12; ++i) {
        s.text(rows[i], x + 40, cy, 40, palette::cream, false, 0);
        s.text(std::to_string(12 * i + 3), x + w - 40, cy, 40, palette::gold, true, 1);
        for (double d = x + 40 + 380; d < x + w - 120; d += 18) s.put("t10x10.png", d, cy - 10, {0, 0, 0.4, 0.4, 1, &dash});
        cy += (i == 4 || i == 6 || i == 9) ? 87.5 : 50;
    }
}

void consentScreen(Stage& s) {
    s.fill(palette::titleBg);
    // The box is stretched as nine slices of 48 pixels corners.
    const Image& box = s.frame("GDPRbox.png");
    const double bw = 860, bh = 1100, bx = (kW - bw) / 2, by = 340, c = 48;
    const double midW = box.width() - 2 * c, midH = box.height() - 2 * c;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double sx = col == 1 ? (bw - 2 * c) / midW : 1, sy = row == 1 ? (bh - 2 * c) / midH : 1;
            const double dx = col == 0 ? bx : col == 1 ? bx + c : bx + bw - c;
            const double dy = row == 0 ? by + bh - c : row == 1 ? by + c : by;
            s.putSlice(box, col == 0 ? 0 : col == 1 ? c : c + midW, row == 0 ? 0 : row == 1 ? c : c + midH,
                       col == 1 ? midW : c, row == 1 ? midH : c, dx, dy, sx, sy);
        }
    s.text("Before you start...", kW / 2.0, by + bh - 110, 64, palette::brownText);
    s.text("To start solving puzzles, you have", kW / 2.0, by + bh - 220, 40, Rgb{127, 110, 116}, false);
    s.text("to accept our terms of service!", kW / 2.0, by + bh - 270, 40, Rgb{0, 116, 209}, false);
    s.put("titlePreview2.png", kW / 2.0 - 250, by + 560, {});
    s.put("titleMainPreview1.png", kW / 2.0, by + 560, {});
    s.put("titlePreview3.png", kW / 2.0 + 250, by + 560, {});
    const Rgb row{226, 217, 201};
    for (int i = 0; i < 11; ++i) s.put("t10x10.png", kW / 2.0 + (i - 5) * 60, by + 380, {0.5, 0.5, 4, 4, 1, &row});
    const Rgb green{144, 185, 64};
    s.put("GDPRbutton.png", kW / 2.0, by + 170, {0.5, 0.5, 1, 1, 1, &green});
    s.text("Accept", kW / 2.0, by + 176, 60, Rgb{255, 255, 255});
}
}  // namespace

void writeMockups(const std::map<std::string, const Image*>& frames, const Image& slideBoard, const Fonts& fonts,
                  const std::string& dir) {
    {
        Stage s(frames, fonts);
        blocksScreen(s);
        s.save(dir + "/mock_blocks.png");
    }
    {
        Stage s(frames, fonts);
        tensScreen(s);
        s.save(dir + "/mock_make10.png");
    }
    {
        Stage s(frames, fonts);
        slideScreen(s, slideBoard);
        s.save(dir + "/mock_slide.png");
    }
    {
        Stage s(frames, fonts);
        titleScreen(s);
        s.save(dir + "/mock_title.png");
    }
    {
        Stage s(frames, fonts);
        modesScreen(s);
        s.save(dir + "/mock_modes.png");
    }
    {
        Stage s(frames, fonts);
        boardsScreen(s);
        s.save(dir + "/mock_boards.png");
    }
    {
        Stage s(frames, fonts);
        boxesScreen(s);
        s.save(dir + "/mock_boxes.png");
    }
    {
        Stage s(frames, fonts);
        statsScreen(s);
        s.save(dir + "/mock_statistics.png");
    }
    {
        Stage s(frames, fonts);
        consentScreen(s);
        s.save(dir + "/mock_consent.png");
    }
}
