#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/NativeEntry.h"
#include "app/VLInterface.h"
#include "engine/runtime/Director.h"
#include "host/JniHost.h"
#include "host/JniLog.h"

#if defined(__SANITIZE_ADDRESS__)
// The JVM takes SIGSEGV for its own null checks and never frees what it keeps for the process.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }
#endif

namespace {

// Class names are in the slash form that FindClass takes.
constexpr const char* kStandIn = "com/qv/grvn/QuirnelActivity";
constexpr const char* kBareHost = "quirnel/test/BareActivity";

// Set once the VM has started and null again after it is destroyed; the tests in between share it.
JavaVM* vm = nullptr;
// Guards jvmMessages, which the VM may extend from its own threads while a test reads it.
std::mutex jvmMessagesLock;
std::string jvmMessages;

// The JVM prints through this from whichever thread it is on.
jint keepJvmMessage(FILE*, const char* format, va_list args) {
    // A longer message is cut to 1023 characters, but the returned length is the full one, as
    // vfprintf's caller would expect.
    char line[1024];
    const int length = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard<std::mutex> lock(jvmMessagesLock);
    jvmMessages += line;
    return length;
}

// Reads and empties in one step under the lock, so a message is handed over once and none is lost
// between the two.
std::string takeJvmMessages() {
    std::lock_guard<std::mutex> lock(jvmMessagesLock);
    return std::exchange(jvmMessages, {});
}

// One JVM for the test program: a process can start only one. -Xcheck:jni turns JNI misuse
// (a call with an exception pending, leaked local references) into warnings, which the
// tests collect instead of the JVM printing them.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option below points into this string, so it has to live until JNI_CreateJavaVM
        // returns.
        std::string classPath = std::string("-Djava.class.path=") + QUIRNEL_TEST_STANDIN_JAR;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepJvmMessage)}};
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_6;
        // The "vfprintf" option carries its function in extraInfo; the other two are plain text
        // and leave it null.
        init.nOptions = std::size(options);
        init.options = options;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init), JNI_OK);
    }
    void TearDown() override {
        // The pointer is still null if the VM failed to start.
        if (vm) vm->DestroyJavaVM();
        vm = nullptr;
    }
};
// Registered during static initialisation, hence before the tests run and without a main of its
// own here. gtest takes ownership of the object and deletes it.
const auto* const jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// GetEnv answers for the calling thread and leaves env null if that thread is not attached. The
// thread that created the VM is attached already.
JNIEnv* mainEnv() {
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// A Java string that lives to the end of the full expression that made it.
class LocalText {
public:
    LocalText(JNIEnv* env, const char* text) : _env(env), _ref(env->NewStringUTF(text)) {}
    // The test's main thread never returns to Java, which is what would normally release local
    // references, so they are deleted by hand.
    ~LocalText() { _env->DeleteLocalRef(_ref); }
    jstring get() const { return _ref; }

private:
    JNIEnv* _env;
    jstring _ref;
};

// The strings a stand-in's static `String[] method()` hands over.
std::vector<std::string> takeStrings(JNIEnv* env, const char* className, const char* method) {
    std::vector<std::string> taken;
    jclass cls = env->FindClass(className);
    if (!cls) return taken;
    jmethodID id = env->GetStaticMethodID(cls, method, "()[Ljava/lang/String;");
    auto list = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, id));
    // The exception has to be looked at before the list is touched: after a throw the result is
    // not usable, and few JNI calls are allowed while one is pending.
    if (env->ExceptionCheck()) {
        ADD_FAILURE() << className << "." << method << " threw";
        env->ExceptionClear();
    } else {
        for (jsize i = 0; i < env->GetArrayLength(list); ++i) {
            auto line = static_cast<jstring>(env->GetObjectArrayElement(list, i));
            const char* chars = env->GetStringUTFChars(line, nullptr);
            taken.emplace_back(chars);
            env->ReleaseStringUTFChars(line, chars);
            // Every element fetched is a new local reference. Dropping it inside the loop keeps a
            // list of 200 lines from piling up 200 of them.
            env->DeleteLocalRef(line);
        }
        env->DeleteLocalRef(list);
    }
    env->DeleteLocalRef(cls);
    return taken;
}

