#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "app/GameApp.h"
#include "app/NativeEntry.h"
#include "app/RunTeardown.h"
#include "app/ScreenFit.h"
#include "app/VLInterface.h"
#include "blocks/GorvanScene.h"
#include "data/CollectionDB.h"
#include "desktop/Autoplay.h"
#include "desktop/CommandLine.h"
#include "desktop/Driver.h"
#include "desktop/FileClash.h"
#include "desktop/LaunchCheck.h"
#include "desktop/PrivacyOpener.h"
#include "desktop/ProfileLock.h"
#include "desktop/QuietLog.h"
#include "desktop/ScriptHead.h"
#include "desktop/SessionRecorder.h"
#include "desktop/StopSignals.h"
#include "desktop/StoreReport.h"
#include "desktop/TestScenes.h"
#include "engine/backend/null/HeadlessBackend.h"
#include "engine/backend/sdl/AssetLocator.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/VideoSession.h"
#include "engine/scene/DecodedImageCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/DesktopHost.h"
#include "menu/GorvanTitle.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// Headless frames: 1/60 s of virtual time each.
class HeadlessTarget : public DriverTarget {
public:
    HeadlessTarget(qe::HeadlessBackend& backend, SessionRecorder* recorder) : _backend(backend), _recorder(recorder) {}
    void frames(int count) override {
        for (int i = 0; i < count && !StopSignals::endRunIfAsked(); ++i) _backend.frames(1);
    }
    void enterBackground() override {
        if (_recorder) _recorder->lifecycle(true);
        _backend.enterBackground();
    }
    void enterForeground() override {
        if (_recorder) _recorder->lifecycle(false);
        _backend.enterForeground();
    }
    bool resize(int width, int height) override {
        qe::Director::getInstance()->setFrameSize(float(width), float(height));
        if (_recorder) _recorder->playAreaChanged();
        return true;
    }
    bool screenshot(const std::string& file) override {
        return qe::saveScreenshot(file, qe::Director::getInstance()->getFrameSize());
    }

private:
    qe::HeadlessBackend& _backend;
    SessionRecorder* _recorder;
};

// Window frames: real frames, shown as they run.
class WindowTarget : public DriverTarget {
public:
    WindowTarget(qe::SdlBackend& backend, qe::Application& app, SessionRecorder* recorder)
        : _backend(backend), _app(app), _recorder(recorder) {}
    // A window closed or a stop signal ends the run for whatever drives the frames too.
    void frames(int count) override {
        for (int i = 0; i < count; ++i)
            if (!_backend.frame()) {
                _closed = !StopSignals::received() && !qe::Director::getInstance()->isEnded();
                qe::Director::getInstance()->end();
                return;
            }
    }
    // The player closed the window (or quit with the keys).
    bool closed() const { return _closed; }
    void enterBackground() override {
        if (_recorder) _recorder->lifecycle(true);
        _app.applicationDidEnterBackground();
    }
    void enterForeground() override {
        if (_recorder) _recorder->lifecycle(false);
        _app.applicationWillEnterForeground();
    }
    bool resize(int width, int height) override { return _backend.resizeWindow(width, height); }
    unsigned long presentedFrames() const override { return _backend.presentedFrames(); }
    // What the window itself shows, read back after one more frame.
    bool screenshot(const std::string& file) override {
        bool saved = false;
        _backend.setOnFrame([&] { saved = _backend.saveWindowScreenshot(file); });
        qe::Director::getInstance()->requestRedraw();
        _backend.frame();
        _backend.setOnFrame(nullptr);
        return saved;
    }

private:
    qe::SdlBackend& _backend;
    qe::Application& _app;
    SessionRecorder* _recorder;
    bool _closed = false;
};

constexpr const char* kNoDisplay = "no display to open a window on; try --headless";

int usageError(const std::string& message) {
    std::cerr << "quirnel: " << message << "\n";
    return kExitUsage;
}

// The bot's games; returns the exit code. A player who closes the window stops the bot there.
int autoplay(const CommandLine& options, unsigned seed, DriverTarget& target, SessionRecorder* recorder,
             const std::function<bool()>& closedByPlayer = nullptr) {
    Autoplay::Options games;
    games.games = options.autoplayGames;
    games.seed = seed;
    if (recorder) games.onCommand = [recorder](const std::string& command) { recorder->command(command); };
    AutoplayMode::parse(options.modeName, games.modes);
    Autoplay bot(target, std::cout, games);
    if (bot.run()) return 0;
    if (closedByPlayer && closedByPlayer()) return 0;
    if (StopSignals::received()) return kExitFailure;  // said once, at the end
    std::cerr << "quirnel: autoplay stopped: " << bot.fault() << "\n";
    return kExitFailure;
}

