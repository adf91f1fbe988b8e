/*
 * Builds the short praise animations out of sprites that start invisible or flat and are driven by
 * actions running side by side. show picks the variant by line count and always lays the banner
 * first, then adds one or two words a layer above it. The helpers word, fadeInOut and popIn supply
 * the shared parts, and each sprite carries a sequence ending in RemoveSelf, so callers need not
 * clean up.
 */
#include "ui/GorvanPraise.h"

#include <cstdlib>

#include "ui/GorvanSprite.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kPopSeconds = 0.75f;
constexpr float kElasticPeriod = 0.3f;

qe::Sprite* word(qe::Node* parent, const char* frame, const qe::Vec2& position, int z) {
    qe::Sprite* sprite = GorvanSprite::frame(frame);
    sprite->setPosition(position);
    // The word starts transparent because the fade action is what brings it into view.
    sprite->setOpacity(0);
    parent->addChild(sprite, z);
    return sprite;
}

// Fade in (easing out) then out (easing in), the way every praise word comes and goes.
qe::FiniteTimeAction* fadeInOut() {
    return qe::Sequence::create({qe::EaseExponentialOut::create(qe::FadeIn::create(kFadeSeconds)),
                                 qe::EaseExponentialIn::create(qe::FadeOut::create(kFadeSeconds))});
}

qe::FiniteTimeAction* popIn(float seconds) {
    return qe::EaseElasticOut::create(qe::ScaleTo::create(seconds, 1.0f), kElasticPeriod);
}

}  // namespace

int GorvanPraise::soundFor(int lines) {
    if (lines >= 5) return 7;
    if (lines >= 3) return 6;
    return -1;
}

qe::Node* GorvanPraise::showBanner(qe::Node* parent, float y, float screenWidth) {
    qe::Sprite* banner = GorvanSprite::frame("OrmoTextBG.png");
    banner->setAnchorPoint({0, 0.5f});
    banner->setPosition(0, y);
    const float width = banner->getContentSize().width;
    // The width is stretched to the screen, so a 320-point picture on a 640-point screen gets
    // scale 2. A picture without width keeps scale 1, which avoids dividing by zero.
    banner->setScale(width > 0 ? screenWidth / width : 1.0f, 0.0f);
    parent->addChild(banner, kBannerZ);
    // The horizontal scale is passed again so that only the height grows. The parts take 0.2, 0.6
    // and 0.2 seconds, one second in all.
    banner->runAction(qe::Sequence::create(
        {qe::ScaleTo::create(0.2f, banner->getScaleX(), 1.0f), qe::DelayTime::create(0.6f),
         qe::FadeOut::create(0.2f), qe::RemoveSelf::create()}));
    return banner;
}

qe::Node* GorvanPraise::showGreat(qe::Node* parent, const qe::Vec2& position,
                                  const std::function<void()>& done) {
    qe::Sprite* great = word(parent, "OrmoTextGreat.png", position, kWordZ);
    great->setScale(0);
    great->runAction(fadeInOut());
    // The pop and the delay add up to 1 second, the length of the fade, so the callback comes when
    // the word is invisible, just before its removal.
    great->runAction(qe::Sequence::create(
        {popIn(kPopSeconds), qe::DelayTime::create(0.25f), qe::CallFunc::create([done] {
             if (done) done();
         }),
         qe::RemoveSelf::create()}));
    return great;
}

void GorvanPraise::show(qe::Node* parent, int lines, const qe::Vec2& boardPosition,
                        float screenWidth, float tileHeight) {
    if (lines < 3) return;
    showBanner(parent, boardPosition.y, screenWidth);

    if (lines == 3) {
        // This takes a number from rand(), so adding or dropping a draw here shifts what later
        // callers get for the same seed.
        const char* frame = std::rand() % 2 ? "OrmoTextNice.png" : "OrmoTextGood.png";
        qe::Sprite* s = word(parent, frame, boardPosition - qe::Vec2(0, tileHeight), kWordZ);
        s->runAction(fadeInOut());
        // The word starts one tile below the board position, passes it after half a second and
        // ends one tile above. It slows towards the middle, where it is also most opaque.
        s->runAction(qe::Sequence::create(
            {qe::EaseExponentialOut::create(qe::MoveBy::create(kFadeSeconds, {0, tileHeight})),
             qe::EaseExponentialIn::create(qe::MoveBy::create(kFadeSeconds, {0, tileHeight})),
             qe::RemoveSelf::create()}));
    } else if (lines == 4) {
        showGreat(parent, boardPosition);
    } else if (lines == 5) {
        qe::Sprite* s = word(parent, "OrmoTextAmazing.png", boardPosition, kWordZ);
        s->setScale(0);
        s->runAction(fadeInOut());
        s->runAction(popIn(kPopSeconds));
        s->runAction(qe::Sequence::create(
            {qe::EaseElasticOut::create(qe::RotateBy::create(kPopSeconds, 1080), kElasticPeriod),
             qe::RemoveSelf::create()}));
    } else {
        // For six or more lines the first copy grows and makes three full turns in half a second,
        // then rests for another half while it fades.
        qe::Sprite* lower = word(parent, "OrmoTextPhenomenal.png", boardPosition, kWordZ);
        lower->setScale(0);
        lower->runAction(fadeInOut());
        lower->runAction(qe::ScaleTo::create(0.5f, 1.0f));
        lower->runAction(qe::Sequence::create({qe::RotateBy::create(0.5f, 1080),
                                               qe::DelayTime::create(0.5f), qe::RemoveSelf::create()}));

        // The second copy stays transparent at its normal size for that first half second, then
        // appears at opacity 100 and swells to double size while fading, like an echo of the word
        // below it.
        qe::Sprite* upper = word(parent, "OrmoTextPhenomenal.png", boardPosition, kWordZ + 1);
        upper->runAction(qe::Sequence::create({qe::DelayTime::create(0.5f), qe::ScaleTo::create(1.0f, 2.0f),
                                               qe::RemoveSelf::create()}));
        upper->runAction(qe::Sequence::create(
            {qe::DelayTime::create(0.5f), qe::CallFuncN::create([](qe::Node* n) { n->setOpacity(100); }),
             qe::FadeTo::create(1.0f, 0)}));
    }
}
