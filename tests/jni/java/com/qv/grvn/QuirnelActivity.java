package com.qv.grvn;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Stands in for the host activity in the bridge tests: every static method the game calls,
 * each writing "name signature arg,arg" to the call list and answering what the test set
 * (false / 0 until then). A method the test marks as failing throws instead. Two overloads
 * with other signatures catch a lookup that ignores the signature.
 */
public class QuirnelActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();

    public static synchronized void answer(String method, boolean value) { answers.put(method, value); }
    public static synchronized void answer(String method, int value) { answers.put(method, value); }
    public static synchronized void answer(String method, float value) { answers.put(method, value); }
    public static synchronized void fail(String method) { failing.add(method); }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static int liveThreads() { return Thread.activeCount(); }

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        failing.clear();
    }

    // What the real host does once its activity is up: load the game and enter it.
    public static void launch(String libraryPath) {
        System.load(libraryPath);
        nativeInit();
    }

    private static native void nativeInit();

    private static synchronized Object record(String method, String signature, Object... args) {
        StringBuilder line = new StringBuilder(method).append(' ').append(signature).append(' ');
        for (int i = 0; i < args.length; ++i) line.append(i == 0 ? "" : ",").append(args[i]);
        calls.add(line.toString().trim());
        if (failing.contains(method)) throw new IllegalStateException(method + " fails on request");
        return answers.get(method);
    }

    private static boolean asBoolean(Object answer) { return answer instanceof Boolean && (Boolean) answer; }
    private static int asInt(Object answer) { return answer instanceof Integer ? (Integer) answer : 0; }
    private static float asFloat(Object answer) { return answer instanceof Float ? (Float) answer : 0f; }

    public static boolean getIsFirstOpen() { return asBoolean(record("getIsFirstOpen", "()Z")); }
    public static void requestEUCheck() { record("requestEUCheck", "()V"); }
    public static int getEUCitizenStatus() { return asInt(record("getEUCitizenStatus", "()I")); }
    public static void initOtherFW() { record("initOtherFW", "()V"); }
    public static boolean getIsIOFWLoaded() { return asBoolean(record("getIsIOFWLoaded", "()Z")); }
    public static void showBanner() { record("showBanner", "()V"); }
    public static float getBannerRatio() { return asFloat(record("getBannerRatio", "()F")); }
    public static void showStartAd() { record("showStartAd", "()V"); }
    public static boolean callShowInstertial() { return asBoolean(record("callShowInstertial", "()Z")); }
    public static void callRateApp() { record("callRateApp", "()V"); }
    public static void visitPrivacy() { record("visitPrivacy", "()V"); }
    public static void boardDone(int kind, int type, int score, int done) {
        record("boardDone", "(IIII)V", kind, type, score, done);
    }
    public static void numbersDone(int score, int done) { record("numbersDone", "(II)V", score, done); }
    public static void driftyDone(int score, int done) { record("driftyDone", "(II)V", score, done); }
    public static void sendFBEvent(String name) { record("sendFBEvent", "(Ljava/lang/String;)V", name); }

    public static void boardDone(int kind, int type) { record("boardDone", "(II)V", kind, type); }
    public static void numbersDone(int score, int done, int extra, int more) {
        record("numbersDone", "(IIII)V", score, done, extra, more);
    }
}
