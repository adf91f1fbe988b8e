#pragma once

// What the title offers: the five games of the main menu and the twelve Blocks arcade modes of
// the three sub-menus, with the pictures, texts and colours of their cards and the star total
// at which each mode opens. Kinds are 0 square, 1 hexagonal, 2 triangular; types 0-3.
namespace CollectionModeCatalog {

constexpr int kKinds = 3;
constexpr int kTypes = 4;
constexpr int kModeMaxStars = 6;
// Twelve Blocks modes, Block Slide and Make 10, six stars each.
constexpr int kMaxStarTotal = (kKinds * kTypes + 2) * kModeMaxStars;

struct RGB {
    unsigned char r, g, b;
};

struct CardStyle {
    const char* endCap;
    const char* middle;
    const char* starCapsule;
};
constexpr CardStyle kCardStyles[3] = {
    {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png"},
    {"titleSlotSlide1.png", "titleSlotSlide2.png", "titleSlotStarLabelSlide.png"},
    {"titleSlotTens1.png", "titleSlotTens2.png", "titleSlotStarLabelMake10.png"},
};

// In the order the title adds them to its list.
struct MainEntry {
    const char* title;
    const char* preview;
    int maxStars;
    int style;
};
constexpr MainEntry kMainEntries[5] = {
    {"Blocks", "titlePreview1.png", 24, 0},
    {"Hexagons", "titlePreview2.png", 24, 0},
    {"Triangles", "titlePreview3.png", 24, 0},
    {"Block Slide", "titlePreviewSlide.png", 6, 1},
    {"Make 10", "titlePreviewTens.png", 6, 2},
};

struct ArcadeMode {
    const char* name;
    const char* pieces;
    const char* icon;
    int unlockStars;
};
constexpr ArcadeMode kArcadeModes[kKinds][kTypes] = {
    {{"8x8", "Simple Pieces", "subOrthoSmall.png", 0},
     {"10x10", "Various Pieces", "subOrthoBig.png", 6},
     {"Cross", "Simple Pieces", "subOrthoCross.png", 15},
     {"Ball", "Complexive Pieces", "subOrthoBall.png", 24}},
    {{"Small", "Basic Pieces", "subHexaSmall.png", 0},
     {"Big", "Various Pieces", "subHexaBig.png", 9},
     {"Ring", "Various Pieces", "subHexaRing.png", 18},
     {"Hourglass", "Simple Pieces", "subHexaHourglass.png", 27}},
    {{"Small", "Basic Pieces", "subTriSmall.png", 0},
     {"Big", "Various Pieces", "subTriBig.png", 3},
     {"Smiley", "Curvy Pieces", "subTriSmiley.png", 12},
     {"Spikes", "Spikey Pieces", "subTriSpikes.png", 21}},
};

struct TypeColours {
    RGB name;
    RGB pieces;
};
constexpr TypeColours kTypeColours[kTypes] = {
    {{255, 153, 66}, {134, 92, 141}},
    {{76, 159, 202}, {167, 129, 64}},
    {{48, 190, 162}, {185, 91, 122}},
    {{218, 62, 109}, {127, 149, 92}},
};

constexpr bool isUnlocked(int kind, int type, int starTotal) {
    return starTotal >= kArcadeModes[kind][type].unlockStars;
}

// The board letter of a kind: 't' triangular, 'h' hexagonal, 'o' otherwise.
constexpr char kindLetter(int kind) { return kind == 2 ? 't' : kind == 1 ? 'h' : 'o'; }

}  // namespace CollectionModeCatalog
