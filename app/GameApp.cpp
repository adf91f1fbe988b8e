/*
 * Takes the game from launch to its first scene and around each stay in the background. Launch is
 * one fixed sequence: view, stored version, random seeds, shared art and key focus are set up
 * before the scene is built, so scene code finds them ready. Leaving and returning act on the same
 * two singletons, the director for frames and the audio engine for sound.
 */
#include "app/GameApp.h"

#include <cstdlib>

#include "app/IOFWConsent.h"
#include "app/KeyFocus.h"
#include "app/ScreenFit.h"
#include "app/VLInterface.h"
#include "data/CollectionDB.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "menu/GorvanTitle.h"

GameApp::~GameApp() { qe::AudioEngine::getInstance().end(); }

void GameApp::initGLContextAttrs() {
    qe::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    qe::GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    const bool firstOpen = VLInterface::isFirstOpen();

    qe::Director* director = qe::Director::getInstance();
    // A view that is already set is kept; one is made here only when the director has none.
    if (!director->getOpenGLView()) director->setOpenGLView(new qe::GLView(kViewName, director->getFrameSize()));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    applyDesignResolution();

    qe::UserDefault& settings = qe::UserDefault::getInstance();
    // A missing key reads as 0, which differs from 2, so a first launch writes the version and
    // later ones skip the write.
    if (settings.getIntegerForKey(kVersionKey, 0) != kContentVersion) settings.setIntegerForKey(kVersionKey, kContentVersion);

    // Every game choice draws from rand(), the shake and the looks from the two engines; all
    // take the launch's seed, so a virtual clock seeds too and only --seed repeats a run.
    const unsigned seed = _options.seed ? *_options.seed : unsigned(qe::Clock::getInstance().now());
    // A given seed of 0 counts as well: the option is tested for being present, not for its value.
    std::srand(seed);
    qe::seedSharedRandomEngine(seed);
    qe::seedLooksRandomEngine(seed);

    // Set ahead of the image loads below, as the default applies to textures made after it.
    qe::Texture2D::setDefaultAlphaPixelFormat(qe::Texture2D::PixelFormat::RGBA8888);
    CollectionDB::sharedDB()->preloadSounds();
    qe::TextureCache::getInstance()->addImage("numbers_0.png");
    qe::SpriteFrameCache* frames = qe::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheet_a.plist", "sheet_a.png");
    frames->addSpriteFramesWithFile("sheet_b.plist", "sheet_b.png");

    // The keys' way over the buttons of every screen; its listeners keep it.
    KeyFocus::install();
    director->runWithScene(createFirstScene(firstOpen));
    return true;
}

qe::Scene* GameApp::createFirstScene(bool firstOpen) {
    // A scene function in the options wins whatever firstOpen says, and still receives it; an
    // empty one falls through to the normal choice.
    if (_options.firstScene) return _options.firstScene(firstOpen);
    return firstOpen ? IOFWConsent::createScene() : GorvanTitle::createScene();
}

void GameApp::applicationDidEnterBackground() {
    qe::Director::getInstance()->stopAnimation();
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    qe::Director* director = qe::Director::getInstance();
    director->startAnimation();
    // Listeners must hear the return before the music is back.
    director->getEventDispatcher()->dispatchCustomEvent(kReenterEvent);
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
}
