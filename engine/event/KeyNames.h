#pragma once

#include <optional>
#include <string>

#include "engine/event/Event.h"

namespace qe {

// Key names as SDL spells them ("Right", "Return", "Tab", "1", "Escape"), read without regard
// to case; "back", "Escape" and "Backspace" all name the back key. A "Shift+" prefix holds shift.
struct NamedKey {
    KeyCode code = KeyCode::Other;
    bool shift = false;
};

std::optional<NamedKey> keyFromName(const std::string& name);
// The name a script writes for the key: "back" for the back key, else SDL's spelling.
std::string keyName(KeyCode code, bool shift);

}  // namespace qe
