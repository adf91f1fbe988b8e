#pragma once

// The Block Slide tutorial: two fixed boards with two demanded moves each, shown with the
// hint ghost, the arrow and the hand. Its progress is stored under "c.qv.slide.tut.s": 0 not
// started, 1 and 2 the part to show, 3 done. The part reached is stored when a part ends, so
// leaving midway repeats that part from its first move. It knows the board only through Host.
class DragDragTutorial {
public:
    // What the tutorial asks of the board it runs on.
    class Host {
    public:
        // Drops whatever the board was doing, with every block, and waits for a first move.
        virtual void clearForTutorial() = 0;
        virtual void placeTutorialBlock(int width, int type, int column, int row) = 0;
        // Shows the demanded move with the hand; only that block may move.
        virtual void demandMove(int column, int row, int target) = 0;
        // Both parts played: the hand goes and a normal game starts.
        virtual void tutorialFinished() = 0;

    protected:
        ~Host() = default;
    };

    explicit DragDragTutorial(Host& host) : _host(host) {}

    static int storedState();
    // 0 while no tutorial runs.
    int part() const { return _part; }
    int step() const { return _step; }
    bool isRunning() const { return _part != 0; }

    // A visit to the screen: the stored part is built unless it is the one already shown.
    void prepare();
    // Starts `part` (1 or 2) from its first move.
    void begin(int part);
    // Builds the current part's board, or only clears the board when no part runs.
    void build();
    // The next demanded move, or the next part, or the end once both are played.
    void advance();
    void stop();

private:
    Host& _host;
    int _part = 0;
    int _step = 0;
};
