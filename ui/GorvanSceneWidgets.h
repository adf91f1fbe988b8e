#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Label.h"

namespace qe {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace qe

// The building blocks of the Blocks screen's chrome and boxes: labels in the game's fonts,
// the round top-bar buttons, boxes made of two mirrored caps around a stretched middle, and
// box buttons whose face floats over a faint black copy of itself.
class GorvanSceneWidgets {
public:
    static constexpr const char* kRegularFont = "fonts/TitilliumWeb-Regular.ttf";
    static constexpr const char* kBoldFont = "fonts/TitilliumWeb-Bold.ttf";
    static constexpr const char* kNumbersFont = "numbers.fnt";

    static qe::Label* text(const std::string& text, const char* font, float size, const qe::Color3B& colour,
                           qe::TextHAlignment alignment = qe::TextHAlignment::LEFT);

    // faces / icons: [0] on the normal image, [1] on the selected one.
    struct BarButton {
        qe::MenuItemSprite* item = nullptr;
        qe::Sprite* faces[2] = {};
        qe::Sprite* icons[2] = {};
    };
    static BarButton barButton(const std::string& icon, std::function<void()> onPress);

    // Anchored at its centre; as high as the cap picture.
    static qe::Node* stretchedBox(const std::string& cap, const std::string& middle, float width);

    // The face `lift` points above a black copy at opacity `shadowOpacity`; pressed, the face alone.
    static qe::MenuItemSprite* faceButton(const std::string& frame, const qe::Color3B& face, float lift,
                                          uint8_t shadowOpacity, const std::string& caption,
                                          const qe::Color3B& captionColour, std::function<void()> onPress);

    // Scales a node down (never up) so that it is at most `width` wide: long box text shrinks
    // rather than running past its box.
    static void fitWidth(qe::Node* node, float width);

    // Lays labels out left to right with `gap` points between them, the row centred on x.
    static void row(const std::vector<qe::Node*>& items, float gap, float centreX, float y);
};
