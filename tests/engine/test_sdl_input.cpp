/*
 * Drives SdlInput with hand-built SDL events and compares what reaches the engine's listeners as
 * short text lines. SetUp builds a running scene with one touch and one keyboard listener, which
 * append to a shared list of strings. A test feeds events to the fixture's single SdlInput in
 * order, because the held finger or button and the pointer position carry over from one call to
 * the next. SDL positions start at the top left and world points at the bottom left, so pixel (0,
 * 400) is world (0, 0) here. Tests that loop over cases clear the list between them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyNames.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

namespace qe {
namespace {

// Records what the dispatcher delivers, as "began 10,20" and "key back down" lines.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is a singleton, so it is reset before and after a test to keep scenes,
        // listeners and sizes from leaking into the next one.
        Director::reset();
        Director* director = Director::getInstance();
        // 200 × 400 pixels show the 100 × 200 design at scale 2.
        director->setFrameSize(200, 400);
        director->setDesignResolutionSize(100, 200, ResolutionPolicy::FIXED_WIDTH);
        director->runWithScene(Scene::create());
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            log("began", t);
            // The kind is recorded at the start of a touch only, so a whole drag adds one entry
            // however many moves it has.
            kinds.push_back(t->getPointerKind());
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { log("moved", t); };
        touch->onTouchEnded = [this](Touch* t, Event*) { log("ended", t); };
        touch->onTouchCancelled = [this](Touch*, Event*) { events.push_back("cancelled"); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event* e) { logKey(k, e, "down"); };
        keys->onKeyReleased = [this](KeyCode k, Event* e) { logKey(k, e, "up"); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override { Director::reset(); }

    // The cast to EventKeyboard is unchecked, so only the keyboard listener's callbacks may call
    // this. The shift state goes into the name, which is how a test sees "Shift+Tab down".
    void logKey(KeyCode k, Event* e, const char* phase) {
        events.push_back(keyName(k, static_cast<EventKeyboard*>(e)->isShift()) + " " + phase);
    }
    // The casts cut fractions off instead of rounding, so a point at 9.9 is logged as 9. The tests
    // therefore choose positions that land on whole world points.
    void log(const char* what, Touch* t) {
        events.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                         std::to_string(int(t->getLocation().y)));
    }

    // Positions are in window units from the top left. They equal pixels unless a test sets
    // another pixel ratio.
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The event's button mask stays zero, so whether a move counts as a drag has to come from the
    // press that was handled earlier.
    static SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // All fingers share one touch device and are told apart by their finger id alone. The position
    // is a fraction from 0 to 1 of the window's size, with y growing downwards.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Just the key code and the repeat flag are filled in. A test that needs Shift or Alt sets the
    // modifier itself afterwards.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    SdlInput input;
    std::vector<std::string> events;
    std::vector<PointerKind> kinds;
};

// HiDPI: the window is half the drawable size, so window units are doubled into pixels,
// then pixels (top-left) become world points (bottom-left) at scale 2.
TEST_F(SdlInputTest, LeftButtonIsTheFingerInWorldPoints) {
    // With this ratio window (10, 190) is pixel (20, 380), and that is world (20 / 2, (400 - 380)
    // / 2) = (10, 10).
    input.setPixelRatio(2, 2);
    for (const SDL_Event& e : {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 190), motion(20, 180),
                               button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 170), motion(40, 160)})
        input.handle(e);
    // The fourth event, a move after the release, must leave no line.
    EXPECT_EQ(events, (std::vector<std::string>{"began 10,10", "moved 20,20", "ended 30,30"}));
    EXPECT_EQ(kinds, std::vector<PointerKind>{PointerKind::Mouse}) << "a mouse touch is held without the lift";
}

// While one finger is down, other buttons and touch fingers do nothing.
TEST_F(SdlInputTest, SecondFingerOrButtonIsIgnoredWhileOneIsDown) {
    for (const SDL_Event& e : {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 400),
                               button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 100),
                               finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
                               button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 100, 100),
                               button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 400),
                               button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100)})
        input.handle(e);
    // The right press comes when nothing is held any more, and it must still start no touch and
    // leave no finger down.
    EXPECT_EQ(events, (std::vector<std::string>{"began 0,0", "ended 0,0"}));
    EXPECT_FALSE(input.isFingerDown());
}

// Finger positions are fractions of the window; a second finger waits its turn.
TEST_F(SdlInputTest, TouchScreenFingerUsesNormalisedPositions) {
    // Finger 3 owns the touch until it lifts, so the press, move and even the release of finger 4
    // are dropped. Its move to (0.25, 0.75) is pixel (50, 300), which is world (25, 50).
    for (const SDL_Event& e : {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f),
                               finger(SDL_FINGERMOTION, 4, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 3, 0.25f, 0.75f),
                               finger(SDL_FINGERUP, 4, 0.2f, 0.2f), finger(SDL_FINGERUP, 3, 1.0f, 0.0f)})
        input.handle(e);
    EXPECT_EQ(events, (std::vector<std::string>{"began 50,100", "moved 25,50", "ended 100,200"}));
    EXPECT_EQ(kinds, std::vector<PointerKind>{PointerKind::Finger});
}

// A right click or Escape during a drag cancels it (the piece goes back) and is nothing
// more: the button's release, the left button's and Escape's release do nothing after it.
TEST_F(SdlInputTest, RightClickOrEscapeDuringADragCancelsIt) {
    // The drags start at the window's lower left corner, given as pixel (0, 400) for the mouse and
    // as fraction (0, 1) for the finger, so they all log "began 0,0".
    const std::vector<std::vector<SDL_Event>> drags = {
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 400), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 400),
         button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 400), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 400)},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 400), key(SDL_KEYDOWN, SDLK_ESCAPE),
         key(SDL_KEYUP, SDLK_ESCAPE), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 400)},
        {finger(SDL_FINGERDOWN, 3, 0, 1), key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE),
         finger(SDL_FINGERUP, 3, 0, 1)},
    };
    // The same SdlInput runs through all the drags, so a drag that left something held or still
    // ignored would spoil the next one.
    for (size_t i = 0; i < drags.size(); ++i) {
        events.clear();
        // Events that are swallowed after the cancel still count as handled, so the return value
        // is true for the late releases too.
        for (const SDL_Event& e : drags[i]) EXPECT_TRUE(input.handle(e));
        EXPECT_EQ(events, (std::vector<std::string>{"began 0,0", "cancelled"})) << "drag " << i;
        EXPECT_FALSE(input.isFingerDown());
    }
    // With nothing held, Escape is the back key again.
    events.clear();
    // The release of Escape was swallowed during the drags, and this pair shows that the
    // swallowing ends with that one release.
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(events, (std::vector<std::string>{"back down", "back up"}));
}

TEST_F(SdlInputTest, BackKeysPressAndRelease) {
    // Three different keys arrive under the single name "back". A repeat reports true although no
    // listener hears it, while an unmapped key such as A reports false and stays silent.
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        events.clear();
        EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, sym)));
        EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, sym, 1)));  // auto-repeat is not a new press
        EXPECT_TRUE(input.handle(key(SDL_KEYUP, sym)));
        EXPECT_EQ(events, (std::vector<std::string>{"back down", "back up"})) << SDL_GetKeyName(sym);
    }
    events.clear();
    EXPECT_FALSE(input.handle(key(SDL_KEYDOWN, SDLK_a)));
    EXPECT_TRUE(events.empty());
}

// The keys that play the game carry SDL's own names through to listeners and scripts.
TEST_F(SdlInputTest, PlayKeysArriveUnderSdlNames) {
    // The expected text is built from SDL_GetKeyName, so the engine's names must match SDL's
    // exactly. The lookup by name has to know them as well, since a script gives a key as text.
    for (SDL_Keycode sym : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_SPACE, SDLK_TAB, SDLK_0,
                            SDLK_1, SDLK_3, SDLK_9}) {
        events.clear();
        EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, sym)));
        EXPECT_TRUE(input.handle(key(SDL_KEYUP, sym)));
        const std::string name = SDL_GetKeyName(sym);
        EXPECT_EQ(events, (std::vector<std::string>{name + " down", name + " up"})) << name;
        ASSERT_TRUE(keyFromName(name));
    }
    // One key event and the lines it should cause; an empty list means that listeners must hear
    // nothing.
    struct Case {
        SDL_Event down;
        std::vector<std::string> heard;
    };
    SDL_Event shiftTab = key(SDL_KEYDOWN, SDLK_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    SDL_Event altReturn = key(SDL_KEYUP, SDLK_RETURN);
    altReturn.key.keysym.mod = KMOD_LALT;
    // Keypad keys are folded into the main ones, and a repeat is passed on or dropped depending on
    // the key.
    const Case cases[] = {
        {shiftTab, {"Shift+Tab down"}},
        {key(SDL_KEYDOWN, SDLK_KP_ENTER), {"Return down"}},
        {key(SDL_KEYDOWN, SDLK_KP_2), {"2 down"}},
        {key(SDL_KEYDOWN, SDLK_RIGHT, 1), {"Right down"}},  // a held arrow keeps stepping
        {key(SDL_KEYDOWN, SDLK_RETURN, 1), {}},            // a held Return drops once
        {key(SDL_KEYDOWN, SDLK_2, 1), {}},
        {altReturn, {}},  // the window's fullscreen key
    };
    for (const Case& c : cases) {
        events.clear();
        input.handle(c.down);
        EXPECT_EQ(events, c.heard) << SDL_GetKeyName(c.down.key.keysym.sym);
    }
}

TEST_F(SdlInputTest, CancelEndsAFingerThatIsDown) {
    // A cancel with nothing held must be silent, so the list below has a single "cancelled". The
    // release after the second cancel is silent too, because the touch is already over.
    input.cancelTouch();
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 400));
    input.cancelTouch();
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"began 0,0", "cancelled"}));
}

TEST_F(SdlInputTest, WheelScrollsAtThePointer) {
    Vec2 at;
    float delta = 0;
    // The hook captures locals by reference, so the wheel event has to be handled while they are
    // still alive, inside this test body.
    input.setScrollHook([&](const Vec2& world, float d) {
        at = world;
        delta = d;
    });
    // The wheel event below carries no position, so the hook's point must come from this move:
    // pixel (100, 200) is world (50, 100).
    input.handle(motion(100, 200));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The precise and the whole-notch field are both set, so the sign of the result does not
    // depend on which of them is read.
    wheel.wheel.preciseY = -1;
    wheel.wheel.y = -1;
    input.handle(wheel);
    EXPECT_FLOAT_EQ(at.x, 50);
    EXPECT_FLOAT_EQ(at.y, 100);
    EXPECT_LT(delta, 0);
    EXPECT_TRUE(events.empty()) << "moving without a button is no touch";
}

// Without a hook of its own the wheel scrolls the real scroll view under the pointer: one
// notch down shows content further down; the pointer elsewhere scrolls nothing.
TEST_F(SdlInputTest, WheelReachesTheScrollViewUnderThePointer) {
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(100, 400));
    Director::getInstance()->getRunningScene()->addChild(view);
    // The view starts at its minimum offset, which leaves room for the offset to grow when the
    // wheel turns down. Starting at the other end could hide a working scroll.
    view->setContentOffset(view->minContainerOffset());
    const float top = view->getContentOffset().y;

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1;
    wheel.wheel.y = -1;
    input.handle(motion(100, 100));  // world (50, 150): above the view
    input.handle(wheel);
    // The first wheel event must change nothing, so the rise checked at the end is due to the
    // second one alone.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top);
    input.handle(motion(100, 300));  // world (50, 50): inside
    input.handle(wheel);
    EXPECT_GT(view->getContentOffset().y, top);
}

}  // namespace
}  // namespace qe
