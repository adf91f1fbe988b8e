/*
 * Takes the game's shared state apart in two stages, the second of which begins with the first.
 */
#include "app/RunTeardown.h"

#include "app/NativeEntry.h"
#include "app/VLInterface.h"
#include "data/CollectionDB.h"
#include "engine/core/Ref.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "menu/GorvanTitle.h"

void endGameRun() {
    quirnelNativeExit();
    GorvanTitle::purgeInstance();
    qe::Director::reset();
    CollectionDB::purgeSharedDB();
    qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    qe::TextureCache::getInstance()->removeAllTextures();
    qe::BMFontConfiguration::purgeCache();
    // Drained last, so that objects the steps above left in the pool are released too.
    qe::AutoreleasePool::getInstance().drain();
}

void endGameProcess() {
    // Runs first, while the host channel, audio and settings are still there for whatever is being
    // destroyed.
    endGameRun();
    VLInterface::setHostChannel(nullptr);
    qe::AudioEngine::setInstance(nullptr);
    qe::UserDefault::getInstance().close();
}
