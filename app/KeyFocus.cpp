#include "app/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/FocusFrame.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "menu/CollectionScrollMenu.h"

namespace {

// After every screen's own listeners (scene-graph listeners come before positive priorities).
constexpr int kKeyPriority = 1000;
constexpr int kFrameZ = 1 << 20;
// Centres closer than this in height read as one row.
constexpr float kRowSlack = 24;

qe::Director* director() { return qe::Director::getInstance(); }
qe::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

qe::Rect visibleWorld() { return qe::Rect(director()->getVisibleOrigin(), director()->getVisibleSize()); }

// The menu or scroll list that hands touches to an item; null when nothing would.
qe::Node* hostOf(const qe::Node* item) {
    for (const qe::Node* n = item->getParent(); n; n = n->getParent()) {
        if (auto* menu = dynamic_cast<const qe::Menu*>(n)) return menu->isEnabled() ? const_cast<qe::Menu*>(menu) : nullptr;
        if (auto* list = dynamic_cast<const CollectionScrollMenu*>(n))
            return list->isEnabled() ? const_cast<CollectionScrollMenu*>(list) : nullptr;
    }
    return nullptr;
}

qe::ScrollView* scrollViewOf(const qe::Node* item) {
    for (const qe::Node* n = item->getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<const qe::ScrollView*>(n)) return const_cast<qe::ScrollView*>(view);
    return nullptr;
}

qe::Rect viewWorld(const qe::ScrollView* view) {
    const qe::Size size = view->getViewSize();
    const qe::Vec2 low = view->convertToWorldSpace({0, 0});
    const qe::Vec2 high = view->convertToWorldSpace({size.width, size.height});
    return qe::Rect(low, qe::Size(high.x - low.x, high.y - low.y));
}

bool onStage(const qe::Node* node) {
    for (const qe::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == director()->getRunningScene()) return true;
    }
    return false;
}

void collect(qe::Node* node, std::vector<qe::Node*>& out) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<qe::MenuItem*>(node)) {
        if (!hostOf(item)) return;
        const qe::Rect box = item->getWorldBoundingBox();
        // In a scroll list it may be scrolled away; elsewhere it must be on the screen.
        const qe::ScrollView* view = scrollViewOf(item);
        const qe::Rect area = view ? qe::Rect(viewWorld(view).origin.x, -1e6f, viewWorld(view).size.width, 2e6f)
                                   : visibleWorld();
        if (box.size.width > 0 && area.containsPoint({box.getMidX(), box.getMidY()})) out.push_back(item);
        return;
    }
    for (qe::Node* child : node->getChildren()) collect(child, out);
}

// The box the ring goes round: an item as wide or as tall as the screen (a panel that any
// tap closes) is framed just inside the screen's edges that way, where the ring can show.
qe::Rect onScreen(const qe::Rect& box) {
    const float margin = qe::FocusFrame::kGap + 2 * qe::FocusFrame::kRim + qe::FocusFrame::kBand + 2;
    const qe::Rect screen = visibleWorld();
    qe::Rect shown = box;
    if (box.getMinX() <= screen.getMinX() && box.getMaxX() >= screen.getMaxX()) {
        shown.origin.x = screen.getMinX() + margin;
        shown.size.width = screen.size.width - 2 * margin;
    }
    if (box.getMinY() <= screen.getMinY() && box.getMaxY() >= screen.getMaxY()) {
        shown.origin.y = screen.getMinY() + margin;
        shown.size.height = screen.size.height - 2 * margin;
    }
    return shown;
}

qe::Vec2 centreOf(const qe::Node* node) {
    const qe::Rect box = node->getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// Scrolls the item's list so the whole item shows.
void showInView(qe::Node* item) {
    qe::ScrollView* view = scrollViewOf(item);
    if (!view) return;
    const qe::Rect shown = viewWorld(view), box = item->getWorldBoundingBox();
    float shift = 0;
    if (box.getMaxY() > shown.getMaxY()) shift = shown.getMaxY() - box.getMaxY();
    if (box.getMinY() < shown.getMinY()) shift = shown.getMinY() - box.getMinY();
    if (shift == 0) return;
    qe::Vec2 offset = view->getContentOffset();
    const qe::Vec2 low = view->minContainerOffset(), high = view->maxContainerOffset();
    offset.y = std::clamp(offset.y + shift, std::min(low.y, high.y), std::max(low.y, high.y));
    view->setContentOffset(offset, false);
}

}  // namespace

