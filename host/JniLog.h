#pragma once

#include <jni.h>

#include <string>

// The platform's own log as a Java VM offers it: the static `int d(String tag, String text)`
// of a logger class, on a phone "android/util/Log". Runs on the calling thread with that
// thread's env. False, with no exception left pending, when the VM has no such class or
// method or the call throws.
constexpr const char* kAndroidLogClass = "android/util/Log";
bool jniLogDebug(JNIEnv* env, const char* loggerClass, const std::string& tag, const std::string& line);
