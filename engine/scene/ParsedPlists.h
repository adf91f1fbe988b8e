#pragma once

#include "engine/runtime/FileReadings.h"
#include "engine/scene/PlistValue.h"

namespace qe {

// The sprite sheets' property lists as the launch check read them, for the sprite frame
// cache to take instead of parsing them again.
using ParsedPlists = FileReadings<PlistValue>;

}  // namespace qe