// Drives the stand-in's own controls, which the game never calls.
class StandIn {
public:
    // The lookup may fail, so found() has to be checked before any other method is used.
    explicit StandIn(JNIEnv* env) : _env(env), _class(env->FindClass(kStandIn)) {}
    ~StandIn() { _env->DeleteLocalRef(_class); }

    bool found() const { return _class != nullptr; }
    void reset() { callVoid("reset", "()V"); }
    // The C++ type of `value` selects the overload and so the Java signature. A ratio must be
    // passed as a float, since a double literal would be ambiguous between the three.
    void answer(const char* method, bool value) {
        callVoid("answer", "(Ljava/lang/String;Z)V", LocalText(_env, method).get(), jboolean(value));
    }
    void answer(const char* method, int value) {
        callVoid("answer", "(Ljava/lang/String;I)V", LocalText(_env, method).get(), jint(value));
    }
    void answer(const char* method, float value) {
        callVoid("answer", "(Ljava/lang/String;F)V", LocalText(_env, method).get(), jfloat(value));
    }
    void fail(const char* method) { callVoid("fail", "(Ljava/lang/String;)V", LocalText(_env, method).get()); }
    void launch(const char* libraryPath) {
        callVoid("launch", "(Ljava/lang/String;)V", LocalText(_env, libraryPath).get());
    }

    int liveThreads() {
        const jint count = _env->CallStaticIntMethod(_class, _env->GetStaticMethodID(_class, "liveThreads", "()I"));
        // No real count is negative, so -1 cannot be mistaken for one.
        return thrown() ? -1 : count;
    }

    std::vector<std::string> takeCalls() { return takeStrings(_env, kStandIn, "takeCalls"); }

private:
    // Reports an exception as a test failure and clears it, so that the next JNI call is allowed
    // and the failure is not reported a second time in TearDown.
    bool thrown() {
        const bool threw = _env->ExceptionCheck();
        EXPECT_FALSE(threw) << "the stand-in threw";
        if (threw) _env->ExceptionClear();
        return threw;
    }
    // The values go on through C varargs, where jboolean is promoted to int and jfloat to double,
    // as JNI's variadic calls expect. A LocalText made in the caller's argument list outlives this
    // call.
    template <class... Values>
    void callVoid(const char* name, const char* signature, Values... values) {
        _env->CallStaticVoidMethod(_class, _env->GetStaticMethodID(_class, name, signature), values...);
        thrown();
    }

    JNIEnv* _env;
    jclass _class;
};

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        env = mainEnv();
        standIn = std::make_unique<StandIn>(env);
        ASSERT_TRUE(standIn->found());
        standIn->reset();
        VLInterface::setCanShowAds(true);
        // Drops whatever the set-up or the previous clean-up made the VM print, so that TearDown
        // judges only the test's own calls.
        takeJvmMessages();
    }
    void TearDown() override {
        // Checked before the clean-up below, whose own JNI use should not count against the test.
        EXPECT_EQ(takeJvmMessages(), "");
        EXPECT_FALSE(env->ExceptionCheck());
        // Runs after each test, though only the launch test creates the app.
        quirnelNativeExit();
        VLInterface::setHostChannel(nullptr);
        qe::Director::reset();
        // Deletes the class reference while the VM is still there.
        standIn.reset();
    }
    // The host is returned as well as plugged in, so a test can call the channel directly and see
    // results that VLInterface would turn into plain defaults.
    std::shared_ptr<JniHost> plugIn(const char* className) {
        auto host = std::make_shared<JniHost>(env, className);
        VLInterface::setHostChannel(host);
        return host;
    }

    JNIEnv* env = nullptr;
    std::unique_ptr<StandIn> standIn;
};

