/*
 * Wraps a desktop host: forwards each call to it, traces the outcome and returns its answer
 * unchanged. The one extra step is in the void call, where a successful visitPrivacy also shows a
 * text through the page. Both page callbacks may be left empty and are tested before use.
 */
#include "host/WebHost.h"

#include <fstream>
#include <sstream>

#include "engine/runtime/FileUtils.h"

// desktop must not be null, as the body calls through it at once.
WebHost::WebHost(std::shared_ptr<DesktopHost> desktop, Page page, bool debug)
    : _desktop(std::move(desktop)), _page(std::move(page)), _debug(debug) {
    // The desktop host's log lines go to the console with the debug flag, else nowhere.
    _desktop->setLogEcho([this](const std::string& line) {
        if (_debug && _page.console) _page.console("host: " + line);
    });
}

void WebHost::trace(const std::string& method, const std::string& signature, const std::string& answer) {
    if (_debug && _page.console) _page.console("host call " + method + signature + " -> " + answer);
}

std::optional<bool> WebHost::callStaticBoolean(const std::string& method, const std::string& signature) {
    const std::optional<bool> answer = _desktop->callStaticBoolean(method, signature);
    trace(method, signature, answer ? (*answer ? "true" : "false") : "missing");
    return answer;
}

std::optional<int> WebHost::callStaticInt(const std::string& method, const std::string& signature) {
    const std::optional<int> answer = _desktop->callStaticInt(method, signature);
    trace(method, signature, answer ? std::to_string(*answer) : "missing");
    return answer;
}

std::optional<float> WebHost::callStaticFloat(const std::string& method, const std::string& signature) {
    const std::optional<float> answer = _desktop->callStaticFloat(method, signature);
    // to_string prints six decimals, so 0.5 is traced as 0.500000; the returned answer keeps its
    // full value.
    trace(method, signature, answer ? std::to_string(*answer) : "missing");
    return answer;
}

bool WebHost::callStaticVoid(const std::string& method, const std::string& signature,
                             const std::vector<HostArg>& args) {
    const bool found = _desktop->callStaticVoid(method, signature, args);
    trace(method, signature, found ? "done" : "missing");
    // If the desktop host reports the method as missing, no text is shown either. The file is read
    // anew on each call.
    if (found && method == "visitPrivacy" && _page.showText) {
        const std::string path = qe::FileUtils::getInstance().fullPathForFilename("privacy.txt");
        std::ifstream in(path);
        std::ostringstream text;
        // Copying an empty file sets the fail bit on text, not on in, so in still tells below
        // whether the file opened, and an empty file shows as empty text.
        if (in) text << in.rdbuf();
        _page.showText("Privacy", in ? text.str() : "The privacy notice could not be found.");
    }
    return found;
}
