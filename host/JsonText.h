#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/HostChannel.h"

// Driver answers and the host's event log are JSON values of nlohmann's library; members
// keep the order they were added in. Whatever bytes a value holds, the text is valid JSON:
// invalid UTF-8 (from a command line, a file name) is written as U+FFFD.
using Json = nlohmann::ordered_json;

std::string jsonText(const Json& value);

// Whole numbers read as integers (12.0 gives 12), a float in its own shortest form (0.1f
// gives 0.1, not its double expansion), NaN and infinities as null.
Json jsonNumber(double number);
Json jsonNumber(float number);

// A host call's arguments as a JSON array of numbers and strings.
Json hostArgsJson(const std::vector<HostArg>& args);
