/*
 * Makes a damaged copy of one input, driven wholly by a 64-bit state. mutate copies the input and
 * calls applyOne up to four times; applyOne draws a kind of damage, then the places and values it
 * needs, through below and next. Every draw moves the shared state on, so adding, dropping or
 * reordering a draw changes what a given seed yields from there on. Word and number spans are
 * found again for each damage, since an earlier one may have shifted them.
 */
#include "Mutator.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

// Values that have broken readers before: past int and float range, negative, not numbers.
const char* const kHostileNumbers[] = {
    "99999999999999999999", "2147483648", "4294967296", "-2147483649", "1e39", "-1e39", "1e309",
    "-1", "-0", "0", "-99999", "nan", "-nan", "inf", "-inf", "0x7fffffff", "1e-45", "",
};

// Spans [begin, end) of runs of letters and '_'.
std::vector<std::pair<std::size_t, std::size_t>> words(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < bytes.size();) {
        auto inWord = [&](std::size_t k) {
            // Without the cast a byte above 127 could reach isalpha as a negative value, which is
            // undefined.
            const unsigned char c = static_cast<unsigned char>(bytes[k]);
            return std::isalpha(c) || c == '_';
        };
        if (!inWord(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && inWord(end)) ++end;
        spans.emplace_back(i, end);
        i = end;
    }
    return spans;
}

// Spans of numbers: an optional sign, digits, an optional fraction.
std::vector<std::pair<std::size_t, std::size_t>> numbers(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < bytes.size();) {
        if (!std::isdigit(static_cast<unsigned char>(bytes[i]))) {
            ++i;
            continue;
        }
        // A '-' counts as a sign only directly before the first digit: "{-12.5,4}" gives the spans
        // [1, 6) and [7, 8). An exponent is not followed, so "1e30" gives two spans, "1" and "30".
        std::size_t begin = i > 0 && bytes[i - 1] == '-' ? i - 1 : i;
        std::size_t end = i;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.')) ++end;
        spans.emplace_back(begin, end);
        i = end;
    }
    return spans;
}

}  // namespace

// The odd step takes the state through all 2^64 values before it repeats, and unsigned overflow
// wraps by definition. Only the copy z is mixed.
std::uint64_t Mutator::next() {
    // splitmix64: the same on every platform, unlike the standard distributions.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string Mutator::mutate(const std::string& input, std::string& log) {
    std::string bytes = input;
    // This counts attempts: a swap or number damage that finds nothing to work on changes nothing
    // and logs nothing.
    const std::size_t count = 1 + below(4);
    for (std::size_t i = 0; i < count; ++i) applyOne(bytes, log);
    return bytes;
}

void Mutator::applyOne(std::string& bytes, std::string& log) {
    enum { kFlip, kTruncate, kInsert, kDelete, kDuplicate, kSwapWords, kHugeNumber, kNegate, kEmpty, kKinds };
    // Number and word damage is what reaches past the XML layer, so it comes most often.
    static const int kWeights[kKinds] = {3, 1, 2, 2, 2, 2, 5, 3, 0};
    int kind = 0;
    // The weights add up to 20, and the loop walks the roll down through them. A roll of 7 loses
    // 3, 1 and 2, and the remaining 1 is below the weight of kDelete.
    std::size_t roll = below(20);
    while (kind < kKinds - 1 && roll >= std::size_t(kWeights[kind])) roll -= std::size_t(kWeights[kind++]);
    // kEmpty has weight 0 and is reached only here, about once in 200 damages, in place of the
    // kind just rolled.
    if (below(200) == 0) kind = kEmpty;
    const std::size_t size = bytes.size();
    switch (kind) {
        case kFlip:
            if (size) bytes[below(size)] ^= char(1u << below(8));
            log += "flip ";
            break;
        case kTruncate:
            // With size + 1 the draw may equal size, which keeps all the bytes, and is still valid
            // for empty input.
            bytes.resize(below(size + 1));
            log += "truncate ";
            break;
        case kInsert: {
            std::string noise(1 + below(16), '\0');
            for (char& c : noise) c = char(below(256));
            if (below(2)) noise = below(2) ? "<dict>" : "</array>";
            bytes.insert(below(size + 1), noise);
            log += "insert ";
            break;
        }
        case kDelete: {
            // The position may be the very end, where erase is legal and removes nothing; a count
            // past the end is clamped.
            const std::size_t at = below(size + 1);
            bytes.erase(at, 1 + below(32));
            log += "delete ";
            break;
        }
        case kDuplicate: {
            const std::size_t at = below(size + 1);
            const std::string chunk = bytes.substr(at, 1 + below(256));
            bytes.insert(below(size + 1), chunk);
            log += "duplicate ";
            break;
        }
        case kSwapWords: {
            const auto spans = words(bytes);
            if (spans.size() < 2) break;
            auto a = spans[below(spans.size())], b = spans[below(spans.size())];
            if (a.first > b.first) std::swap(a, b);
            // True when both draws picked the same span, as two different spans never overlap.
            if (a.second > b.first) break;
            const std::string first = bytes.substr(a.first, a.second - a.first);
            const std::string second = bytes.substr(b.first, b.second - b.first);
            // The later span is replaced first, so that a change of length there leaves the
            // offsets of the earlier one valid.
            bytes.replace(b.first, second.size(), first);
            bytes.replace(a.first, first.size(), second);
            log += "swap ";
            break;
        }
        case kHugeNumber:
        case kNegate: {
            const auto spans = numbers(bytes);
            if (spans.empty()) break;
            const auto [begin, end] = spans[below(spans.size())];
            const std::string digits = bytes.substr(begin, end - begin);
            const std::string replacement =
                kind == kNegate ? (digits[0] == '-' ? digits.substr(1) : "-" + digits)
                                : kHostileNumbers[below(std::size(kHostileNumbers))];
            bytes.replace(begin, end - begin, replacement);
            log += kind == kNegate ? "negate " : "number(" + replacement + ") ";
            break;
        }
        case kEmpty:
            bytes.clear();
            log += "empty ";
            break;
    }
}
