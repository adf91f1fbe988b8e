/*
 * Carries host calls into Java as JNI static calls. The typed entry points each hand call a return
 * letter and a lambda that runs the matching JNI function; call checks the signature, gets an env
 * for the current thread, resolves the method id, converts the arguments and then runs the lambda.
 * The VM pointer and class reference are set in the constructor and shared by the calling threads,
 * as is the id cache, which has its own lock.
 */
#include "host/JniHost.h"

#include <optional>
#include <vector>

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches, at its exit, a thread that a channel attached.
struct AttachedThread {
    // Stays null on a thread that the VM already knew, so such a thread is not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// A failed JNI step may leave an exception behind; the game never sees it.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JniHost::JniHost(JNIEnv* env, const char* className) {
    if (env->GetJavaVM(&_vm) != JNI_OK) _vm = nullptr;
    if (jclass found = env->FindClass(className)) {
        // FindClass gives a local reference, tied to this thread and to the current native call;
        // the global one lets later calls on other threads use the class.
        _class = static_cast<jclass>(env->NewGlobalRef(found));
        env->DeleteLocalRef(found);
    }
    // A class that was not found leaves an exception pending, and most JNI functions must not be
    // called in that state.
    clearException(env);
}

JniHost::~JniHost() {
    if (!_class) return;
    if (JNIEnv* env = threadEnv()) env->DeleteGlobalRef(_class);
}

JNIEnv* JniHost::threadEnv() const {
    if (!_vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = _vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    const jint attached = _vm->AttachCurrentThread(&env, nullptr);
#else
    const jint attached = _vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) return nullptr;
    // Set only after a successful attach. It arms the thread_local's destructor, which detaches
    // this thread when it ends, as the VM requires of native threads that were attached.
    attachedThread.vm = _vm;
    return env;
}

jmethodID JniHost::methodId(JNIEnv* env, const std::string& method, const std::string& signature) {
    std::lock_guard<std::mutex> lock(_methodsLock);
    // The signature is part of the key so that overloads get separate entries, such as "show()V"
    // and "show(I)V".
    const std::string key = method + signature;
    auto known = _methods.find(key);
    if (known != _methods.end()) return known->second;
    jmethodID id = env->GetStaticMethodID(_class, method.c_str(), signature.c_str());
    if (clearException(env)) id = nullptr;
    _methods[key] = id;
    return id;
}

bool JniHost::call(const std::string& method, const std::string& signature, char returnType,
                   const std::vector<HostArg>& args, const Invoke& invoke) {
    // The signature is checked before anything else because the JNI calls below read the jvalue
    // array by the signature's types and cannot tell what was really stored there.
    if (!_class || !signatureFits(signature, returnType, args)) return false;
    JNIEnv* env = threadEnv();
    if (!env) return false;
    jmethodID id = methodId(env, method, signature);
    if (!id) return false;

    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
        } else {
            // The bridge passes ASCII event names, which standard and modified UTF-8 spell alike.
            jstring text = env->NewStringUTF(std::get<std::string>(args[i]).c_str());
            ready = text != nullptr;
            values[i].l = text;
            if (text) strings.push_back(text);
        }
    }
    // When a string could not be created the loop has stopped early and the call is skipped; the
    // strings made before it are still released below.
    if (ready) invoke(env, id, values.data());
    for (jstring text : strings) env->DeleteLocalRef(text);
    // clearException has to come first: with ready tested first, short-circuiting would leave the
    // exception of a failed string pending.
    return !clearException(env) && ready;
}

std::optional<bool> JniHost::callStaticBoolean(const std::string& method, const std::string& signature) {
    jboolean answer = JNI_FALSE;
    const bool made = call(method, signature, 'Z', {}, [&](JNIEnv* env, jmethodID id, const jvalue* values) {
        // If the Java method threw, this value means nothing; made is then false and the value is
        // dropped.
        answer = env->CallStaticBooleanMethodA(_class, id, values);
    });
    if (!made) return std::nullopt;
    return answer == JNI_TRUE;
}

std::optional<int> JniHost::callStaticInt(const std::string& method, const std::string& signature) {
    jint answer = 0;
    const bool made = call(method, signature, 'I', {}, [&](JNIEnv* env, jmethodID id, const jvalue* values) {
        answer = env->CallStaticIntMethodA(_class, id, values);
    });
    if (!made) return std::nullopt;
    return int(answer);
}

std::optional<float> JniHost::callStaticFloat(const std::string& method, const std::string& signature) {
    jfloat answer = 0;
    const bool made = call(method, signature, 'F', {}, [&](JNIEnv* env, jmethodID id, const jvalue* values) {
        answer = env->CallStaticFloatMethodA(_class, id, values);
    });
    if (!made) return std::nullopt;
    return float(answer);
}

bool JniHost::callStaticVoid(const std::string& method, const std::string& signature,
                             const std::vector<HostArg>& args) {
    return call(method, signature, 'V', args, [&](JNIEnv* env, jmethodID id, const jvalue* values) {
        env->CallStaticVoidMethodA(_class, id, values);
    });
}
