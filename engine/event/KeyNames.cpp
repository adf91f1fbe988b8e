/*
 * Translates between key names and codes through one table, scanned from the top in both
 * directions. Reading accepts any listed alias in any case, while writing gives the first name
 * listed for the code, so the order of rows matters.
 */
#include "engine/event/KeyNames.h"

#include <algorithm>
#include <cctype>

namespace qe {
namespace {

struct Entry {
    const char* name;
    KeyCode code;
};

// The first name of a code is the one written back.
constexpr Entry kNames[] = {
    {"back", KeyCode::Back},       {"Escape", KeyCode::Back},   {"Backspace", KeyCode::Back},
    {"AC Back", KeyCode::Back},    {"Menu", KeyCode::Menu},     {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},       {"Left", KeyCode::Left},     {"Right", KeyCode::Right},
    {"Return", KeyCode::Enter},    {"Keypad Enter", KeyCode::Enter}, {"Enter", KeyCode::Enter},
    {"Space", KeyCode::Space},     {"Tab", KeyCode::Tab},       {"0", KeyCode::Digit0},
    {"1", KeyCode::Digit1},        {"2", KeyCode::Digit2},      {"3", KeyCode::Digit3},
    {"4", KeyCode::Digit4},        {"5", KeyCode::Digit5},      {"6", KeyCode::Digit6},
    {"7", KeyCode::Digit7},        {"8", KeyCode::Digit8},      {"9", KeyCode::Digit9},
};

bool sameIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    // Sizes are compared first because std::equal reads as many characters from other as a holds.
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<NamedKey> keyFromName(const std::string& name) {
    NamedKey key;
    std::string rest = name;
    const std::string prefix = "Shift+";
    // The name must be longer than the prefix, so a bare "Shift+" is looked up whole and fails.
    // "shift+tab" sets shift and leaves "tab"; only one prefix is taken off.
    if (rest.size() > prefix.size() && sameIgnoringCase(rest.substr(0, prefix.size()), prefix.c_str())) {
        key.shift = true;
        rest = rest.substr(prefix.size());
    }
    for (const Entry& entry : kNames)
        if (sameIgnoringCase(rest, entry.name)) {
            key.code = entry.code;
            return key;
        }
    return std::nullopt;
}

std::string keyName(KeyCode code, bool shift) {
    for (const Entry& entry : kNames)
        if (entry.code == code) return (shift ? "Shift+" : "") + std::string(entry.name);
    // Codes without a row, such as KeyCode::Other, give an empty string even with shift.
    return "";
}

}  // namespace qe
