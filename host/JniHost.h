#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "host/HostChannel.h"

// The channel to the real host activity in a Java VM. The class is found once, on the thread
// that builds the channel (on a phone only that one sees the app's classes); each method id is
// looked up once by name and signature, misses remembered too. Calls use the calling thread's
// env, attaching the thread if needed. A missing class or method, arguments that misfit the
// signature, or a Java exception give the neutral answer with no exception left pending.
class JniHost : public HostChannel {
public:
    // `className` in JNI form, "com/example/Activity".
    JniHost(JNIEnv* env, const char* className);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool hasHostClass() const { return _class != nullptr; }

    std::optional<bool> callStaticBoolean(const std::string& method, const std::string& signature) override;
    std::optional<int> callStaticInt(const std::string& method, const std::string& signature) override;
    std::optional<float> callStaticFloat(const std::string& method, const std::string& signature) override;
    bool callStaticVoid(const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;

private:
    using Invoke = std::function<void(JNIEnv*, jmethodID, const jvalue*)>;

    JNIEnv* threadEnv() const;
    jmethodID methodId(JNIEnv* env, const std::string& method, const std::string& signature);
    // Makes one call when everything fits; false when it could not be made or it threw.
    bool call(const std::string& method, const std::string& signature, char returnType,
              const std::vector<HostArg>& args, const Invoke& invoke);

    JavaVM* _vm = nullptr;
    jclass _class = nullptr;
    std::mutex _methodsLock;
    // Keyed by name + signature; a null id remembers that the host lacks the method.
    std::map<std::string, jmethodID> _methods;
};
