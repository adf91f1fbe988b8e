/*
 * Builds a scene in which one label is the output for everything a driver can do to it: a button
 * press, the back key and a return from the background each overwrite its text. A test therefore
 * reads only the latest event from it, while the press count carries on underneath.
 */
#include "desktop/TestScenes.h"

#include <memory>

#include "app/GameApp.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace {

const char* const kFont = "fonts/TitilliumWeb-Bold.ttf";

qe::Scene* createMenuScene() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size visible = director->getVisibleSize();
    const qe::Vec2 centre = director->getVisibleOrigin() + qe::Vec2(visible.width / 2, visible.height / 2);

    qe::Scene* scene = qe::Scene::create();
    qe::Label* status = qe::Label::createWithTTF("waiting", kFont, 60, qe::TextHAlignment::CENTER);
    // A label or button that cannot be made still leaves a scene to run, without the missing part;
    // null is kept for unknown names.
    if (!status) return scene;
    status->setPosition(centre + qe::Vec2(0, 300));
    scene->addChild(status, 1, "status");

    // The count lives on the heap, shared by every copy of the callback, and the lambda can raise
    // it without being mutable.
    auto presses = std::make_shared<int>(0);
    qe::MenuItemImage* button = qe::MenuItemImage::create(
        "titleBottomButton.png", "titleBottomButtonPressed.png",
        [status, presses](qe::Ref*) { status->setString("pressed " + std::to_string(++*presses)); });
    if (!button) return scene;
    button->setName("testButton");
    qe::Menu* menu = qe::Menu::create(button);
    menu->setPosition(centre);
    scene->addChild(menu, 1, "menu");

    qe::EventDispatcher* events = director->getEventDispatcher();
    qe::EventListenerKeyboard* keys = qe::EventListenerKeyboard::create();
    keys->onKeyReleased = [status](qe::KeyCode key, qe::Event*) {
        if (key == qe::KeyCode::Back) status->setString("back");
    };
    // Both listeners capture the label as a bare pointer and are registered on that same label;
    // they must not outlive it.
    events->addEventListenerWithSceneGraphPriority(keys, status);
    events->addEventListenerWithSceneGraphPriority(
        qe::EventListenerCustom::create(GameApp::kReenterEvent, [status](qe::EventCustom*) { status->setString("reentered"); }),
        status);
    return scene;
}

}  // namespace

qe::Scene* createDriverTestScene(const std::string& name) {
    if (name == "menu") return createMenuScene();
    return nullptr;
}
