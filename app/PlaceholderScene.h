#pragma once

#include "engine/scene/Scene.h"

// The first screen until the consent screen and the title exist: the title's striped
// background and bottom bar, a few cells from the sheets and the game's two fonts, so a
// start shows that the view, the sheets and the fonts all work.
class PlaceholderScene : public qe::Layer {
public:
    static qe::Scene* createScene();
    static PlaceholderScene* create();
    bool init() override;
    const char* getTypeName() const override { return "PlaceholderScene"; }
};
