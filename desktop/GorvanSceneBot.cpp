/*
 * Picks moves for a bot by trying the offered pieces on the board and turning the best placement
 * into a drag. A caller asks isWaitingForMove first, then chooseMove, which has the subclass rate
 * each legal place through evaluate. The winner stays in _chosen and _target so that landsAsChosen
 * can compare it with where the game would drop the piece.
 */
#include "desktop/GorvanSceneBot.h"

#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanTileSeq.h"
#include "desktop/NodeReader.h"
#include "engine/scene/Node.h"

namespace {

// A finger that holds a piece until it has grown to its drag size, as a player waits to see it.
constexpr float kHoldSeconds = 0.7f;

}  // namespace

GorvanMap& GorvanSceneBot::board() const { return *_scene.getBoard(); }

qe::Node* GorvanSceneBot::screen() const { return &_scene; }

qe::Node* GorvanSceneBot::levelEndBox() const { return _scene.getLevelEndBox(); }

bool GorvanSceneBot::isPlaying() const {
    return _scene.isVisible() && _scene.isGameLoaded() && _scene.isNumbersMode() == _numbers && !_scene.isGameOver();
}

bool GorvanSceneBot::inTutorial() const { return _scene.getTutorialIndex() != 0; }

int GorvanSceneBot::score() const { return _scene.getScore(); }

// Anything still moving, an explanation on show or a piece that cannot be dragged means no; so
// does a screen with all slots empty.
bool GorvanSceneBot::isWaitingForMove() const {
    if (!isPlaying() || !NodeReader::atRest(_scene.getBoard())) return false;
    if (_scene.getChildByTag(GorvanScene::kExplanationTag) || _scene.getChildByTag(GorvanScene::kComboExplanationTag))
        return false;
    bool any = false;
    for (int slot = 0; slot < GorvanScene::kSlotCount; ++slot) {
        GorvanTileSeq* piece = _scene.getSlotPiece(slot);
        if (!piece) continue;
        if (!piece->isDraggable() || !NodeReader::atRest(piece)) return false;
        any = true;
    }
    return any;
}

std::optional<BotStrategy::Move> GorvanSceneBot::chooseMove() {
    _chosen = nullptr;
    GorvanMap& map = board();
    std::optional<Value> best;
    beginChoice();
    for (int slot = 0; slot < GorvanScene::kSlotCount; ++slot) {
        GorvanTileSeq* piece = _scene.getSlotPiece(slot);
        if (!piece || !piece->isDraggable()) continue;
        GorvanTileSeq* others[2] = {};
        // Slot 1 gets slots 0 and 2. The array has room for two, so kSlotCount must not exceed 3.
        for (int o = 0, n = 0; o < GorvanScene::kSlotCount; ++o)
            if (o != slot) others[n++] = _scene.getSlotPiece(o);
        // The places the game itself searches when it asks whether a piece still fits.
        for (int column = 0; column <= map.getColumns() - piece->getGridWidth(); ++column) {
            // With 8 rows and a piece 3 high, rows 0 to 5 are tried.
            for (int row = 0; row <= map.getRows() - piece->getGridHeight(); ++row) {
                if (!map.canApplySequenceAt(piece, column, row) || !_scene.isSeqAllowedAt(piece, column, row))
                    continue;
                const Value value = evaluate(piece, column, row, others);
                // On a tie the earlier place stays.
                if (best && value.worth <= best->worth) continue;
                best = value;
                _chosen = piece;
                _target = {column, row};
            }
        }
    }
    if (!_chosen) return std::nullopt;
    const qe::Rect slotArea = _chosen->getTouchRect();
    Move move;
    move.from = {slotArea.getMidX(), slotArea.getMidY()};
    move.to = _scene.dropPointFor(_chosen, _target.x, _target.y);
    move.holdSeconds = kHoldSeconds;
    move.clears = best->clears;
    return move;
}

// _chosen is a plain pointer, so ask only while that piece still exists.
bool GorvanSceneBot::landsAsChosen() const {
    return _chosen && _scene.targetCellFor(_chosen) == _target;
}
