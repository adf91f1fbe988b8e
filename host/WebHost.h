#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/DesktopHost.h"
#include "host/HostChannel.h"

// The host as a web page has it: the desktop host's answers (no ads, no banner, consent as
// configured, records of the calls for the driver), with what a page does on top: the
// privacy button opens the privacy text in the page, and the host's lines reach the
// browser's console only when the page asked for them (a debug flag), never otherwise.
class WebHost : public HostChannel {
public:
    struct Page {
        // Shows a text over the game (the privacy notice).
        std::function<void(const std::string& title, const std::string& text)> showText;
        // One line for the browser's console.
        std::function<void(const std::string& line)> console;
    };

    WebHost(std::shared_ptr<DesktopHost> desktop, Page page, bool debug);

    DesktopHost& desktop() { return *_desktop; }

    std::optional<bool> callStaticBoolean(const std::string& method, const std::string& signature) override;
    std::optional<int> callStaticInt(const std::string& method, const std::string& signature) override;
    std::optional<float> callStaticFloat(const std::string& method, const std::string& signature) override;
    bool callStaticVoid(const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;

private:
    void trace(const std::string& method, const std::string& signature, const std::string& answer);

    std::shared_ptr<DesktopHost> _desktop;
    Page _page;
    bool _debug;
};