std::shared_ptr<KeyFocus> KeyFocus::install() {
    std::shared_ptr<KeyFocus> focus(new KeyFocus());
    focus->_self = focus;
    qe::EventDispatcher* events = dispatcher();
    events->addEventListenerWithFixedPriority(
        qe::EventListenerKeyboard::createClaiming(
            [focus](qe::KeyCode key, bool pressed, bool shift) { return focus->onKey(key, pressed, shift); }),
        kKeyPriority);
    // Hears every touch first and takes none: a touch not made from a key hides the frame.
    auto* touches = qe::EventListenerTouchOneByOne::create();
    std::weak_ptr<KeyFocus> weak = focus;
    touches->onTouchBegan = [weak](qe::Touch*, qe::Event*) {
        if (auto self = weak.lock(); self && !dispatcher()->isSynthesizing()) self->hideFrame();
        return false;
    };
    events->addEventListenerWithFixedPriority(touches, -kKeyPriority);
    // A screen took the keys back to its board: the ring goes in the same picture.
    events->addEventListenerWithFixedPriority(
        qe::EventListenerCustom::create(qe::EventDispatcher::kFocusRingEvent,
                                        [weak](qe::EventCustom*) {
                                            auto self = weak.lock();
                                            if (self && !dispatcher()->isFocusRingShown()) self->hideFrame();
                                        }),
        kKeyPriority);
    return focus;
}

KeyFocus::~KeyFocus() {
    qe::safeRelease(_focused);
    if (_frame) {
        _frame->removeFromParent();
        _frame->release();
    }
}

