#pragma once

#include "desktop/BotStrategy.h"
#include "slide/DragDragMapData.h"

class DragDragScene;
class DragDragMap;

// The Block Slide player: it makes the move the game's own search finds best (the one that
// clears the most rows); when no move clears a row it takes the slide that leaves the stack
// lowest once the row shown in the preview has risen, then the one that fills rows closest
// to full. In the guided first game it makes the move the tutorial asks for. Moves are
// (column, row) of a block's left cell and its target column.
class SlideBot : public BotStrategy {
public:
    explicit SlideBot(DragDragScene& scene) : _scene(scene) {}

    qe::Node* screen() const override;
    qe::Node* levelEndBox() const override;
    bool isPlaying() const override;
    bool isWaitingForMove() const override;
    std::optional<Move> chooseMove() override;
    bool landsAsChosen() const override;
    int score() const override;
    bool inTutorial() const override;

    // The slide that keeps the stack lowest, for a board no move clears a row of, with
    // `nextRow` (blocks at their left cells, or null) rising after it; all zeros (no move)
    // when no block can slide.
    static DragDragMapData::Move lowestStackMove(const DragDragMapData::Grid& grid,
                                                 DragDragTileData* const* nextRow = nullptr);

private:
    DragDragMap& board() const;

    DragDragScene& _scene;
    DragDragMapData::Move _chosen;
};
