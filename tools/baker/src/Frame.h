#pragma once
// One sprite frame to bake: its name as the game looks it up, its pixel size,
// the sheet it belongs to and the function that draws it into a w × h surface.
// FrameList keeps the frames in the order they were added (the sheets' order).
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

class Fonts;

enum class Sheet { A, B, Priv };

struct Frame {
    std::string name;
    int w = 0, h = 0;
    Sheet sheet = Sheet::A;
    std::function<void(cairo_t*)> draw;
};

class FrameList {
public:
    void add(Sheet sheet, std::string name, int w, int h, std::function<void(cairo_t*)> draw) {
        frames_.push_back({std::move(name), w, h, sheet, std::move(draw)});
    }
    const std::vector<Frame>& all() const { return frames_; }
    const Frame* find(const std::string& name) const {
        for (const Frame& f : frames_)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    std::vector<Frame> frames_;
};

// Each art file adds its frames.
void addCellFrames(FrameList& list, const Fonts& fonts);
void addSlideFrames(FrameList& list, const Fonts& fonts);
void addGameChromeFrames(FrameList& list, const Fonts& fonts);
void addBoxFrames(FrameList& list, const Fonts& fonts);
void addTitleFrames(FrameList& list, const Fonts& fonts);
void addPrivacyFrames(FrameList& list, const Fonts& fonts);
