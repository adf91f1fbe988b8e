#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/DesktopHostConfig.h"
#include "host/HostCall.h"
#include "host/HostChannel.h"

// The host activity as it behaves on a desktop: nothing leaves the machine. The end of the
// first start is remembered by a marker file in the profile folder, written once the other
// services are started (consent given or not needed); consent and the other services
// answer after the configured delays on the game clock; ads and the rating page are log
// lines; analytics events are appended as JSON lines to "events.jsonl". A method is found
// only by its exact name and signature, and void calls only with arguments that fit the
// signature. The most recent calls, found or not, are kept for the driver when a history
// limit is set (the automation driver sets one); without one nothing is kept.
class DesktopHost : public HostChannel {
public:
    static constexpr const char* kStartMarker = "host-started";
    static constexpr const char* kEventsFile = "events.jsonl";
    static constexpr const char* kLogFile = "host.log";

    explicit DesktopHost(std::string profileDir, DesktopHostConfig config = {});

    // Stamps recorded calls; the game clock unless set.
    void setTimeSource(std::function<double()> source) { _timeSource = std::move(source); }
    // Where log lines go besides host.log; standard error unless set.
    void setLogEcho(std::function<void(const std::string&)> echo) { _echo = std::move(echo); }
    // Shows the privacy notice once its path is logged (a window opens it); none by default.
    void setPrivacyOpener(std::function<void(const std::string& path)> opener) { _privacyOpener = std::move(opener); }

    // Oldest first; at most `limit` calls are kept, 0 keeps none.
    const std::deque<HostCall>& calls() const { return _calls; }
    void setHistoryLimit(std::size_t limit);
    void clearCalls() { _calls.clear(); }
    const DesktopHostConfig& config() const { return _config; }
    // The run's first-start answer, as the game gets it (a session recorder keeps it).
    bool firstOpenAnswer() { return isFirstOpen(); }

    std::optional<bool> callStaticBoolean(const std::string& method, const std::string& signature) override;
    std::optional<int> callStaticInt(const std::string& method, const std::string& signature) override;
    std::optional<float> callStaticFloat(const std::string& method, const std::string& signature) override;
    bool callStaticVoid(const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;

private:
    // Records the call and tells whether this host has the method with that return type.
    bool arrive(const std::string& method, const std::string& signature, char returnType,
                const std::vector<HostArg>& args);
    bool isFirstOpen();
    void noteConsentDone();
    void log(const std::string& line);
    void appendEvent(const std::string& method, const std::vector<HostArg>& args);
    double now() const;

    std::string _profileDir;
    DesktopHostConfig _config;
    std::function<double()> _timeSource;
    std::function<void(const std::string&)> _echo;
    std::function<void(const std::string&)> _privacyOpener;
    std::deque<HostCall> _calls;
    std::size_t _historyLimit = 0;

    double _createdAt;
    double _consentRequestedAt = -1;
    double _frameworksStartedAt = -1;
    // The first answer holds for the whole run, even after the marker is written.
    int _firstOpen = -1;
};
