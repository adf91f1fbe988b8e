/*
 * Turns the game's requests into static host calls, each a method name with a JNI-style signature,
 * sent through one shared channel. Queries and commands go through four small helpers that look
 * the channel up anew on each call, so a replaced or removed host takes effect at once. The ads
 * switch is kept apart from the channel and outlasts a change of host.
 */
#include "app/VLInterface.h"

#include "engine/runtime/Director.h"
#include "host/HostChannel.h"

namespace {

// Returns a reference so that setHostChannel can assign through it; the static is created on first
// use.
std::shared_ptr<HostChannel>& channel() {
    static std::shared_ptr<HostChannel> current;
    return current;
}

bool adsAllowed = true;

// Two cases end in false: no channel, and a channel whose answer is empty. The int and float
// helpers below follow the same pattern.
bool queryBoolean(const char* method, const char* signature) {
    HostChannel* host = channel().get();
    return host ? host->callStaticBoolean(method, signature).value_or(false) : false;
}

int queryInt(const char* method, const char* signature) {
    HostChannel* host = channel().get();
    return host ? host->callStaticInt(method, signature).value_or(0) : 0;
}

float queryFloat(const char* method, const char* signature) {
    HostChannel* host = channel().get();
    return host ? host->callStaticFloat(method, signature).value_or(0.0f) : 0.0f;
}

void command(const char* method, const char* signature, const std::vector<HostArg>& args = {}) {
    if (HostChannel* host = channel().get()) host->callStaticVoid(method, signature, args);
}

}  // namespace

// Replacing the channel gives up this owner's share of the old one, so a pointer from
// getHostChannel should not be kept across this call.
void VLInterface::setHostChannel(std::shared_ptr<HostChannel> newChannel) { channel() = std::move(newChannel); }
HostChannel* VLInterface::getHostChannel() { return channel().get(); }

void VLInterface::setCanShowAds(bool canShow) { adsAllowed = canShow; }
bool VLInterface::canShowAds() { return adsAllowed; }

bool VLInterface::isFirstOpen() { return queryBoolean("getIsFirstOpen", "()Z"); }
void VLInterface::requestCitizenStatus() { command("requestEUCheck", "()V"); }
int VLInterface::getCitizenStatus() { return queryInt("getEUCitizenStatus", "()I"); }
void VLInterface::initFrameworks() { command("initOtherFW", "()V"); }
bool VLInterface::isIOFWLoaded() { return queryBoolean("getIsIOFWLoaded", "()Z"); }

void VLInterface::showBanner() {
    if (adsAllowed) command("showBanner", "()V");
}

int VLInterface::getBannerHeight() {
    if (!adsAllowed) return 0;
    const float ratio = queryFloat("getBannerRatio", "()F");
    // A ratio of 0.125 on a width of 900 gives 112.5, returned as 112; with no answer from the
    // host the height is 0.
    return int(ratio * qe::Director::getInstance()->getVisibleSize().width);
}

void VLInterface::showStartAd() {
    if (adsAllowed) command("showStartAd", "()V");
}

// With ads off the && stops before the host is asked.
bool VLInterface::showInstertial() { return adsAllowed && queryBoolean("callShowInstertial", "()Z"); }

void VLInterface::rateApp() { command("callRateApp", "()V"); }
void VLInterface::showPrivacyInfo() { command("visitPrivacy", "()V"); }

// Start and done share one host method; the last argument tells them apart, 0 for start and 1 for
// done, and a start sends score 0.
void VLInterface::sendOrmoGameStartEvent(int kind, int type) { command("boardDone", "(IIII)V", {kind, type, 0, 0}); }
void VLInterface::sendOrmoGameDoneEvent(int kind, int type, int score) {
    command("boardDone", "(IIII)V", {kind, type, score, 1});
}
void VLInterface::sendNumbersGameStartEvent() { command("numbersDone", "(II)V", {0, 0}); }
void VLInterface::sendNumbersGameDoneEvent(int score) { command("numbersDone", "(II)V", {score, 1}); }
void VLInterface::sendDriftyGameStartEvent() { command("driftyDone", "(II)V", {0, 0}); }
void VLInterface::sendDriftyGameDoneEvent(int score) { command("driftyDone", "(II)V", {score, 1}); }
void VLInterface::sendFBEvent(const std::string& name) { command("sendFBEvent", "(Ljava/lang/String;)V", {name}); }
