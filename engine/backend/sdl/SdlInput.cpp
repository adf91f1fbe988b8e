/*
 * Turns SDL mouse, touch, wheel and key events into the engine's single-pointer touches, scrolls
 * and key dispatches. Positions are first scaled to frame pixels, then converted to world
 * coordinates by the Director. One shared state, _source, records whether the mouse or a finger
 * owns the current drag; a press claims it, and the matching release or a cancel frees it. Moves
 * and releases from a pointer that doesn't own the drag never reach the dispatcher.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ScrollView.h"

namespace qe {
namespace {

// Points the wheel scrolls per notch.
constexpr float kWheelPoints = 60.0f;

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

// The keys the game plays with besides the back key; Other for the rest.
KeyCode playKey(SDL_Keycode key) {
    // SDL's digit keycodes are consecutive, so the offset picks the digit: SDLK_7 - SDLK_0 is 7,
    // giving Digit0 + 7. The KeyCode digits must stay consecutive too.
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Digit0) + (key - SDLK_0));
    // SDL orders the keypad 1 to 9 and then 0, so this range starts from Digit1 and keypad 0 needs
    // its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KeyCode(int(KeyCode::Digit1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_KP_0: return KeyCode::Digit0;
        default: return KeyCode::Other;
    }
}

// Held down, these keep stepping as the system repeats them.
bool repeats(KeyCode key) {
    return key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right ||
           key == KeyCode::Tab;
}

}  // namespace

SdlInput::SdlInput() {
    _scroll = [](const Vec2& world, float delta) { ScrollView::scrollAt(world, delta); };
}

// A zero or negative ratio falls back to 1 on its own axis, so positions never collapse to zero or
// mirror.
void SdlInput::setPixelRatio(float x, float y) {
    _ratioX = x > 0 ? x : 1;
    _ratioY = y > 0 ? y : 1;
}

// Mouse positions arrive in window units: with a ratio of 2, a click at (100, 50) becomes (200,
// 100) in frame pixels before the world conversion.
Vec2 SdlInput::windowToWorld(float x, float y) const {
    return Director::getInstance()->convertWindowToWorld(Vec2(x * _ratioX, y * _ratioY));
}

// SDL gives finger positions as fractions of the window, so they scale by the frame size and not
// by the pixel ratio: (0.5, 0.25) in a 1080 × 1920 frame is (540, 480).
Vec2 SdlInput::normalisedToWorld(float x, float y) const {
    const Size frame = Director::getInstance()->getFrameSize();
    return Director::getInstance()->convertWindowToWorld(Vec2(x * frame.width, y * frame.height));
}

// True means the event is used up, even when it was deliberately ignored; false leaves it for the
// caller to interpret.
bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send copies as mouse events; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            // A right click while dragging puts back what the left button holds.
            if (event.button.button == SDL_BUTTON_RIGHT && _source == Source::Mouse) {
                // This frees _source, so the left button's later release fails the owner check
                // below and ends no touch.
                cancelTouch();
                return true;
            }
            if (event.button.button != SDL_BUTTON_LEFT || _source != Source::None) return true;
            _source = Source::Mouse;
            dispatcher()->touchBegan(windowToWorld(float(event.button.x), float(event.button.y)), PointerKind::Mouse);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Kept up to date even without a drag, because the wheel case scrolls at this
            // position. It stays in window units and is converted at each use.
            _pointer = Vec2(float(event.motion.x), float(event.motion.y));
            if (_source == Source::Mouse) dispatcher()->touchMoved(windowToWorld(_pointer.x, _pointer.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            if (event.button.button != SDL_BUTTON_LEFT || _source != Source::Mouse) return true;
            _source = Source::None;
            dispatcher()->touchEnded(windowToWorld(float(event.button.x), float(event.button.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports reversed values, so negating them gives both modes the same
            // sign. preciseY can be fractional: 0.5 notches scroll 30 points.
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                   : event.wheel.preciseY;
            if (_scroll && notches != 0) _scroll(windowToWorld(_pointer.x, _pointer.y), notches * kWheelPoints);
            return true;
        }
        case SDL_FINGERDOWN:
            // SDL_MOUSE_TOUCHID marks touches SDL made from the mouse, which the mouse cases
            // already handle. A second finger is dropped while any drag is running.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || _source != Source::None) return true;
            _source = Source::Finger;
            _fingerId = event.tfinger.fingerId;
            dispatcher()->touchBegan(normalisedToWorld(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (_source == Source::Finger && event.tfinger.fingerId == _fingerId)
                dispatcher()->touchMoved(normalisedToWorld(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            // The finger id is compared so that lifting an ignored second finger doesn't end the
            // first one's drag.
            if (_source != Source::Finger || event.tfinger.fingerId != _fingerId) return true;
            _source = Source::None;
            dispatcher()->touchEnded(normalisedToWorld(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!isBackKey(event.key.keysym.sym)) {
                const KeyCode key = playKey(event.key.keysym.sym);
                // Ctrl, Alt and the system key make window commands (Alt+Return), not moves.
                if (key == KeyCode::Other || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return false;
                // Enter, Space and digits act once per press; their repeats are swallowed here,
                // while arrows and Tab go on to the dispatcher.
                if (event.type == SDL_KEYDOWN && event.key.repeat && !repeats(key)) return true;
                dispatcher()->dispatchKey(key, event.type == SDL_KEYDOWN, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                return true;
            }
            // Holding a back key sends one Back press. It also keeps a held Escape that has just
            // cancelled a drag from turning into Back on its next repeat.
            if (event.type == SDL_KEYDOWN && event.key.repeat) return true;
            // Escape during a drag only puts the piece back; its release is no back key either.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.type == SDL_KEYDOWN && _source != Source::None) {
                cancelTouch();
                // Remembered until the key comes up, since by then _source is None and no longer
                // shows that this press cancelled a drag.
                _escapeCancelled = true;
                return true;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE && event.type == SDL_KEYUP && _escapeCancelled) {
                _escapeCancelled = false;
                return true;
            }
            dispatcher()->dispatchKey(KeyCode::Back, event.type == SDL_KEYDOWN);
            return true;
        default:
            return false;
    }
}

// Does nothing without a drag, so it can be called at any time. Clearing _source makes handle()
// ignore the remaining moves and the release of the cancelled pointer, so touchEnded doesn't
// follow touchCancelled.
void SdlInput::cancelTouch() {
    if (_source == Source::None) return;
    _source = Source::None;
    dispatcher()->touchCancelled();
}

}  // namespace qe
