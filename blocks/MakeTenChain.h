#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace qe {
class Label;
class Node;
}  // namespace qe

class GorvanMap;
struct GorvanNumberGrid;
class GorvanTileSeq;

// Make 10's side of the Blocks screen: the sums beside the board's rows and columns (with
// the drag preview) and the chain of tens a drop sets off, pass by pass, until it is scored.
// It knows the screen only through Host.
class MakeTenChain {
public:
    static constexpr int kSumCount = 6;
    // The preview cache's column when nothing is previewed.
    static constexpr int kNoPreviewColumn = -100;

    // What the chain asks of the screen it runs on.
    class Host {
    public:
        virtual GorvanMap* chainBoard() const = 0;
        virtual int chainColumns() const = 0;
        virtual int chainRows() const = 0;
        virtual bool chainInTutorial() const = 0;
        // The top menu and the pieces on offer answer the player, or not, while a chain runs.
        virtual void setChainPlayEnabled(bool enabled) = 0;
        // Points rising from a board point.
        virtual void showChainPoints(int points, int lines, const qe::Vec2& boardPoint) = 0;
        // Starts the marked cells' clearing; returns the stagger the last cell waits for.
        virtual float clearChainCells(int lines) = 0;
        virtual void praiseChain(int lines) = 0;
        virtual void addChainScore(int points) = 0;
        // The next offer, or the end of the game, once a chain has run out.
        virtual void chainDone() = 0;
        // The delayed next pass, on the screen's scheduler.
        virtual void scheduleChainPass(std::function<void()> pass, float delay) = 0;
        virtual bool isChainPassScheduled() const = 0;
        virtual void cancelChainPass() = 0;
        // A pass is due: on to the next one (or to the tutorial's explanation first).
        virtual void continueChain(int placed) = 0;
        // After a chain played out away: the game ends if what is on offer ends it.
        virtual void endIfStuck() = 0;

    protected:
        ~Host() = default;
    };

    explicit MakeTenChain(Host& host) : _host(host) {}

    // The sum labels, added to the board hidden.
    void build();
    qe::Node* columnSumNode() const { return _columnSumNode; }
    qe::Node* rowSumNode() const { return _rowSumNode; }
    qe::Label* columnSumLabel(int index) const { return _columnSumLabels[index]; }
    qe::Label* rowSumLabel(int index) const { return _rowSumLabels[index]; }
    // Shows or hides the sums, every one back at 0.
    void showSums(bool on);

    // A new drop, load or restart: no chain runs.
    void reset();
    int chainLines() const { return _chainLines; }
    // One pass of a chain: the rule of ten on the board, its cells cleared and the next pass
    // scheduled, or the chain scored once nothing more adds up.
    void pass(int placed);
    // Plays out at once a chain still running when the player leaves.
    void finishAway();

    GorvanNumberGrid numberGrid() const;
    void updateSums(bool settle);
    void updateSumsWithPreview(int column, int row, GorvanTileSeq* piece);
    // A drag begins: the next move shows its preview afresh.
    void forgetPreview();
    void setColumnSum(int index, int sum, bool preview, bool covered);
    void setRowSum(int index, int sum, bool preview, bool covered);

private:
    // The points of a chain that has run out and of the cells that set it off; play resumes.
    void score(int placed);
    void setSumLabel(qe::Label* label, int& shown, int sum, bool preview, bool covered);

    Host& _host;
    int _placedCount = 0;
    int _chainPoints = 0;
    int _chainLines = 0;
    // The lines each pass of the running chain cleared, counted in the records when the chain
    // is scored, so that a drop and its whole chain reach the disk in one commit.
    std::vector<int> _chainClears;
    int _previewColumn = kNoPreviewColumn;
    int _previewRow = kNoPreviewColumn;
    bool _previewFits = false;
    qe::Node* _columnSumNode = nullptr;
    qe::Node* _rowSumNode = nullptr;
    qe::Label* _columnSumLabels[kSumCount] = {};
    qe::Label* _rowSumLabels[kSumCount] = {};
    int _columnSums[kSumCount] = {};
    int _rowSums[kSumCount] = {};
};
