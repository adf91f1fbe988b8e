#pragma once

#include <string>

namespace qe {

// Finds the assets folder for an executable started as `argv0`: first the installed layout
// <exe>/../share/quirnel/assets, then <exe>/assets, then `sourceAssets` (the source tree's
// folder, for runs from a build directory). A candidate counts when it holds "mapreg".
// Returns "" when none exists.
std::string findAssetRoot(const std::string& argv0, const std::string& sourceAssets = "");

}  // namespace qe