// Script and screenshot work, in that order; returns the exit code.
int drive(const CommandLine& options, bool headApplied, DriverTarget& target, DesktopHost& host,
          qe::RecordingAudio* audio, SessionRecorder* recorder) {
    if (!options.script.empty() || (options.headless && options.screenshotFile.empty())) {
        Driver driver(target, &host, audio);
        driver.setHeadApplied(headApplied);
        if (recorder) driver.setCommandObserver([recorder](const std::string& command) { recorder->command(command); });
        if (options.script.empty() || options.script == "-") {
            driver.run(std::cin, std::cout);
        } else {
            std::ifstream script(options.script);
            if (!script) return usageError("cannot read the script '" + options.script + "'");
            driver.run(script, std::cout);
        }
        if (driver.finished()) return 0;
    }
    if (!options.screenshotFile.empty()) {
        const double remaining = options.screenshotAfter - Driver::secondsSinceLaunch();
        if (remaining > 0) target.frames(int(std::lround(remaining / Driver::kFrameSeconds)));
        if (!Driver::frameFitsScreenshot()) {
            std::cerr << "quirnel: the frame is larger than a screenshot takes (" << CommandLine::kMaxFramePixels
                      << " pixels at most)\n";
            return kExitFailure;
        }
        if (!qe::saveScreenshot(options.screenshotFile, qe::Director::getInstance()->getFrameSize())) {
            std::cerr << "quirnel: could not save the screenshot '" << options.screenshotFile << "'\n";
            return kExitFailure;
        }
    }
    return 0;
}

// --help and --version are answered at once; nothing when the game is to run.
std::optional<int> answerAtOnce(const CommandLine& options) {
    if (!options.error.empty()) return usageError(options.error);
    if (options.showHelp) {
        std::cout << CommandLine::helpText();
        return 0;
    }
    if (options.showVersion) {
        std::cout << "quirnel " << QUIRNEL_VERSION << "\n";
        return 0;
    }
    return std::nullopt;
}

// The assets folder, found and checked; the exit code when the game cannot use it.
std::optional<int> useAssets(const CommandLine& options, const char* argv0) {
    const std::string assets = options.assetsDir.empty() ? qe::findAssetRoot(argv0) : options.assetsDir;
    std::error_code ignored;
    if (assets.empty() || !std::filesystem::is_directory(assets, ignored))
        return usageError("no assets folder found" + (assets.empty() ? std::string() : " at '" + assets + "'") +
                          " (use --assets DIR)");
    qe::FileUtils::getInstance().setAssetRoot(assets);
    if (auto problem = LaunchCheck::assetProblem(assets, std::cerr)) {
        std::cerr << "quirnel: " << *problem << "\n";
        return kExitFailure;
    }
    return std::nullopt;
}

// What a script file's head says about the launch.
struct ScriptStart {
    ScriptHead head;
    bool headApplied = false;
    // A recording's head names its clock: a window replays it on the recorded frame steps.
    bool replaying = false;
};

// A script file's head is the launch's own: what the command line leaves open, it sets.
// Pipes are read once, by the driver, so their heads act after launch.
std::optional<int> readScriptHead(CommandLine& options, ScriptStart& start) {
    std::error_code ignored;
    if (options.script.empty() || options.script == "-" || !std::filesystem::is_regular_file(options.script, ignored))
        return std::nullopt;
    std::ifstream script(options.script);
    if (!script) return usageError("cannot read the script '" + options.script + "'");
    std::string why;
    if (!ScriptHead::read(script, start.head, why)) return usageError("the script '" + options.script + "', " + why);
    if (start.head.stored && options.profileDir.empty())
        return usageError("the script sets the profile as its recording found it: give the profile to replay on "
                          "with --profile DIR");
    start.head.applyTo(options);
    start.headApplied = true;
    start.replaying = start.head.clock.has_value();
    return std::nullopt;
}

// Headless time is virtual: the clock moves only with the frames. So does a recorded
// window's, or its replay could not follow it. Autoplay and recordings always have a seed,
// so that every run can be repeated.
std::optional<unsigned> startClockAndSeed(const CommandLine& options, bool recording) {
    qe::Clock& clock = qe::Clock::getInstance();
    if (options.clockStart)
        clock.setVirtual(*options.clockStart);
    else if (options.headless || recording)
        clock.setVirtual(std::floor(clock.now()));
    std::optional<unsigned> seed = options.seed;
    if (!seed && (options.autoplayGames > 0 || recording)) seed = unsigned(clock.now());
    if (seed) {
        qe::seedSharedRandomEngine(*seed);
        qe::seedLooksRandomEngine(*seed);
    }
    return seed;
}

