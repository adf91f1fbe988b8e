/*
 * Answers the game's calls from a method table, the configuration and a few time stamps. Every
 * call first passes through arrive, which records it and turns down what the table does not hold.
 * Void calls do the work: they stamp the time, write the marker or add to the log and event files.
 * The getters then compare the game clock with those stamps, so consent and framework answers
 * change only after the matching void call was made and its delay has passed.
 */
#include "host/DesktopHost.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/runtime/FileUtils.h"
#include "host/JsonText.h"

namespace fs = std::filesystem;

namespace {

struct MethodInfo {
    const char* name;
    const char* signature;
};

// The host activity's static methods the game may call.
constexpr MethodInfo kMethods[] = {
    {"getIsFirstOpen", "()Z"},      {"requestEUCheck", "()V"},  {"getEUCitizenStatus", "()I"},
    {"initOtherFW", "()V"},         {"getIsIOFWLoaded", "()Z"}, {"showBanner", "()V"},
    {"getBannerRatio", "()F"},      {"showStartAd", "()V"},     {"callShowInstertial", "()Z"},
    {"callRateApp", "()V"},         {"visitPrivacy", "()V"},    {"boardDone", "(IIII)V"},
    {"numbersDone", "(II)V"},       {"driftyDone", "(II)V"},    {"sendFBEvent", "(Ljava/lang/String;)V"},
};

bool isKnown(const std::string& method, const std::string& signature) {
    for (const MethodInfo& info : kMethods)
        if (method == info.name && signature == info.signature) return true;
    return false;
}

}  // namespace

// The creation time starts the wait for the banner ratio.
DesktopHost::DesktopHost(std::string profileDir, DesktopHostConfig config)
    : _profileDir(std::move(profileDir)), _config(config), _createdAt(qe::Clock::getInstance().now()) {
    std::error_code ignored;
    // Uses the member because the parameter has been moved from. A failure here does not throw.
    fs::create_directories(_profileDir, ignored);
}

double DesktopHost::now() const { return _timeSource ? _timeSource() : qe::Clock::getInstance().now(); }

bool DesktopHost::arrive(const std::string& method, const std::string& signature, char returnType,
                         const std::vector<HostArg>& args) {
    // Recorded before the table check, so unknown calls are kept too. The oldest goes first to
    // make room: with a limit of 3 and 3 calls held, one is dropped and the new one added.
    if (_historyLimit > 0) {
        if (_calls.size() >= _historyLimit) _calls.pop_front();
        _calls.push_back({method, signature, args, now()});
    }
    return isKnown(method, signature) && signatureFits(signature, returnType, args);
}

bool DesktopHost::isFirstOpen() {
    // -1 means not asked yet, then 0 or 1 is kept. A configured answer wins over the marker.
    // Without one, the first question must come before initOtherFW, which writes the marker and
    // would turn the answer to false.
    if (_firstOpen < 0) {
        const fs::path marker = fs::path(_profileDir) / kStartMarker;
        std::error_code ignored;
        const bool started = fs::exists(marker, ignored);
        _firstOpen = _config.firstOpen ? *_config.firstOpen : !started;
    }
    return _firstOpen == 1;
}

// The services start only once consent is given or not needed: from then on the first start
// is over. A run that ends on the consent box leaves it to the next start to ask again.
void DesktopHost::noteConsentDone() {
    const fs::path marker = fs::path(_profileDir) / kStartMarker;
    std::error_code ignored;
    // A marker already there is left alone and keeps its first time.
    if (!fs::exists(marker, ignored))
        std::ofstream(marker) << "consent flow done at " << qe::Clock::getInstance().now() << "\n";
}

std::optional<bool> DesktopHost::callStaticBoolean(const std::string& method, const std::string& signature) {
    // No value means the method was not found, which differs from an answer of false.
    if (!arrive(method, signature, 'Z', {})) return std::nullopt;
    const double clock = qe::Clock::getInstance().now();
    if (method == "getIsFirstOpen") return isFirstOpen();
    // A negative stamp means initOtherFW has not been called. Started at 10 with iofwAfter 2, this
    // is false at 11.5 and true from 12.
    if (method == "getIsIOFWLoaded")
        return _frameworksStartedAt >= 0 && clock - _frameworksStartedAt >= _config.iofwAfter;
    // callShowInstertial
    log(std::string("interstitial ") + (_config.interstitial ? "shown" : "not available"));
    // Reached by elimination: another "()Z" method in the table needs its own branch above, or it
    // gets this answer.
    return _config.interstitial;
}

std::optional<int> DesktopHost::callStaticInt(const std::string& method, const std::string& signature) {
    if (!arrive(method, signature, 'I', {})) return std::nullopt;
    // getEUCitizenStatus: unknown until the check was asked for and has had its time.
    const double clock = qe::Clock::getInstance().now();
    if (_consentRequestedAt < 0 || clock - _consentRequestedAt < _config.consentAfter) return 0;
    return _config.consent;
}

std::optional<float> DesktopHost::callStaticFloat(const std::string& method, const std::string& signature) {
    if (!arrive(method, signature, 'F', {})) return std::nullopt;
    // getBannerRatio
    const double clock = qe::Clock::getInstance().now();
    // Counted from construction, so showBanner has no effect on it.
    return clock - _createdAt >= _config.bannerAfter ? _config.bannerRatio : 0.0f;
}

bool DesktopHost::callStaticVoid(const std::string& method, const std::string& signature,
                                 const std::vector<HostArg>& args) {
    if (!arrive(method, signature, 'V', args)) return false;
    const double clock = qe::Clock::getInstance().now();
    if (method == "requestEUCheck") {
        // Only the first request sets the stamp; asking again does not restart the wait.
        if (_consentRequestedAt < 0) _consentRequestedAt = clock;
    } else if (method == "initOtherFW") {
        if (_frameworksStartedAt < 0) _frameworksStartedAt = clock;
        noteConsentDone();
        log("other services starting");
    } else if (method == "showBanner") {
        log("banner shown");
    } else if (method == "showStartAd") {
        log("start advertisement shown");
    } else if (method == "callRateApp") {
        log("rating page opened");
    } else if (method == "visitPrivacy") {
        const std::string path = qe::FileUtils::getInstance().fullPathForFilename("privacy.txt");
        log(path.empty() ? "privacy notice not found" : "privacy notice at " + path);
        if (!path.empty() && _privacyOpener) _privacyOpener(path);
    } else {
        // Table methods without a branch above land here: boardDone, numbersDone, driftyDone and
        // sendFBEvent.
        appendEvent(method, args);
    }
    return true;
}

void DesktopHost::log(const std::string& line) {
    // Opened and closed for each line, so a line is handed to the file before the echo runs.
    std::ofstream(fs::path(_profileDir) / kLogFile, std::ios::app) << line << "\n";
    if (_echo)
        _echo(line);
    else
        std::cerr << "host: " << line << "\n";
}

void DesktopHost::appendEvent(const std::string& method, const std::vector<HostArg>& args) {
    // Stamped by the game clock even when setTimeSource has replaced the clock for recorded calls.
    Json event = {{"time", jsonNumber(qe::Clock::getInstance().now())}, {"method", method}, {"args", hostArgsJson(args)}};
    std::ofstream(fs::path(_profileDir) / kEventsFile, std::ios::app) << jsonText(event) << "\n";
}

void DesktopHost::setHistoryLimit(std::size_t limit) {
    // Lowering the limit trims at once: 5 calls cut to 2 leaves the newest two.
    _historyLimit = limit;
    while (_calls.size() > _historyLimit) _calls.pop_front();
}
