#pragma once

#include "engine/scene/Scene.h"

namespace qe {
class Label;
class MenuItemLabel;
class MenuItemSprite;
}  // namespace qe

// The first screen of a first start: asks the host whether the player must consent before
// its other services (ads, analytics) start, shows the consent box when they must, starts
// those services once consent is given or not needed, and hands over to the title exactly
// once when the host reports them up. The host never calls back, so every answer is polled
// once a frame. Positions are points of the visible area with the layer at its origin.
class IOFWConsent : public qe::Layer {
public:
    static constexpr const char* kStatusPollKey = "euchk";
    static constexpr const char* kLoaderPollKey = "iofwloader";
    // Host consent status, as getCitizenStatus() answers it.
    static constexpr int kConsentNeeded = 1;
    static constexpr int kNoConsentNeeded = 2;

    static qe::Scene* createScene();
    static IOFWConsent* create();
    bool init() override;
    const char* getTypeName() const override { return "IOFWConsent"; }

    void createConsentMenu();
    // The player accepted, or no consent was needed: start the services and wait for them.
    void consent();
    // Hands over to the title at once.
    void iofwloaded();

    // Read by tests and the automation driver
    bool isPolling() const { return _polling; }
    bool isHandedOver() const { return _handedOver; }
    qe::Label* getLoadingLabel() const { return _loadingLabel; }
    qe::Node* getConsentBox() const { return _box; }
    qe::MenuItemSprite* getAcceptItem() const { return _acceptItem; }
    qe::MenuItemLabel* getLinkItem() const { return _linkItem; }

private:
    void pollStatus();
    void pollFrameworks();
    void handOver();

    bool _polling = true;
    qe::Label* _loadingLabel = nullptr;
    qe::Node* _box = nullptr;
    qe::MenuItemSprite* _acceptItem = nullptr;
    qe::MenuItemLabel* _linkItem = nullptr;
    bool _handedOver = false;
};
