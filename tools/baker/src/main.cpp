// Bakes the game's content into the asset folder: the three sprite sheets with
// their atlases, the digit font, the Block Slide board, the particle file and
// the sounds, plus a contact sheet of every frame. Everything is drawn from
// code, so rerunning gives the same files.
//
//   quirnel_baker <asset dir> <contact sheet png> [mock-up dir]
//   quirnel_baker --crop <in png> <x> <y> <w> <h> <scale> <out png>   (for looking closely)
#include "Atlas.h"
#include "ContactSheet.h"
#include "Extras.h"
#include "Fonts.h"
#include "Frame.h"
#include "Mockup.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// The name is the base name handed to the atlas writer and also appears in the printed summary, so
// renaming a sheet here renames its output.
const char* sheetName(Sheet s) {
    switch (s) {
    case Sheet::A: return "sheet_a";
    case Sheet::B: return "sheet_b";
    case Sheet::Priv: return "sheet_priv";
    }
    return "";
}

// Collects the frames, draws each onto its own image, packs the images sheet by sheet, then bakes
// the separate files and the contact sheet. Returns 1 as soon as a frame fails to draw, before any
// sheet is written.
int run(const std::string& dir, const std::string& contactPath, const std::string& mockDir) {
    Fonts fonts(dir + "/fonts/TitilliumWeb-Bold.ttf", dir + "/fonts/TitilliumWeb-Regular.ttf");

    FrameList list;
    addCellFrames(list, fonts);
    addSlideFrames(list, fonts);
    addGameChromeFrames(list, fonts);
    addBoxFrames(list, fonts);
    addTitleFrames(list, fonts);
    addPrivacyFrames(list, fonts);

    // Owns the images. The containers below hold plain pointers into it, which stay valid while
    // the vector grows because each image has its own allocation.
    std::vector<std::unique_ptr<Image>> images;
    std::map<Sheet, std::vector<PlacedFrame>> bySheet;
    std::vector<ContactEntry> contact;
    std::map<std::string, const Image*> byName;  // first sheet wins for shared names
    for (const Frame& f : list.all()) {
        images.push_back(std::make_unique<Image>(f.w, f.h));
        cairo_t* cr = cairo_create(images.back()->surface());
        f.draw(cr);
        // A cairo context keeps its first error and ignores later drawing, so one check after the
        // whole frame is enough.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "drawing %s failed: %s\n", f.name.c_str(), cairo_status_to_string(cairo_status(cr)));
            return 1;
        }
        cairo_destroy(cr);
        bySheet[f.sheet].push_back({f.name, images.back().get()});
        // emplace leaves an existing entry alone, which is what lets the first sheet win; an
        // assignment would let the last one win.
        byName.emplace(f.name, images.back().get());
        contact.push_back({f.name + (f.sheet == Sheet::A ? "" : f.sheet == Sheet::B ? "  [b]" : "  [priv]"),
                           images.back().get()});
    }
    for (auto& [sheet, frames] : bySheet) {
        long area = 0;
        // Counts two extra pixels per frame in each direction, so a 180 by 180 icon adds 182 * 182
        // = 33124. The sum must be taken before the list is moved into the atlas.
        for (const PlacedFrame& p : frames) area += (p.image->width() + 2L) * (p.image->height() + 2L);
        Atlas atlas;
        atlas.pack(std::move(frames));
        atlas.write(dir, sheetName(sheet));
        std::printf("%s: %d x %d (%.0f%% filled)\n", sheetName(sheet), atlas.width(), atlas.height(),
                    100.0 * area / (static_cast<double>(atlas.width()) * atlas.height()));
    }

    // The contact sheet entries below point at these three images, so they must stay named locals
    // until the sheet is written.
    Image numbers = bakeNumbersFont(fonts, dir);
    Image slideBoard = drawSlideBoard();
    slideBoard.writePng(dir + "/boardSlide.png");
    Image particle = bakeDestroyParticle(dir);
    bakeSounds(dir);
    contact.push_back({"numbers_0.png (font)", &numbers});
    contact.push_back({"boardSlide.png (file)", &slideBoard});
    contact.push_back({"particle_debris.png (file)", &particle});
    writeContactSheet(contact, fonts, contactPath);
    if (!mockDir.empty()) writeMockups(byName, slideBoard, fonts, mockDir);
    std::printf("%zu frames baked\n", list.all().size());
    return 0;
}

// Takes x and y from arguments 3 and 4, the size from 5 and 6 and the scale from 7. Size and
// offset are in source pixels: a width of 50 at scale 4 gives an output 200 wide.
int crop(char** argv) {
    cairo_surface_t* in = cairo_image_surface_create_from_png(argv[2]);
    const double scale = std::stod(argv[7]);
    Image out(static_cast<int>(std::stoi(argv[5]) * scale), static_cast<int>(std::stoi(argv[6]) * scale));
    cairo_t* cr = cairo_create(out.surface());
    cairo_scale(cr, scale, scale);
    // The negative offset brings the chosen corner to the output's origin. It is given in source
    // pixels because the scale is already set.
    cairo_set_source_surface(cr, in, -std::stod(argv[3]), -std::stod(argv[4]));
    // The filter belongs to the current source pattern, so it has to be set after the source.
    // Nearest keeps enlarged pixels as sharp squares.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(in);
    out.writePng(argv[8]);
    return 0;
}

}  // namespace

// Exits with 2 for a wrong argument count and 1 for a failed bake. The crop form is tested first,
// as its nine arguments would not pass the count check.
int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "--crop") return crop(argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <asset dir> <contact sheet png> [mock-up dir]\n", argv[0]);
        return 2;
    }
    try {
        return run(argv[1], argv[2], argc == 4 ? argv[3] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "baker: %s\n", e.what());
        return 1;
    }
}
