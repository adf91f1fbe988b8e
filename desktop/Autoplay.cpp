/*
 * Plays whole games through the real interface by sending touches and running frames, and writes
 * one JSON line for each finished game. run() takes the modes in turn; playOne() brings the title
 * to its main menu, reseeds, starts the mode, plays until the level-end box rests, then leaves
 * through that box. The strategy chooses the moves, while this code does the touching and the
 * waiting. Steps report failure by returning false through fail(), which ends the run with the
 * reason in _fault.
 */
#include "desktop/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "blocks/GorvanScene.h"
#include "desktop/BlocksBot.h"
#include "desktop/Driver.h"
#include "desktop/MakeTenBot.h"
#include "desktop/NodeQuery.h"
#include "desktop/NodeReader.h"
#include "desktop/SlideBot.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "host/JsonText.h"
#include "menu/CollectionScrollMenu.h"
#include "menu/GorvanTitle.h"
#include "slide/DragDragScene.h"

namespace {

// Patience: a menu settles within seconds; a game that makes no move for two minutes is
// stuck. The bot's best 8x8 games run for hours of game time; one that runs for days is too.
constexpr double kMenuSeconds = 20;
// The failure texts in playUntilLevelEnd name this limit and the next in words, two minutes and
// three days, so they have to change together.
constexpr double kIdleSeconds = 120;
constexpr double kGameSeconds = 72 * 3600;
// A finger slides a piece to its place in a third of a second.
constexpr float kSlideSeconds = 0.3f;

// Rounds to the nearest whole frame; the cast alone would cut the fraction off.
constexpr int framesFor(double s) { return int(s / Driver::kFrameSeconds + 0.5); }

qe::Director* director() { return qe::Director::getInstance(); }
qe::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

// Judges by the middle of the node's box, since that is the point tapNode touches. A node partly
// cut off by the edge can still pass.
bool onScreen(const qe::Node* node) {
    const qe::Vec2 origin = director()->getVisibleOrigin();
    const qe::Size size = director()->getVisibleSize();
    const qe::Rect box = node->getWorldBoundingBox();
    return qe::Rect(origin, size).containsPoint({box.getMidX(), box.getMidY()});
}

// The first node below root with that name, depth first.
qe::Node* findNamed(qe::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (qe::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (qe::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

const char* const kBlocksKinds = "oht";

}  // namespace

// The inverse of parse for a single mode: kind 'h' with type 2 gives "h2". The type has to be one
// digit.
std::string AutoplayMode::name() const {
    if (kind == kMakeTen) return "m10";
    if (kind == kBlockSlide) return "slide";
    return std::string(1, kind) + char('0' + type);
}

// Accepts "all", "m10", "slide", or a kind letter with a digit from 0 to 3. On any other text it
// returns false and leaves `out` empty.
bool AutoplayMode::parse(const std::string& text, std::vector<AutoplayMode>& out) {
    out.clear();
    if (text == "all") {
        // Three kinds of four types, then the two other games: 14 modes in this order.
        for (int k = 0; k < 3; ++k)
            for (int t = 0; t < 4; ++t) out.push_back({kBlocksKinds[k], t});
        out.push_back({kMakeTen, 0});
        out.push_back({kBlockSlide, 0});
        return true;
    }
    if (text == "m10" || text == "slide") {
        out.push_back({text == "m10" ? kMakeTen : kBlockSlide, 0});
        return true;
    }
    if (text.size() == 2 && (text[0] == 'o' || text[0] == 'h' || text[0] == 't') && text[1] >= '0' && text[1] <= '3') {
        out.push_back({text[0], text[1] - '0'});
        return true;
    }
    return false;
}

// What one game gathers between its start and its JSON line.
struct Autoplay::Game {
    std::unique_ptr<BotStrategy> strategy;
    double startedAt = 0;
    int moves = 0;
    // Counted only for moves made outside the tutorial, unlike `moves`, which counts them all.
    int clears = 0;
    // Stays true once a single move was made in the tutorial.
    bool tutorial = false;
    bool locked = false;
    int score = 0;
};

Autoplay::Autoplay(DriverTarget& target, std::ostream& out, Options options)
    : _target(target), _out(out), _options(std::move(options)) {}

Autoplay::~Autoplay() = default;

// Keeps the first reason, so a later failure on the way out cannot hide the cause. Returns false
// so that callers can fail and return in one statement.
bool Autoplay::fail(const std::string& why) {
    if (_fault.empty()) _fault = why;
    return false;
}

void Autoplay::frames(int count) { _target.frames(count); }

// A frame runs between press and release, and another after it, so the game gets to act on each
// before the caller looks again.
void Autoplay::tap(const qe::Vec2& at) {
    dispatcher()->touchBegan(at);
    frames(1);
    dispatcher()->touchEnded(at);
    frames(1);
}

// Touches the middle of the node's box. False means only that there was no node; it does not tell
// whether the touch had an effect.
bool Autoplay::tapNode(qe::Node* node) {
    if (!node) return false;
    const qe::Rect box = node->getWorldBoundingBox();
    tap({box.getMidX(), box.getMidY()});
    return true;
}

// Asks `ready` once before the first frame and once after the last, so a state that already holds
// costs no time. `ready` may act as well as look, as the one in toMainMenu does.
bool Autoplay::waitUntil(const std::function<bool()>& ready, double seconds, const std::string& what) {
    const int limit = framesFor(seconds);
    for (int i = 0; i <= limit; ++i) {
        if (director()->isEnded()) return fail("the game ended the run while waiting for " + what);
        if (ready()) return true;
        frames(1);
    }
    return fail("gave up waiting for " + what);
}

namespace {

// Null while no scene runs or the running scene has no title among its direct children, as on the
// consent screen.
GorvanTitle* runningTitle() {
    qe::Scene* scene = director()->getRunningScene();
    if (!scene) return nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GorvanTitle*>(child)) return layer;
    return nullptr;
}

}  // namespace

GorvanTitle* Autoplay::title() const { return runningTitle(); }

// Enters a mode by calling the title itself, without touches or waiting. A blocks mode goes
// through its sub-menu first, then into the game.
void Autoplay::startOn(GorvanTitle& title, const AutoplayMode& mode) {
    if (mode.kind == AutoplayMode::kMakeTen) {
        title.enterNumbersMode();
    } else if (mode.kind == AutoplayMode::kBlockSlide) {
        title.enterDragMode();
    } else {
        // The title counts the kinds 0 'o', 1 'h', 2 't'; a letter other than 'h' or 't' counts as
        // 'o'.
        const int kind = mode.kind == 't' ? 2 : mode.kind == 'h' ? 1 : 0;
        title.enterSubmenu(kind);
        title.enterGame(kind, mode.type);
    }
}

bool Autoplay::startDirectly(const AutoplayMode& mode) {
    GorvanTitle* t = runningTitle();
    if (!t) return false;
    startOn(*t, mode);
    return true;
}

// Needs the title and the screen the bot will watch, and returns null when either is absent. Slide
// has a screen of its own; Make Ten and the blocks modes share the other one.
std::unique_ptr<BotStrategy> Autoplay::strategyFor(const AutoplayMode& mode) const {
    GorvanTitle* t = title();
    if (!t) return nullptr;
    if (mode.kind == AutoplayMode::kBlockSlide)
        return t->getSlideScreen() ? std::make_unique<SlideBot>(*t->getSlideScreen()) : nullptr;
    if (!t->getBlocksScreen()) return nullptr;
    if (mode.kind == AutoplayMode::kMakeTen) return std::make_unique<MakeTenBot>(*t->getBlocksScreen(), true);
    return std::make_unique<BlocksBot>(*t->getBlocksScreen(), false);
}

bool Autoplay::run() {
    if (_options.modes.empty()) return fail("no mode to play");
    // With two modes and five games the order is 0, 1, 0, 1, 0.
    for (int i = 0; i < _options.games; ++i)
        if (!playOne(i, _options.modes[size_t(i) % _options.modes.size()])) return false;
    return toMainMenu();
}

// The title's main menu, from wherever the last game left the bot: the consent screen of a
// first start is accepted, a sub-menu is left by its back button.
bool Autoplay::toMainMenu() {
    // This check also does the work: it takes at most one step per frame and returns false after
    // it, so the next frame judges the screen anew.
    return waitUntil(
        [this] {
            GorvanTitle* t = title();
            if (!t) {
                NodeQuery accept;
                std::string error;
                NodeQuery::parse("text=Accept", accept, error);
                const auto found = NodeReader::findVisible(director()->getRunningScene(), accept);
                // Tapped only at rest, since a node still moving may have left the touched point
                // before the touch arrives.
                if (!found.empty() && NodeReader::atRest(found.front())) tapNode(found.front());
                return false;
            }
            if (t->isStarting()) return false;
            if (t->getDepth() == 1 && t->getSelection() >= 0 && t->getSelection() <= 2) {
                if (NodeReader::atRest(t->getBackButton())) tapNode(t->getBackButton());
                return false;
            }
            // Both cards must rest, not just the depth be right, because the menu may still be
            // sliding in when the title already reports it.
            return t->getDepth() == 0 && t->getSelection() == -1 && !t->getStatisticsPanel() &&
                   NodeReader::atRest(t->getMainItem(GorvanTitle::kBlocks)) &&
                   NodeReader::atRest(t->getMainItem(GorvanTitle::kMakeTen));
        },
        kMenuSeconds, "the main menu");
}

// Scrolls the list, as a finger would, until the item's middle lies well inside the list's
// view: a tap outside the view reaches no card.
bool Autoplay::bringIntoView(CollectionScrollMenu* list, qe::Node* item) {
    constexpr int kAttempts = 6;
    constexpr float kDragSeconds = 0.8f;
    constexpr float kSettleSeconds = 1.0f;
    for (int attempt = 0; attempt <= kAttempts; ++attempt) {
        const qe::Rect view(list->convertToWorldSpace({0, 0}), list->getViewSize());
        const qe::Rect box = item->getWorldBoundingBox();
        // Half the item's height keeps all of it inside the view, but a tall item is held to a
        // quarter of the view so the condition can still be met. An item 100 high in a view 300
        // high needs its middle at least 50 from either edge.
        const float margin = std::min(box.size.height / 2, view.size.height / 4);
        const float y = box.getMidY();
        if (y >= view.getMinY() + margin && y <= view.getMaxY() - margin && onScreen(item)) return true;
        // Six drags at most, with a seventh look to judge the last of them.
        if (attempt == kAttempts) break;
        // Drag from the middle of the view by how far the item is from it, then hold still so
        // that the list does not fling on.
        const qe::Vec2 from(view.getMidX(), view.getMidY());
        // The list follows the finger. With the view's middle at 300 and the item at 100, the
        // finger goes from 300 to 500 and lifts the item by 200.
        const qe::Vec2 to(from.x, from.y + (view.getMidY() - y));
        dispatcher()->touchBegan(from);
        const int steps = framesFor(kDragSeconds);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            dispatcher()->touchMoved(from + (to - from) * (float(i) / float(steps)));
        }
        frames(framesFor(0.2));
        dispatcher()->touchEnded(to);
        frames(framesFor(kSettleSeconds));
    }
    return false;
}

// Expects the title at its main menu and a strategy already in `game`, because the strategy tells
// when play has begun.
bool Autoplay::startGame(const AutoplayMode& mode, Game& game) {
    GorvanTitle* t = title();
    GorvanTitle::MainItem card = mode.kind == AutoplayMode::kMakeTen     ? GorvanTitle::kMakeTen
                                 : mode.kind == AutoplayMode::kBlockSlide ? GorvanTitle::kBlockSlide
                                 : mode.kind == 'h'                       ? GorvanTitle::kHexagons
                                 : mode.kind == 't'                       ? GorvanTitle::kTriangles
                                                                          : GorvanTitle::kBlocks;
    qe::MenuItemSprite* item = t->getMainItem(card);
    if (!bringIntoView(t->getMainMenu(), item)) return fail("the card of " + mode.name() + " could not be scrolled into view");
    // Taken before the tap, so the reported seconds include the way through the menus.
    game.startedAt = Driver::secondsSinceLaunch();
    tapNode(item);
    if (mode.kind == AutoplayMode::kMakeTen || mode.kind == AutoplayMode::kBlockSlide) {
        if (!waitUntil([&] { return game.strategy->isPlaying(); }, kMenuSeconds, mode.name() + " to start"))
            return false;
        return true;
    }
    // The card's value also serves as the title's selection and as the first index of getSubItem,
    // so the three blocks cards must keep the values of their kinds.
    const int kind = int(card);
    if (!waitUntil(
            [&] {
                return t->getDepth() == 1 && t->getSelection() == kind && NodeReader::atRest(t->getSubItem(kind, mode.type));
            },
            kMenuSeconds, "the sub-menu of " + mode.name()))
        return false;
    qe::MenuItemSprite* sub = t->getSubItem(kind, mode.type);
    if (sub->isEnabled()) {
        tapNode(sub);
    } else {
        // A locked mode is not the bot's to open; it starts the way --mode does.
        game.locked = true;
        if (_options.onCommand) _options.onCommand("start " + mode.name());
        startDirectly(mode);
    }
    // Depth 0 is the main menu, 1 a sub-menu and 2 a running game.
    return waitUntil([&] { return t->getDepth() == 2 && game.strategy->isPlaying(); }, kMenuSeconds,
                     mode.name() + " to start");
}

// Each pass looks at the screen afresh and does one thing: end, clear away a box, wait a frame, or
// make a move. Boxes come before moves, so the bot does not drag a piece beneath one.
bool Autoplay::playUntilLevelEnd(Game& game) {
    BotStrategy& bot = *game.strategy;
    qe::Node* scene = bot.screen();
    // Starts the idle limit at the beginning of play, before any move exists.
    double lastMove = Driver::secondsSinceLaunch();
    for (;;) {
        if (director()->isEnded()) return fail("the game ended the run mid-game");
        const double now = Driver::secondsSinceLaunch();
        if (now - game.startedAt > kGameSeconds) return fail("the game ran on for three days");
        if (now - lastMove > kIdleSeconds) return fail("no move could be made for two minutes");

        if (qe::Node* box = bot.levelEndBox(); box && NodeReader::atRest(box)) return true;
        if (qe::Node* rating = scene->getChildByTag(GorvanScene::kRatingBoxTag); rating && NodeReader::atRest(rating)) {
            tapNode(findNamed(rating, "Close"));
            continue;
        }
        qe::Node* explanation = scene->getChildByTag(GorvanScene::kExplanationTag);
        if (!explanation) explanation = scene->getChildByTag(GorvanScene::kComboExplanationTag);
        // An explanation is dismissed by a tap at the middle of the screen. The tap counts as
        // activity for the idle limit, but not as a move.
        if (explanation && explanation->isVisible()) {
            const qe::Size size = director()->getVisibleSize();
            const qe::Vec2 centre = director()->getVisibleOrigin() + qe::Vec2(size.width / 2, size.height / 2);
            tap(centre);
            lastMove = Driver::secondsSinceLaunch();
            continue;
        }
        if (!bot.isWaitingForMove()) {
            frames(1);
            continue;
        }
        const std::optional<BotStrategy::Move> move = bot.chooseMove();
        // Having no move is not an error yet: the bot is asked again each frame until the idle
        // limit ends the game.
        if (!move) {
            frames(1);
            continue;
        }
        // Read before the drop, which may itself end the tutorial, so the move is counted under
        // the state it was chosen in.
        const bool tutorial = bot.inTutorial();
        game.tutorial = game.tutorial || tutorial;
        dispatcher()->touchBegan(move->from);
        // The finger rests on the piece for as long as the strategy asks before it starts to
        // slide.
        frames(framesFor(move->holdSeconds));
        const int steps = framesFor(kSlideSeconds);
        for (int i = 1; i <= steps; ++i) {
            // The last step has the factor 1, so the finger is exactly on the target when the
            // landing is checked.
            dispatcher()->touchMoved(move->from + (move->to - move->from) * (float(i) / float(steps)));
            frames(1);
        }
        // Checked while the finger is still down. Cancelling instead of releasing keeps a wrong
        // drop from being played.
        if (!bot.landsAsChosen()) {
            dispatcher()->touchCancelled();
            return fail("a drop would not land where the bot aimed it");
        }
        dispatcher()->touchEnded(move->to);
        frames(1);
        ++game.moves;
        if (!tutorial) game.clears += move->clears;
        lastMove = Driver::secondsSinceLaunch();
    }
}

// Satisfied with any title depth below 2, main menu or sub-menu; toMainMenu does the rest of the
// way.
bool Autoplay::leaveLevelEnd(const AutoplayMode& mode, BotStrategy& bot) {
    GorvanTitle* t = title();
    tapNode(findNamed(bot.levelEndBox(), "menu"));
    return waitUntil([&] { return !t->isStarting() && t->getDepth() < 2 && !bot.levelEndBox(); }, kMenuSeconds,
                     "the title after " + mode.name());
}

bool Autoplay::playOne(int number, const AutoplayMode& mode) {
    // Done before reseeding, so random draws made on the way to the menu do not shift those of
    // this game.
    if (!toMainMenu()) return false;
    Game game;
    game.strategy = strategyFor(mode);
    // Checked before the seed is announced, so a mode without a bot leaves no trace in the command
    // log.
    if (!game.strategy) return fail("the bot cannot play " + mode.name() + " yet");
    // Each game draws from its own seed, so any one of them can be told apart and repeated.
    const unsigned seed = _options.seed + unsigned(number);
    if (_options.onCommand) _options.onCommand("seed " + std::to_string(seed));
    Driver::reseed(seed);

    if (!startGame(mode, game) || !playUntilLevelEnd(game)) {
        // Assigned directly, because fail() would keep the bare reason. The game number is counted
        // from 1 here and in the JSON, while the seed uses the count from 0.
        _fault = "game " + std::to_string(number + 1) + " (" + mode.name() + ", seed " + std::to_string(seed) +
                 "): " + _fault;
        return false;
    }
    // Score and time are taken before the level-end box is left, so the way back to the title is
    // not part of them.
    game.score = game.strategy->score();
    const double seconds = Driver::secondsSinceLaunch() - game.startedAt;

    Json json = {{"game", number + 1}, {"mode", mode.name()}, {"seed", seed}, {"score", game.score},
                 {"moves", game.moves}};
    // The same count goes under a different key: rows for the slide game, lines for the others.
    json[mode.kind == AutoplayMode::kBlockSlide ? "rows" : "lines"] = game.clears;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    json["seconds"] = jsonNumber(std::round(seconds * 1000) / 1000);
    if (game.tutorial) json["tutorial"] = true;
    if (game.locked) json["locked"] = true;
    // endl flushes, so a finished game's line is already out if a later game fails.
    _out << jsonText(json) << std::endl;
    return leaveLevelEnd(mode, *game.strategy);
}