std::vector<qe::Node*> KeyFocus::focusables() {
    std::vector<qe::Node*> out;
    if (qe::Scene* scene = director()->getRunningScene()) collect(scene, out);
    // Reading order: rows from the top, each from the left. A scroll list's items read where
    // the list shows them: one scrolled away counts at the list's near edge, in list order,
    // so the list is read through before what lies beyond it.
    auto readingY = [](const qe::Node* node) {
        const float y = centreOf(node).y;
        const qe::ScrollView* view = scrollViewOf(node);
        if (!view) return y;
        const qe::Rect shown = viewWorld(view);
        return std::clamp(y, shown.getMinY() + 1, std::max(shown.getMinY() + 1, shown.getMaxY() - 1));
    };
    std::stable_sort(out.begin(), out.end(), [&](const qe::Node* a, const qe::Node* b) {
        const qe::Vec2 ca = centreOf(a), cb = centreOf(b);
        const float ya = readingY(a), yb = readingY(b);
        if (std::abs(ya - yb) > kRowSlack) return ya > yb;
        if (scrollViewOf(a) && scrollViewOf(a) == scrollViewOf(b) && std::abs(ca.y - cb.y) > kRowSlack)
            return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

bool KeyFocus::onKey(qe::KeyCode key, bool pressed, bool shift) {
    _claiming = true;
    const bool used = handle(key, pressed, shift);
    _claiming = false;
    return used;
}

bool KeyFocus::handle(qe::KeyCode key, bool pressed, bool shift) {
    switch (key) {
        case qe::KeyCode::Tab:
        case qe::KeyCode::Up:
        case qe::KeyCode::Down:
        case qe::KeyCode::Left:
        case qe::KeyCode::Right:
            if (pressed) move(key, shift);
            return true;
        case qe::KeyCode::Enter:
        case qe::KeyCode::Space:
            if (pressed)
                pressDown();
            else
                pressUp();
            return true;
        default: return false;
    }
}

void KeyFocus::focus(qe::Node* node) {
    if (node != _focused) {
        if (node) node->retain();
        qe::safeRelease(_focused);
        _focused = node;
    }
    if (_focused) showInView(_focused);
    refresh();
}

void KeyFocus::move(qe::KeyCode key, bool shift) {
    const std::vector<qe::Node*> all = focusables();
    if (all.empty()) {
        focus(nullptr);
        return;
    }
    const auto at = std::find(all.begin(), all.end(), _focused);
    // The first key shows where the focus is before it moves it.
    const bool shown = _frame && _frame->isVisible() && _frame->getParent() && dispatcher()->isFocusRingShown();
    if (at == all.end() || !shown) {
        focus(at == all.end() ? all.front() : *at);
        return;
    }
    if (key == qe::KeyCode::Tab) {
        const long n = long(all.size()), i = at - all.begin();
        focus(all[size_t(((i + (shift ? -1 : 1)) % n + n) % n)]);
        return;
    }
    // The nearest item that way; a step across counts double, so a row or a column wins.
    const qe::Vec2 from = centreOf(*at);
    qe::Node* best = nullptr;
    float bestScore = 0;
    for (qe::Node* node : all) {
        if (node == *at) continue;
        const qe::Vec2 d = centreOf(node) - from;
        float along = 0, across = 0;
        switch (key) {
            case qe::KeyCode::Up: along = d.y, across = d.x; break;
            case qe::KeyCode::Down: along = -d.y, across = d.x; break;
            case qe::KeyCode::Right: along = d.x, across = d.y; break;
            default: along = -d.x, across = d.y; break;
        }
        if (along <= 1) continue;
        const float score = along + 2 * std::abs(across);
        if (!best || score < bestScore) {
            best = node;
            bestScore = score;
        }
    }
    if (best) focus(best);
    else refresh();
}

void KeyFocus::pressDown() {
    if (_pressing) pressUp();
    const std::vector<qe::Node*> all = focusables();
    if (std::find(all.begin(), all.end(), _focused) == all.end() || !_frame || !_frame->isVisible() ||
        !dispatcher()->isFocusRingShown()) {
        // Nothing shown yet: this key only shows the focus.
        move(qe::KeyCode::Tab, false);
        return;
    }
    showInView(_focused);
    _pressPoint = centreOf(_focused);
    qe::SynthesizedInput made(dispatcher());
    if (dispatcher()->isTouchActive()) return;
    dispatcher()->touchBegan(_pressPoint);
    _pressing = dispatcher()->isTouchActive();
}

void KeyFocus::pressUp() {
    if (!_pressing) return;
    _pressing = false;
    // A finger or the mouse came down meanwhile and cancelled the press: the touch is theirs.
    if (!dispatcher()->isTouchFromKeys()) return;
    qe::SynthesizedInput made(dispatcher());
    dispatcher()->touchEnded(_pressPoint);
    refresh();
}

void KeyFocus::hideFrame() {
    director()->getScheduler()->unscheduleAfterFrame(this);
    if (!_frame) return;
    const bool shown = _frame->isVisible();
    _frame->setVisible(false);
    if (shown) dispatcher()->setFocusRingShown(false);
}

void KeyFocus::refresh() {
    qe::Scene* scene = director()->getRunningScene();
    // A screen took the keys back to its board.
    const bool given = _frame && _frame->isVisible() && !dispatcher()->isFocusRingShown() && !_claiming;
    if (given || !dispatcher()->areKeysInUse() || !scene || !_focused || !onStage(_focused)) {
        hideFrame();
        return;
    }
    if (!_frame) {
        _frame = qe::FocusFrame::create();
        _frame->retain();
    }
    if (_frame->getParent() != scene) {
        _frame->removeFromParent();
        scene->addChild(_frame, kFrameZ);
    }
    _frame->frame(onScreen(_focused->getWorldBoundingBox()));
    _frame->setVisible(true);
    dispatcher()->setFocusRingShown(true);
    // Kept on its item through the frames that move it (a scrolling list, a sliding menu);
    // a still screen runs none and the window sleeps.
    qe::Scheduler* scheduler = director()->getScheduler();
    if (!scheduler->isScheduledAfterFrame(this)) {
        std::weak_ptr<KeyFocus> weak = _self;
        scheduler->scheduleAfterFrame(
            [weak](float) {
                if (auto self = weak.lock()) self->refresh();
            },
            this);
    }
}