struct BridgeCase {
    const char* operation;
    std::function<void()> call;
    const char* arrives;
};

// The events share a Java method between start and done, told apart by the last argument: a start
// sends a score of 0 and then 0, a done sends the score and then 1. The negative score shows that
// the sign survives the trip.
std::vector<BridgeCase> bridgeTable() {
    return {
        {"isFirstOpen", [] { VLInterface::isFirstOpen(); }, "getIsFirstOpen ()Z"},
        {"requestCitizenStatus", [] { VLInterface::requestCitizenStatus(); }, "requestEUCheck ()V"},
        {"getCitizenStatus", [] { VLInterface::getCitizenStatus(); }, "getEUCitizenStatus ()I"},
        {"initFrameworks", [] { VLInterface::initFrameworks(); }, "initOtherFW ()V"},
        {"isIOFWLoaded", [] { VLInterface::isIOFWLoaded(); }, "getIsIOFWLoaded ()Z"},
        {"showBanner", [] { VLInterface::showBanner(); }, "showBanner ()V"},
        {"getBannerHeight", [] { VLInterface::getBannerHeight(); }, "getBannerRatio ()F"},
        {"showStartAd", [] { VLInterface::showStartAd(); }, "showStartAd ()V"},
        {"showInstertial", [] { VLInterface::showInstertial(); }, "callShowInstertial ()Z"},
        {"rateApp", [] { VLInterface::rateApp(); }, "callRateApp ()V"},
        {"showPrivacyInfo", [] { VLInterface::showPrivacyInfo(); }, "visitPrivacy ()V"},
        {"sendOrmoGameStartEvent", [] { VLInterface::sendOrmoGameStartEvent(2, 3); }, "boardDone (IIII)V 2,3,0,0"},
        {"sendOrmoGameDoneEvent", [] { VLInterface::sendOrmoGameDoneEvent(1, 2, 4711); },
         "boardDone (IIII)V 1,2,4711,1"},
        {"sendNumbersGameStartEvent", [] { VLInterface::sendNumbersGameStartEvent(); }, "numbersDone (II)V 0,0"},
        {"sendNumbersGameDoneEvent", [] { VLInterface::sendNumbersGameDoneEvent(-7); }, "numbersDone (II)V -7,1"},
        {"sendDriftyGameStartEvent", [] { VLInterface::sendDriftyGameStartEvent(); }, "driftyDone (II)V 0,0"},
        {"sendDriftyGameDoneEvent", [] { VLInterface::sendDriftyGameDoneEvent(321); }, "driftyDone (II)V 321,1"},
        {"sendFBEvent", [] { VLInterface::sendFBEvent("gameover_10"); },
         "sendFBEvent (Ljava/lang/String;)V gameover_10"},
    };
}

