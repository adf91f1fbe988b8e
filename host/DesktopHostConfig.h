#pragma once

#include <optional>
#include <string>

// How the desktop host answers, set from the command line as NAME=VALUE pairs. Times are
// seconds on the game clock. Defaults describe an ordinary desktop: no consent needed,
// services up a second after they are started, no banner, no interstitials.
struct DesktopHostConfig {
    // Unset: first start is decided by the profile folder.
    std::optional<bool> firstOpen;
    int consent = 2;
    double consentAfter = 0;
    double iofwAfter = 1;
    float bannerRatio = 0;
    double bannerAfter = 0;
    bool interstitial = false;

    // Sets one of first_open, consent, consent_after, iofw_after, banner, banner_after,
    // interstitial from "NAME=VALUE". Returns false and says why in `error` when the
    // name is unknown or the value does not fit it; the config is then unchanged.
    bool set(const std::string& assignment, std::string& error);
};
