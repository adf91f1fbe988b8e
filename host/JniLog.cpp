#include "host/JniLog.h"

bool jniLogDebug(JNIEnv* env, const char* loggerClass, const std::string& tag, const std::string& line) {
    jclass logger = env->FindClass(loggerClass);
    if (!logger) {
        env->ExceptionClear();
        return false;
    }
    bool logged = false;
    jstring tagText = nullptr, lineText = nullptr;
    if (jmethodID d = env->GetStaticMethodID(logger, "d", "(Ljava/lang/String;Ljava/lang/String;)I")) {
        // The tag and the start-up line are ASCII, which standard and modified UTF-8 spell alike.
        tagText = env->NewStringUTF(tag.c_str());
        if (tagText) lineText = env->NewStringUTF(line.c_str());
        if (lineText) {
            env->CallStaticIntMethod(logger, d, tagText, lineText);
            logged = !env->ExceptionCheck();
        }
    }
    // A missing method, a failed string or a throwing logger leaves its exception here.
    env->ExceptionClear();
    if (lineText) env->DeleteLocalRef(lineText);
    if (tagText) env->DeleteLocalRef(tagText);
    env->DeleteLocalRef(logger);
    return logged;
}
