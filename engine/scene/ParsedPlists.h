#pragma once

#include <optional>
#include <string>

#include "engine/scene/PlistValue.h"

namespace qe {

// Property lists read once and handed on. The launch reads every sprite sheet's list to see
// that it is whole; the sprite frame cache then takes that reading instead of parsing the
// file again. An entry names the file by its full path and remembers the file's size and
// modification time: a file changed since it was read is read again.
class ParsedPlists {
public:
    static void keep(const std::string& fullPath, PlistValue root);
    // The reading kept for the file, taken out (each is handed on once); none when nothing
    // was kept or the file is no longer the one that was read.
    static std::optional<PlistValue> take(const std::string& fullPath);
    static void clear();
};

}  // namespace qe
