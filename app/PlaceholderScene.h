#pragma once

#include "engine/scene/Scene.h"

// The first screen until the consent screen and the title exist: the title's striped
// background and bottom bar, a few cells from the sheets, the game's two fonts, and one
// row of mode icons per board kind that starts that Blocks mode.
class PlaceholderScene : public qe::Layer {
public:
    static qe::Scene* createScene();
    static PlaceholderScene* create();
    bool init() override;
    const char* getTypeName() const override { return "PlaceholderScene"; }

private:
    void addModeChooser(const qe::Vec2& origin, const qe::Size& visible);
};
