// The door a Java host opens into the game library. Loading the library binds the host
// class's `static native void nativeInit()` to the entry below; the host calls it once its
// activity is up, with its own env, so the channel finds the class through the app's loader;
// the start-up line goes to the platform's log, android.util.Log on a phone.
#include <jni.h>

#include <memory>
#include <string>

#include "app/NativeEntry.h"
#include "app/VLInterface.h"
#include "host/JniHost.h"
#include "host/JniLog.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

void nativeInit(JNIEnv* env, jclass) {
    VLInterface::setHostChannel(std::make_shared<JniHost>(env, QUIRNEL_JNI_HOST_CLASS));
    // The env is this call's, so the platform's log is reached through it only while it lasts.
    setPlatformLog([env](const std::string& tag, const std::string& line) {
        return jniLogDebug(env, kAndroidLogClass, tag, line);
    });
    quirnelNativeEntry();
    setPlatformLog(nullptr);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) return JNI_ERR;
    if (jclass host = env->FindClass(QUIRNEL_JNI_HOST_CLASS)) {
        const JNINativeMethod entry[] = {
            {const_cast<char*>("nativeInit"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeInit)}};
        env->RegisterNatives(host, entry, 1);
        env->DeleteLocalRef(host);
    }
    // A host without the class or its native method simply never starts the game.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return kJniVersion;
}
