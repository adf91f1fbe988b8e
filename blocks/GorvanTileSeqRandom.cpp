/*
 * Picks the next piece code by a weighted draw that avoids what is already on offer. Offered
 * pieces are first reduced to their basic codes, a random number is then walked along the set's
 * cumulative weights, and the winner is mirrored half the time. The two mirror mappings must stay
 * inverse to each other, or a mirrored piece on offer would no longer block its basic code.
 */
#include <cstdlib>

#include "blocks/GorvanTileSeq.h"
#include "data/GorvanTilemap.h"

namespace {

constexpr int kDraws = 50;

bool offeredAlready(int code, const int offered[], int count, const GorvanTilemap& set) {
    for (int i = 0; i < count; ++i) {
        const int basic = offered[i];
        if (basic <= 0) continue;
        if (basic == code) return true;
        const char group = set.group[code];
        // The bound on basic protects the group lookup; group 0 means the code shares with none.
        if (group != 0 && basic < GorvanTilemap::kTypeCount && set.group[basic] == group) return true;
    }
    return false;
}

// One weighted walk; a rejected candidate hands its share on to the codes after it.
int walk(int e, const int offered[], int count, char blacklistLetter, const GorvanTilemap& set) {
    int previous = 0;
    for (int code = 1; code < GorvanTilemap::kTypeCount; ++code) {
        if (!set.enabled[code]) continue;
        const int cumulative = set.weight[code];
        if (e < cumulative) {
            const bool rejected = (set.blacklist[code] != 0 && set.blacklist[code] == blacklistLetter) ||
                                  offeredAlready(code, offered, count, set);
            if (!rejected) return code;
            // Adding the rejected code's own share moves e past it. With cumulative weights 10, 30
            // and 60, e = 5 and code 1 rejected, e becomes 15 and code 2 is next to be tried. If
            // the last code is rejected the walk ends in -1, and the caller draws again.
            e += cumulative - previous;
        }
        previous = cumulative;
    }
    return -1;
}

}  // namespace

int GorvanTileSeq::randomSeqTypeFor(const int offeredTypes[], int count, char blacklistLetter,
                                    const GorvanTilemap& pieceSet) {
    int result = -1;
    for (int draw = 0; draw < kDraws && result < 0; ++draw) {
        const int raw = std::rand();
        const int e = pieceSet.total > 0 ? raw % pieceSet.total : raw;
        result = walk(e, offeredTypes, count, blacklistLetter, pieceSet);
    }
    // A failed draw passes through unchanged, because -1 has no mirror in any kind.
    if (std::rand() & 1) result = mirroredType(pieceSet.kind, result);
    return result;
}

int GorvanTileSeq::getRandomSeqType(GorvanTileSeq* const offered[], int count, char blacklistLetter,
                                    const GorvanTilemap* pieceSet) {
    if (!pieceSet) return -1;
    std::vector<int> types;
    for (int i = 0; i < count; ++i)
        types.push_back(offered[i] ? typeToBasicType(offered[i]->getType(), pieceSet) : 0);
    return randomSeqTypeFor(types.data(), count, blacklistLetter, *pieceSet);
}

int GorvanTileSeq::mirroredType(char kind, int type) {
    switch (kind) {
    case 'o':
        switch (type) {
        case 6: return 19;
        case 7: return 16;
        case 8: return 17;
        case 9: return 18;
        case 13: return 20;
        default: return type;
        }
    case 'h':
        switch (type) {
        case 6: return 16;
        case 8: return 17;
        case 9: return 18;
        default: return type;
        }
    case 't': return type == 7 ? 16 : type;
    default: return type;
    }
}

int GorvanTileSeq::typeToBasicType(int type, const GorvanTilemap* pieceSet) {
    if (!pieceSet) return 1;
    switch (pieceSet->kind) {
    case 'o': {
        static constexpr int kBasic[] = {7, 8, 9, 6, 13};
        // Indexed from code 16, so square 16 gives 7 and 19 gives 6.
        return type >= 16 && type <= 20 ? kBasic[type - 16] : type;
    }
    case 'h': {
        static constexpr int kBasic[] = {6, 8, 9};
        return type >= 16 && type <= 18 ? kBasic[type - 16] : type;
    }
    case 't': return type == 16 ? 7 : type;
    default: return 1;
    }
}
