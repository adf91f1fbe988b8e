#include "menu/GorvanTitle.h"

namespace {
GorvanTitle*& instanceSlot() {
    static GorvanTitle* instance = nullptr;
    return instance;
}
}  // namespace

GorvanTitle* GorvanTitle::getInstance() {
    GorvanTitle*& instance = instanceSlot();
    if (!instance) {
        instance = create();
        if (instance) instance->retain();
    }
    return instance;
}

void GorvanTitle::purgeInstance() {
    GorvanTitle*& instance = instanceSlot();
    if (!instance) return;
    instance->removeFromParent();
    instance->release();
    instance = nullptr;
}

qe::Scene* GorvanTitle::createScene() {
    qe::Scene* scene = qe::Scene::create();
    GorvanTitle* title = getInstance();
    if (scene && title) {
        title->removeFromParent();
        scene->addChild(title);
    }
    return scene;
}

GorvanTitle* GorvanTitle::create() {
    auto* title = new GorvanTitle();
    if (title->init()) {
        title->autorelease();
        return title;
    }
    delete title;
    return nullptr;
}

GorvanTitle::~GorvanTitle() = default;

bool GorvanTitle::init() { return qe::Layer::init(); }

void GorvanTitle::onEnter() { qe::Layer::onEnter(); }

void GorvanTitle::onExit() { qe::Layer::onExit(); }
