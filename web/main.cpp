// The game as a web page: the window backend on the page's canvas, frames from the browser's
// animation frames, records in IndexedDB, and the automation driver as window.quirnelDriver.
#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/NativeEntry.h"
#include "app/VLInterface.h"
#include "desktop/Driver.h"
#include "desktop/LaunchCheck.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/web/WebLoop.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/UserDefault.h"
#include "host/DesktopHost.h"
#include "host/WebHost.h"

namespace {

constexpr const char* kAssetRoot = "/assets";

// A string the page's script hands over (it allocates it with the module's malloc).
std::string takeString(char* text) {
    // The text is copied before it is freed, and null, which pageParameter returns for a missing
    // value, becomes an empty string.
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// clang-format off
EM_JS(char*, pageParameter, (const char* name), {
    var value = (Module["quirnelParams"] || {})[UTF8ToString(name)];
    if (value === undefined || value === null) return 0;
    var bytes = lengthBytesUTF8(String(value)) + 1;
    var out = _malloc(bytes);
    stringToUTF8(String(value), out, bytes);
    return out;
});
// The size is rounded and kept at 1 or more, so a canvas that is hidden or not laid out yet does
// not ask for a window of size zero.
EM_JS(int, canvasCssWidth, (), { return Math.max(1, Math.round(Module["canvas"].getBoundingClientRect().width)); });
EM_JS(int, canvasCssHeight, (), { return Math.max(1, Math.round(Module["canvas"].getBoundingClientRect().height)); });
EM_JS(void, pageShowText, (const char* title, const char* text), {
    if (Module["quirnelShowText"]) Module["quirnelShowText"](UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, pageConsole, (const char* line), { console.log(UTF8ToString(line)); });
// Changing an element's style fires no resize event on the window, so one is sent by hand for
// whatever listens to it.
EM_JS(void, pageSetCanvasSize, (int width, int height), {
    var canvas = Module["canvas"];
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    window.dispatchEvent(new Event("resize"));
});
EM_JS(void, pageReady, (), { if (Module["quirnelReady"]) Module["quirnelReady"](); });
// clang-format on

std::string parameter(const char* name) { return takeString(pageParameter(name)); }

// The driver's frames on the page: whole animation intervals each, run at once.
class PageTarget : public DriverTarget {
public:
    PageTarget(qe::SdlBackend& backend, qe::web::WebLoop& loop, qe::Application& app)
        : _backend(backend), _loop(loop), _app(app) {}
    void frames(int count) override {
        // The fixed step is on only while the driver's frames run, so ordinary browser frames keep
        // their own timing. The loop ends early once runFrame returns false.
        _backend.setFixedStep(true);
        for (int i = 0; i < count && _loop.runFrame(); ++i) {
        }
        _backend.setFixedStep(false);
    }
    void enterBackground() override { _app.applicationDidEnterBackground(); }
    void enterForeground() override { _app.applicationWillEnterForeground(); }
    bool resize(int width, int height) override {
        pageSetCanvasSize(width, height);
        // Frames are run before the size is compared so that the window can take up the new one.
        // The result is false when it ended up at another size.
        frames(2);
        return _backend.getWindowSize() == qe::Size(float(width), float(height));
    }
    bool screenshot(const std::string& file) override {
        return qe::saveScreenshot(file, qe::Director::getInstance()->getFrameSize());
    }

private:
    qe::SdlBackend& _backend;
    qe::web::WebLoop& _loop;
    qe::Application& _app;
};

// Members are declared in the order they depend on each other: the loop uses the backend, the
// target refers to both, and the driver uses the target and the host. Destruction runs the other
// way, so keep this order.
struct Page {
    std::shared_ptr<DesktopHost> desktopHost;
    std::unique_ptr<qe::SdlBackend> backend;
    std::unique_ptr<qe::web::WebLoop> loop;
    std::unique_ptr<PageTarget> target;
    std::unique_ptr<Driver> driver;
    // Owns the characters quirnelDriverLine returns, so its caller must copy them before the next
    // call replaces them.
    std::string answer;
};

Page* g_page = nullptr;

}  // namespace

extern "C" {

// window.quirnelDriver's way in: one command line, its JSON answer ("" for none).
EMSCRIPTEN_KEEPALIVE const char* quirnelDriverLine(const char* line) {
    // The driver is created after the loop, so once it is present the loop can be used below
    // without a further test.
    if (!g_page || !g_page->driver) return "{\"error\":\"the game has not started\"}";
    const std::optional<std::string> answer = g_page->driver->execute(line ? line : "");
    g_page->answer = answer.value_or("");
    g_page->loop->wake();
    return g_page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void quirnelWake() {
    if (g_page && g_page->loop) g_page->loop->wake();
}

EMSCRIPTEN_KEEPALIVE void quirnelSetHidden(int hidden) {
    if (g_page && g_page->loop) g_page->loop->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void quirnelTouchCancel() {
    if (!g_page || !g_page->backend) return;
    g_page->backend->cancelTouch();
    g_page->loop->wake();
}

EMSCRIPTEN_KEEPALIVE void quirnelBack() {
    if (g_page && g_page->loop) g_page->loop->back();
}

// The count crosses to the script as a double, which it sees as an ordinary number; before the
// loop exists it is 0.
EMSCRIPTEN_KEEPALIVE double quirnelFramesRun() { return g_page && g_page->loop ? double(g_page->loop->framesRun()) : 0; }

}  // extern "C"

int main() {
    // The page lives on the heap and is not released when main returns, because the exported
    // functions go on using it afterwards.
    g_page = new Page();
    Page& page = *g_page;

    qe::FileUtils::getInstance().setAssetRoot(kAssetRoot);
    // Without usable assets nothing further is built, and quirnelDriverLine keeps giving its error
    // answer because there is no driver.
    if (auto problem = LaunchCheck::assetProblem(kAssetRoot, std::cerr)) {
        std::cerr << "quirnel: " << *problem << "\n";
        return 1;
    }

    // The store's writes are watched from the start, so every commit reaches IndexedDB.
    qe::web::WebStorage::watchWrites();
    const std::string profile = qe::web::WebStorage::kProfileDir;
    qe::UserDefault::getInstance().open(profile);
    bool unsaved = LaunchCheck::reportUnsavedProfile(profile, std::cerr);
    // Storage is asked about only if the profile check found nothing, so the console gets one
    // message for the problem. The flag is kept because the notice on screen has to wait for the
    // launch.
    if (!unsaved && !qe::web::WebStorage::available()) {
        std::cerr << "quirnel: this browser keeps no storage for the page; progress will not be saved\n";
        unsaved = true;
    }

    // The game's clock moves with its frames, as a recorded window's does: the driver's frames
    // are whole intervals run at once, and the host's timed answers must see them pass.
    qe::Clock& clock = qe::Clock::getInstance();
    // Starting on a whole second drops the fraction, so 1234.7 becomes 1234.
    clock.setVirtual(std::floor(clock.now()));

    // ?seed=N repeats a run; ?host=consent=1,first_open=1 sets the host as --host does.
    std::optional<unsigned> seed;
    // A missing parameter reads as empty and leaves the seed unset, in which case neither engine
    // is seeded here. Otherwise both get the number before the app is created, and the app
    // receives it too through its options.
    if (const std::string text = parameter("seed"); !text.empty()) {
        seed = unsigned(std::stoul(text));
        qe::seedSharedRandomEngine(*seed);
        qe::seedLooksRandomEngine(*seed);
    }
    DesktopHostConfig config;
    std::istringstream assignments(parameter("host"));
    // The text is split at commas, so "consent=1,first_open=1" gives two assignments. Empty pieces
    // are skipped, and one that is refused is reported without stopping the rest.
    for (std::string assignment; std::getline(assignments, assignment, ',');) {
        std::string error;
        if (!assignment.empty() && !config.set(assignment, error)) std::cerr << "quirnel: host: " << error << "\n";
    }
    const bool debug = parameter("debug") == "1";

    page.desktopHost = std::make_shared<DesktopHost>(profile, config);
    page.desktopHost->setTimeSource(Driver::secondsSinceLaunch);
    WebHost::Page hostPage;
    hostPage.showText = [](const std::string& title, const std::string& text) {
        // The script side turns both texts into its own strings during the call, so these pointers
        // need not outlive it.
        pageShowText(title.c_str(), text.c_str());
    };
    hostPage.console = [](const std::string& line) { pageConsole(line.c_str()); };
    // The web host wraps the same desktop host that the driver is given later, so both work on one
    // state. It is installed before the app is created.
    VLInterface::setHostChannel(std::make_shared<WebHost>(page.desktopHost, hostPage, debug));

    GameApp::Options appOptions;
    appOptions.seed = seed;
    GameApp& app = quirnelNativeEntry(appOptions);

    // ?renderer=software draws as the headless build does (tests compare the pictures).
    if (parameter("renderer") == "software") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    qe::SdlBackend::Options windowOptions;
    windowOptions.windowWidth = canvasCssWidth();
    windowOptions.windowHeight = canvasCssHeight();
    // The browser's animation frames set the pace, so the backend is told not to pace itself and
    // vertical sync is off.
    windowOptions.externallyPaced = true;
    windowOptions.vsync = false;
    page.backend = std::make_unique<qe::SdlBackend>(windowOptions);
    // The launch is tried only after the window has opened; if either fails, no loop or driver is
    // made.
    if (!page.backend->open() || !page.backend->launch(app)) {
        std::cerr << "quirnel: the page's canvas could not be drawn on\n";
        return 1;
    }
    if (unsaved) LaunchCheck::showUnsavedNotice();

    page.loop = std::make_unique<qe::web::WebLoop>(*page.backend);
    // A refused save can turn up long after the start, so the notice is shown from this callback
    // as well.
    page.loop->setOnSaveFailed([] {
        std::cerr << "quirnel: the browser refused to keep the records; progress will not be saved\n";
        LaunchCheck::showUnsavedNotice();
    });
    page.target = std::make_unique<PageTarget>(*page.backend, *page.loop, app);
    page.driver = std::make_unique<Driver>(*page.target, page.desktopHost.get(), nullptr);
    // By now everything the exported functions reach for is in place, so the page can send driver
    // commands as soon as pageReady tells it. After that main returns and the browser's frames
    // carry the game on.
    page.loop->start();
    pageReady();
    return 0;
}
