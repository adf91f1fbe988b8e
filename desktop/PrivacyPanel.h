#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace qe {
class EventListenerKeyboard;
class ScrollView;
}  // namespace qe

// The privacy notice read inside the game, for a desktop with nothing to open a text file
// with: the file's text over the running scene in a box that scrolls (finger or wheel).
// While it is up nothing under it hears a touch or the back key; "Close" or the back key
// removes it and the scene goes on where it was.
class PrivacyPanel : public qe::Layer {
public:
    static constexpr int kTag = 90418;
    static constexpr int kZOrder = 10000;
    static constexpr const char* kHeading = "Privacy notice";
    static constexpr const char* kCloseText = "Close";

    // Over the running scene; an open panel is replaced. Null when there is no scene or the
    // file cannot be read.
    static PrivacyPanel* show(const std::string& file);
    // The one on the running scene, or null.
    static PrivacyPanel* current();

    bool initWithText(const std::string& text);
    const char* getTypeName() const override { return "PrivacyPanel"; }
    qe::ScrollView* getScrollView() const { return _scroll; }
    qe::Node* getCloseButton() const { return _close; }
    void close();

    // The text as lines no wider than `width` by `measure`: blank lines part paragraphs,
    // a line starting "- " starts an item, and the other lines of a paragraph or item run on
    // into it. An item's later lines are indented by `indent` spaces; a word wider than the
    // width stands on a line of its own.
    static std::vector<std::string> wrap(const std::string& text, float width,
                                         const std::function<float(const std::string&)>& measure,
                                         const std::string& indent = "  ");

private:
    qe::ScrollView* _scroll = nullptr;
    qe::Node* _close = nullptr;
};
