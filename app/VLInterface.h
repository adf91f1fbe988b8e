#pragma once

#include <memory>
#include <string>

class HostChannel;

// The game's only door to the host activity. Every operation is one static host method
// called by name and type signature; the host never calls back, so the game polls.
// Without a channel, or when the host lacks a method, queries answer false / 0 and
// commands do nothing. While can-show-ads is off the ads operations call nothing.
class VLInterface {
public:
    // The process-wide channel; nullptr unplugs the host.
    static void setHostChannel(std::shared_ptr<HostChannel> channel);
    static HostChannel* getHostChannel();

    static void setCanShowAds(bool canShow);
    static bool canShowAds();

    static bool isFirstOpen();
    static void requestCitizenStatus();
    // 0 not yet known, 1 consent must be asked, 2 no consent needed.
    static int getCitizenStatus();
    static void initFrameworks();
    static bool isIOFWLoaded();

    static void showBanner();
    // Banner height in design points: the host's ratio times the visible width, truncated.
    static int getBannerHeight();
    static void showStartAd();
    static bool showInstertial();

    static void rateApp();
    static void showPrivacyInfo();

    // kind: 0 square, 1 hexagonal, 2 triangular; type: mode number 0-3.
    static void sendOrmoGameStartEvent(int kind, int type);
    static void sendOrmoGameDoneEvent(int kind, int type, int score);
    static void sendNumbersGameStartEvent();
    static void sendNumbersGameDoneEvent(int score);
    static void sendDriftyGameStartEvent();
    static void sendDriftyGameDoneEvent(int score);
    static void sendFBEvent(const std::string& name);
};
