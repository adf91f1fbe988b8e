#pragma once

#include <string>

#include "LaunchFixture.h"
#include "engine/scene/MenuItemSprite.h"

// The game launched on a later start, so that the title is the first scene. Taps go to the
// centre of a node, in world points.
class TitleSceneFixture : public LaunchFixture {
protected:
    void start() {
        launch([] { return GorvanTitle::createScene(); });
        backend.frames(1);
        title = GorvanTitle::getInstance();
        ASSERT_NE(title, nullptr);
    }
    // The next process on the same profile.
    void restart() {
        endRun();
        start();
    }

    static qe::Vec2 centreOf(const qe::Node* node) { return worldCentre(node); }
    void tap(const qe::Node* node) { tapAt(centreOf(node)); }
    void tapAt(const qe::Vec2& at) {
        backend.tap(at);
        backend.frames(1);
    }
    void backKey() { press(qe::KeyCode::Back); }
    // The text of the label tagged `tag` under `node`.
    static std::string labelText(const qe::Node* node, int tag) {
        auto* label = node ? dynamic_cast<const qe::Label*>(node->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    static bool hasLabel(qe::Node* root, const std::string& text) { return findLabel(root, text) != nullptr; }
    // Gives a Blocks mode exactly `stars` stars through its best score.
    static void giveStars(int kind, int type, int stars) {
        if (stars <= 0) return;
        CollectionDB::sharedDB()->setOrmoHighscore(kind, type, CollectionDB::ormoStarSteps(kind, type)[stars - 1]);
    }

    GorvanTitle* title = nullptr;
};
