package android.util;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the phone's log in the bridge tests: d(tag, text) keeps "tag: text" in a list
 * that the test takes. Nothing is printed.
 */
public class Log {
    private static final List<String> lines = new ArrayList<>();

    public static synchronized int d(String tag, String text) {
        lines.add(tag + ": " + text);
        return tag.length() + text.length();
    }

    public static synchronized String[] takeLines() {
        String[] taken = lines.toArray(new String[0]);
        lines.clear();
        return taken;
    }
}