std::shared_ptr<DesktopHost> installHost(const CommandLine& options, const std::string& profile) {
    auto host = std::make_shared<DesktopHost>(profile, options.host);
    if (options.headless || !options.script.empty()) host->setHistoryLimit(Driver::kRecentHistory);
    host->setTimeSource(Driver::secondsSinceLaunch);
    QuietLog::attach(*host);
    VLInterface::setHostChannel(host);
    return host;
}

// A headless run hears its sounds as a list the driver reads.
std::shared_ptr<qe::RecordingAudio> installHeadlessAudio(const CommandLine& options) {
    if (!options.headless) return nullptr;
    auto audio = std::make_shared<qe::RecordingAudio>();
    audio->setTimeSource(Driver::secondsSinceLaunch);
    qe::AudioEngine::setInstance(audio);
    return audio;
}

GameApp::Options appOptionsFor(const CommandLine& options, std::optional<unsigned> seed) {
    GameApp::Options appOptions;
    appOptions.seed = seed;
    if (options.autoplayGames > 0) {
        // The bot starts where a player does.
    } else if (!options.testScene.empty())
        appOptions.firstScene = [name = options.testScene](bool) { return createDriverTestScene(name); };
    else if (options.modeKind)
        // Through the title, so that leaving the game lands where a player who chose it would be.
        appOptions.firstScene = [mode = AutoplayMode{options.modeKind, options.modeType}](bool) {
            qe::Scene* scene = GorvanTitle::createScene();
            if (GorvanTitle* title = GorvanTitle::getInstance()) Autoplay::startOn(*title, mode);
            return scene;
        };
    return appOptions;
}

// What a launched run needs, whichever backend plays it.
struct Run {
    const CommandLine& options;
    GameApp& app;
    DesktopHost& host;
    qe::RecordingAudio* audio;
    const ScriptStart& script;
    std::optional<unsigned> seed;
    const std::string& profile;
    SessionRecorder& recorder;
    SessionRecorder* record;  // the recorder when recording, else null
    // Starts the recording, if any, after launch; false when it cannot be written.
    std::function<bool()> startRecording;
};

int runHeadless(Run& run) {
    const CommandLine& options = run.options;
    qe::HeadlessBackend backend = options.windowWidth > 0
                                      ? qe::HeadlessBackend(qe::Size(float(options.windowWidth), float(options.windowHeight)))
                                      : qe::HeadlessBackend();
    int exitCode = 0;
    if (!backend.launch(run.app) || !run.startRecording()) {
        exitCode = kExitFailure;
    } else {
        HeadlessTarget target(backend, run.record);
        exitCode = options.autoplayGames > 0
                       ? autoplay(options, *run.seed, target, run.record)
                       : drive(options, run.script.headApplied, target, run.host, run.audio, run.record);
    }
    run.recorder.finish();
    endGameProcess();
    return exitCode;
}

