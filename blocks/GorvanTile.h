#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qe {
class Sprite;
}

// One cell of a board or a piece: a node of the cell size of its kind with one sprite child
// at its lower-left corner. Colour 0-6 picks the picture, -1 is an empty (or blocked) cell;
// a Make 10 cell shows its number 1-6 instead. Appearance -1 shows it at once, -2 faint, and
// n >= 0 fades it in after n * 0.2 s so that slots fill one after another.
class GorvanTile : public qe::Node {
public:
    static constexpr int kEmptyColour = -1;
    static constexpr int kShowAtOnce = -1;
    static constexpr int kFaint = -2;

    static GorvanTile* create(int colour, int appearance, int number);
    static GorvanTile* createHexa(int colour, int appearance);
    static GorvanTile* createTri(int colour, int appearance, bool orientationA);

    using qe::Node::init;
    bool init(int colour, int appearance, int number);
    bool initHexa(int colour, int appearance);
    bool initTri(int colour, int appearance, bool orientationA);

    // The square cell size, shared by every square board and piece.
    static int getTileWidth();
    static int getTileHeight();
    static void setTileWidth(int width);
    static void setTileHeight(int height);

    // Picture names by board kind ('o', 'h', 't'); numbers asks for the Make 10 pictures.
    static std::string frameName(char kind, int colour, int number, bool orientationA);
    static std::string greyFrameName(char kind, bool numbers, int number, bool orientationA);

    int getNumber() const { return _number; }
    bool isMarked() const { return _marked; }
    void setMarked(bool marked) { _marked = marked; }
    bool isSpecial() const { return _special; }
    void setSpecial(bool special) { _special = special; }
    int getColour() const { return _colour; }
    // Triangles only: true when the cell points up.
    bool getOrientation() const { return _orientation; }
    char getKind() const { return _kind; }
    qe::Sprite* getSprite() const { return _sprite; }

    const char* getTypeName() const override { return "GorvanTile"; }

private:
    bool setUp(char kind, const qe::Size& size, int appearance);

    int _number = 0;
    bool _marked = false;
    bool _special = false;
    int _colour = kEmptyColour;
    bool _orientation = true;
    char _kind = 'o';
    qe::Sprite* _sprite = nullptr;
};
