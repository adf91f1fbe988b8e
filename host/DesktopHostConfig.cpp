/*
 * Turns one command-line assignment into one typed field. The text is split at its first equals
 * sign, the name picks a branch, and that branch parses into a local, checks the range and only
 * then writes the field. Each failure returns early with the error text filled in.
 */
#include "host/DesktopHostConfig.h"

#include <charconv>
#include <cmath>

namespace {

// The number must use up the whole text, so "1.5s" and "" fail. from_chars also reads "inf" and
// "nan", which the finite test turns away.
bool parseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseSwitch(const std::string& text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

}  // namespace

bool DesktopHostConfig::set(const std::string& assignment, std::string& error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "expected NAME=VALUE, got '" + assignment + "'";
        return false;
    }
    const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    auto fail = [&](const char* expected) {
        error = "bad value for " + name + ": '" + value + "' (" + expected + ")";
        return false;
    };
    // A parser can write its output and still report failure ("12x" leaves 12), so these locals
    // take the result and the fields stay untouched until the checks pass.
    bool flag = false;
    int number = 0;
    double seconds = 0;
    if (name == "first_open") {
        if (!parseSwitch(value, flag)) return fail("0 or 1");
        firstOpen = flag;
    } else if (name == "consent") {
        if (!parseInt(value, number) || number < 0 || number > 2) return fail("0, 1 or 2");
        consent = number;
    } else if (name == "consent_after" || name == "iofw_after" || name == "banner_after") {
        // Three names share this check; the chained conditional below then picks the field, with
        // bannerAfter left for the last name.
        if (!parseDouble(value, seconds) || seconds < 0) return fail("seconds, 0 or more");
        (name == "consent_after" ? consentAfter : name == "iofw_after" ? iofwAfter : bannerAfter) = seconds;
    } else if (name == "banner") {
        if (!parseDouble(value, seconds) || seconds < 0 || seconds > 1) return fail("ratio 0..1");
        bannerRatio = float(seconds);
    } else if (name == "interstitial") {
        if (!parseSwitch(value, flag)) return fail("0 or 1");
        interstitial = flag;
    } else {
        error = "unknown host setting '" + name + "'";
        return false;
    }
    return true;
}