int runInWindow(Run& run, StoreReport& storeReport, bool unsaved) {
    const CommandLine& options = run.options;
    SessionRecorder& recorder = run.recorder;
    SessionRecorder* record = run.record;
    qe::SdlBackend::Options windowOptions;
    windowOptions.windowWidth = options.windowWidth;
    windowOptions.windowHeight = options.windowHeight;
    windowOptions.needsDisplay = true;
    windowOptions.keepWindowState = true;
    windowOptions.fixedStep = record || run.script.replaying;
    windowOptions.renderer = options.renderer;
    qe::SdlBackend backend(windowOptions);
    backend.setStopCheck(StopSignals::endRunIfAsked);
    backend.setOnDisplayLost([&recorder] {
        recorder.finish();
        std::cerr << "quirnel: the display went away; the records are kept" << std::endl;
    });
    if (record) {
        backend.setOnLifecycle([record](bool background) { record->lifecycle(background); });
        backend.setOnResize([record](int, int) { record->playAreaChanged(); });
    }
    int exitCode = 0;
    if (!backend.open()) {
        exitCode = usageError(kNoDisplay);
    } else {
        openPrivacyOnTheDesktop(run.host, (std::filesystem::path(run.profile) / DesktopHost::kLogFile).string());
        QuietLog::quietAlsa();
        const bool launched = backend.launch(run.app);
        if (launched) storeReport.showInWindow();
        if (launched && unsaved) LaunchCheck::showUnsavedNotice();
        // The sound device opens after the first frame: a silent one is told of then.
        if (auto* audio = dynamic_cast<qe::SdlAudio*>(&qe::AudioEngine::getInstance()))
            audio->setOnSilent([](const std::string& why) { std::cerr << "quirnel: " << why << "; playing without sound\n"; });
        if (!launched || !run.startRecording()) {
            exitCode = kExitFailure;
        } else if (options.autoplayGames > 0) {
            WindowTarget target(backend, run.app, record);
            exitCode = autoplay(options, *run.seed, target, record, [&target] { return target.closed(); });
        } else if (options.script.empty() && options.screenshotFile.empty()) {
            exitCode = backend.run();
        } else {
            WindowTarget target(backend, run.app, record);
            exitCode = drive(options, run.script.headApplied, target, run.host, nullptr, record);
        }
        recorder.finish();
        backend.saveWindowState();
    }
    // The window's renderer must still be there while textures go.
    endGameProcess();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(argc, argv);
    if (auto answered = answerAtOnce(options)) return *answered;

    QuietLog::install(options.verbose);
    // A window needs a display before anything is written to the profile.
    qe::VideoSession video;
    if (!options.headless && !video.open()) return usageError(kNoDisplay);

    if (auto problem = LaunchCheck::usageProblem(options)) return usageError(*problem);
    if (auto problem = FileClash::problem(options)) return usageError(*problem);
    StopSignals::install();
    if (auto failed = useAssets(options, argv[0])) return *failed;

    ScriptStart script;
    if (auto failed = readScriptHead(options, script)) return *failed;
    const bool recording = !options.recordFile.empty();

    const std::string profile = options.profileDir.empty() ? qe::UserDefault::defaultProfileDir() : options.profileDir;
    ProfileLock profileLock;
    if (!profileLock.acquire(profile)) return profileLock.refuse(std::cerr, !options.headless);
    StoreReport storeReport(std::cerr);
    qe::UserDefault::getInstance().open(profile);
    // A replay starts from the store its recording started from; a recording keeps that store.
    if (script.head.stored && !qe::UserDefault::getInstance().replaceAll(*script.head.stored)) {
        std::cerr << "quirnel: cannot set the profile '" << profile << "' as the recording found it\n";
        return kExitFailure;
    }
    const auto storedAtStart = recording ? qe::UserDefault::getInstance().allKeys() : std::map<std::string, std::int64_t>{};
    const bool unsaved = LaunchCheck::reportUnsavedProfile(profile, std::cerr);
    QuietLog::open((std::filesystem::path(profile) / DesktopHost::kLogFile).string());
    // Decoded sprite sheets are kept for the next launch: beside a profile given on the
    // command line (so that a test's or a benchmark's runs keep to themselves), else in the
    // user's cache folder.
    qe::DecodedImageCache::useFolder(options.profileDir.empty() ? qe::DecodedImageCache::defaultFolder()
                                                                : profile + "/cache");
    // The profile is ours alone, and so is its cache: what a killed run was writing is junk.
    qe::DecodedImageCache::removeUnfinished();

    const std::optional<unsigned> seed = startClockAndSeed(options, recording);
    const double clockStart = qe::Clock::getInstance().now();
    std::shared_ptr<DesktopHost> host = installHost(options, profile);
    std::shared_ptr<qe::RecordingAudio> audio = installHeadlessAudio(options);
    GameApp& app = quirnelNativeEntry(appOptionsFor(options, seed));

    SessionRecorder recorder;
    SessionRecorder* record = recording ? &recorder : nullptr;
    // After launch, which fits the play area: the head records the shape the scenes took.
    auto startRecording = [&] {
        if (!record) return true;
        const qe::Size area = qe::Director::getInstance()->getPlayAreaInPixels().size;
        if (!recorder.open(options.recordFile, *seed, clockStart, int(std::lround(area.width)),
                           int(std::lround(area.height)),
                           ScriptHead::launchLines(options, host->firstOpenAnswer(), storedAtStart))) {
            std::cerr << "quirnel: cannot write the recording '" << options.recordFile << "'\n";
            return false;
        }
        recorder.listen();
        return true;
    };

    Run run{options, app, *host, audio.get(), script, seed, profile, recorder, record, startRecording};
    // Each run ends the game's process state itself: a window's while its renderer is there.
    const int exitCode = options.headless ? runHeadless(run) : runInWindow(run, storeReport, unsaved);
    return StopSignals::exitCode(exitCode, std::cerr);
}
