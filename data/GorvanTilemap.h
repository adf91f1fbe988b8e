#pragma once

// One piece set: the piece types a Blocks board kind may offer, each with a weight
// and two optional one-letter tags. Arrays are indexed by type code 0-15; code 0 is
// never named by a file. `weight` is cumulative: weight[j] is the sum of the rates
// of codes 0..j, so weight[0] == 0 and weight[15] == total. Letters are 0 when absent.
class GorvanTilemap {
public:
    static constexpr int kTypeCount = 16;

    char kind = 0;  // 'o' square, 'h' hexagonal, 't' triangular
    int total = 0;
    int weight[kTypeCount] = {};
    char group[kTypeCount] = {};      // same non-zero letter: alike when offered together
    char blacklist[kTypeCount] = {};  // not drawn when it equals the caller's letter
    bool enabled[kTypeCount] = {};    // named by a tile element of the file
    int number = 0;                   // the set's number within its kind, from the registry

    // Diagnostic hook; deliberately does nothing.
    void printInfo() const {}
};