TEST_F(JniHostTest, EveryBridgeOperationArrivesWithItsSignatureAndArgumentsInOrder) {
    plugIn(kStandIn);
    for (const BridgeCase& c : bridgeTable()) {
        SCOPED_TRACE(c.operation);
        c.call();
        // Taking the calls also empties the record, so this demands exactly one call per
        // operation, with nothing left over from the one before.
        EXPECT_EQ(standIn->takeCalls(), std::vector<std::string>{c.arrives});
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHostTest, HostAnswersComeBackIncludingTheBannerRatioAsAHeight) {
    plugIn(kStandIn);
    EXPECT_FALSE(VLInterface::isFirstOpen());
    EXPECT_EQ(VLInterface::getCitizenStatus(), 0);
    EXPECT_FALSE(VLInterface::isIOFWLoaded());
    EXPECT_FALSE(VLInterface::showInstertial());

    standIn->answer("getIsFirstOpen", true);
    standIn->answer("getEUCitizenStatus", 2);
    standIn->answer("getIsIOFWLoaded", true);
    standIn->answer("callShowInstertial", true);
    EXPECT_TRUE(VLInterface::isFirstOpen());
    EXPECT_EQ(VLInterface::getCitizenStatus(), 2);
    EXPECT_TRUE(VLInterface::isIOFWLoaded());
    EXPECT_TRUE(VLInterface::showInstertial());

    qe::Director* director = qe::Director::getInstance();
    director->setFrameSize(1080, 1920);
    // The height is the ratio times the design width of 960, not the frame width of 1080: 0.125
    // gives 120 where the frame would give 135, and 0.15626 gives 150.0096, which ends up as 150.
    director->setDesignResolutionSize(960, 1706, qe::ResolutionPolicy::FIXED_WIDTH);
    const struct {
        float ratio;
        int height;
    } banners[] = {{0.0f, 0}, {0.125f, 120}, {0.15626f, 150}};
    for (const auto& b : banners) {
        standIn->answer("getBannerRatio", b.ratio);
        EXPECT_EQ(VLInterface::getBannerHeight(), b.height) << "ratio " << b.ratio;
    }
}

// Runs every query and command of the bridge straight on a channel.
struct Outcome {
    // An empty optional means that no answer came, which differs from an answer of false or 0.
    std::optional<bool> firstOpen, loaded, interstitial;
    std::optional<int> status;
    std::optional<float> ratio;
    // Whether each command was delivered, in the order runBridge sends them: six without
    // arguments, then four with.
    std::vector<bool> commands;
};

Outcome runBridge(HostChannel& host) {
    Outcome out;
    out.firstOpen = host.callStaticBoolean("getIsFirstOpen", "()Z");
    out.loaded = host.callStaticBoolean("getIsIOFWLoaded", "()Z");
    out.interstitial = host.callStaticBoolean("callShowInstertial", "()Z");
    out.status = host.callStaticInt("getEUCitizenStatus", "()I");
    out.ratio = host.callStaticFloat("getBannerRatio", "()F");
    for (const char* method : {"requestEUCheck", "initOtherFW", "showBanner", "showStartAd", "callRateApp",
                               "visitPrivacy"})
        out.commands.push_back(host.callStaticVoid(method, "()V", {}));
    out.commands.push_back(host.callStaticVoid("boardDone", "(IIII)V", {0, 1, 2, 3}));
    out.commands.push_back(host.callStaticVoid("numbersDone", "(II)V", {4, 1}));
    out.commands.push_back(host.callStaticVoid("driftyDone", "(II)V", {5, 1}));
    out.commands.push_back(host.callStaticVoid("sendFBEvent", "(Ljava/lang/String;)V", {std::string("gameover_5")}));
    return out;
}

TEST_F(JniHostTest, HostWithoutTheMethodsGivesNeutralResultsAndKeepsWorking) {
    auto host = plugIn(kBareHost);
    ASSERT_TRUE(host->hasHostClass());
    // The second round checks that a failed lookup, once remembered, gives the same results and
    // still leaves no exception pending.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first lookup" : "remembered lookup");
        const Outcome out = runBridge(*host);
        // The one query that has a value here: with the host class present the channel is expected
        // to say true, while without a class, as in the next test, it says nothing.
        EXPECT_EQ(out.firstOpen, true);
        EXPECT_EQ(out.loaded, std::nullopt);
        EXPECT_EQ(out.interstitial, std::nullopt);
        EXPECT_EQ(out.status, std::nullopt);
        EXPECT_EQ(out.ratio, std::nullopt);
        EXPECT_EQ(out.commands, std::vector<bool>(10, false));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // VLInterface turns the missing answers into 0.
    EXPECT_EQ(VLInterface::getBannerHeight(), 0);
    EXPECT_EQ(VLInterface::getCitizenStatus(), 0);
}

TEST_F(JniHostTest, MissingHostClassGivesNeutralResults) {
    auto host = plugIn("com/qv/grvn/NoSuchActivity");
    EXPECT_FALSE(host->hasHostClass());
    EXPECT_FALSE(env->ExceptionCheck());
    const Outcome out = runBridge(*host);
    EXPECT_EQ(out.firstOpen, std::nullopt);
    EXPECT_EQ(out.status, std::nullopt);
    EXPECT_EQ(out.ratio, std::nullopt);
    EXPECT_EQ(out.commands, std::vector<bool>(10, false));
    EXPECT_FALSE(VLInterface::isFirstOpen());
    EXPECT_TRUE(standIn->takeCalls().empty());
}

TEST_F(JniHostTest, MethodThatThrowsGivesNeutralResultAndClearsTheException) {
    auto host = plugIn(kStandIn);
    // The answer is set to true first, so that an empty result can only come from the throw.
    standIn->answer("getIsFirstOpen", true);
    standIn->fail("getIsFirstOpen");
    standIn->fail("sendFBEvent");
    EXPECT_EQ(host->callStaticBoolean("getIsFirstOpen", "()Z"), std::nullopt);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(host->callStaticVoid("sendFBEvent", "(Ljava/lang/String;)V", {std::string("gameover_20")}));
    EXPECT_FALSE(env->ExceptionCheck());
    // A call after two failures must still go through, which it could not with an exception left
    // pending.
    EXPECT_TRUE(host->callStaticVoid("callRateApp", "()V", {}));
    // The throwing methods are recorded too: the calls did reach Java, and only their results were
    // dropped.
    EXPECT_EQ(standIn->takeCalls(), (std::vector<std::string>{"getIsFirstOpen ()Z",
                                                              "sendFBEvent (Ljava/lang/String;)V gameover_20",
                                                              "callRateApp ()V"}));
}

TEST_F(JniHostTest, ArgumentsThatDoNotFitTheSignatureCallNothing) {
    auto host = plugIn(kStandIn);
    // In order: too few arguments, too many, a string for an int, an int for a string, an object
    // type other than String, no return type, no opening bracket, and a return type that is not
    // void.
    const struct {
        const char* method;
        const char* signature;
        std::vector<HostArg> args;
    } misfits[] = {
        {"boardDone", "(IIII)V", {1, 2}},
        {"boardDone", "(IIII)V", {1, 2, 3, 4, 5}},
        {"boardDone", "(IIII)V", {1, 2, 3, std::string("4")}},
        {"sendFBEvent", "(Ljava/lang/String;)V", {5}},
        {"sendFBEvent", "(Ljava/lang/Object;)V", {std::string("gameover_5")}},
        {"numbersDone", "(II)", {1, 2}},
        {"numbersDone", "II)V", {1, 2}},
        {"getIsFirstOpen", "()Z", {}},
    };
    for (const auto& m : misfits) EXPECT_FALSE(host->callStaticVoid(m.method, m.signature, m.args)) << m.signature;
    // The return type must match the call as well: a void method cannot answer a boolean, nor a
    // float method an int.
    EXPECT_EQ(host->callStaticBoolean("callRateApp", "()V"), std::nullopt);
    EXPECT_EQ(host->callStaticInt("getBannerRatio", "()F"), std::nullopt);
    // The calls are refused before they reach Java; a mismatched argument list passed to JNI would
    // be undefined behaviour.
    EXPECT_TRUE(standIn->takeCalls().empty());
}

// The leak check itself is in TearDown: under -Xcheck:jni the VM warns when local references pile
// up, and any message fails the test. The body only confirms that all the calls arrived.
TEST_F(JniHostTest, ManyStringCallsLeakNoLocalReferences) {
    auto host = plugIn(kStandIn);
    constexpr int kCalls = 200;
    for (int i = 0; i < kCalls; ++i) VLInterface::sendFBEvent("gameover_5");
    EXPECT_EQ(standIn->takeCalls().size(), size_t(kCalls));
}

TEST_F(JniHostTest, CallFromANativeThreadAttachesItUntilItEnds) {
    auto host = plugIn(kStandIn);
    standIn->answer("getEUCitizenStatus", 1);
    // Counted before the worker starts and again after it has ended. A thread that stayed attached
    // to the VM would leave the second count one higher.
    const int threadsBefore = standIn->liveThreads();
    int status = -1;
    bool sent = false;
    std::thread worker([&] {
        status = VLInterface::getCitizenStatus();
        sent = host->callStaticVoid("numbersDone", "(II)V", {12, 1});
    });
    // The worker's results are read only after the join, so status and sent need no lock.
    worker.join();
    EXPECT_EQ(standIn->liveThreads(), threadsBefore);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(sent);
    EXPECT_EQ(standIn->takeCalls(), (std::vector<std::string>{"getEUCitizenStatus ()I", "numbersDone (II)V 12,1"}));
}

TEST_F(JniHostTest, HostLaunchLogsUnderMainAndCreatesTheAppOnTheJavaChannel) {
    standIn->answer("getIsFirstOpen", true);
    // Empties the logger of lines from earlier tests, because the count below must be exactly one.
    takeStrings(env, kAndroidLogClass, "takeLines");
    ::testing::internal::CaptureStderr();
    // The launch goes in through Java, which loads the library and enters the native code as the
    // platform would. No plugIn call comes before it, so the JniHost found below is the one the
    // launch installed.
    standIn->launch(QUIRNEL_TEST_JNI_LIBRARY);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(env->ExceptionCheck());
    const std::vector<std::string> lines = takeStrings(env, kAndroidLogClass, "takeLines");
    ASSERT_EQ(lines.size(), 1u) << "the platform's log has the start-up line";
    // rfind with position 0 looks only at the start, so a result of 0 means the line begins with
    // this text.
    EXPECT_EQ(lines[0].rfind("main: quirnel ", 0), 0u) << lines[0];
    // The line must go to one place only, the platform's log and not standard error as well.
    EXPECT_EQ(log.find("main: "), std::string::npos) << log;
    EXPECT_NE(quirnelApp(), nullptr);
    ASSERT_NE(dynamic_cast<JniHost*>(VLInterface::getHostChannel()), nullptr);
    EXPECT_TRUE(VLInterface::isFirstOpen());
    EXPECT_EQ(standIn->takeCalls(), std::vector<std::string>{"getIsFirstOpen ()Z"});

    // The host's env was lent for that call only; an entry made later logs as the desktop does.
    ::testing::internal::CaptureStderr();
    quirnelNativeEntry();
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("main: quirnel ", 0), 0u);
    EXPECT_TRUE(takeStrings(env, kAndroidLogClass, "takeLines").empty());
}

// A VM without the platform's logger, or with a class of that name lacking its method, takes
// no line and is left with nothing pending; the entry then writes to standard error.
TEST_F(JniHostTest, PlatformLogIsTheVmsLoggerWhereItHasOne) {
    // The three rows are a working logger, a class that does not exist, and a class that exists
    // without the log method.
    const struct {
        const char* loggerClass;
        bool logged;
    } cases[] = {{kAndroidLogClass, true}, {"quirnel/test/NoLogger", false}, {kBareHost, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loggerClass);
        EXPECT_EQ(jniLogDebug(env, c.loggerClass, "main", "a line"), c.logged);
        EXPECT_FALSE(env->ExceptionCheck());
        // Taking the lines empties the logger again, so a row that logs nothing is not judged by
        // the line of the first.
        EXPECT_EQ(takeStrings(env, kAndroidLogClass, "takeLines"),
                  c.logged ? std::vector<std::string>{"main: a line"} : std::vector<std::string>{});
    }
}

}  // namespace
