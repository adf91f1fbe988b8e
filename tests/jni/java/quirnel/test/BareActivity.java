package quirnel.test;

/**
 * A host activity from an older build: it knows whether this is the first start and has a
 * banner call of another signature, and nothing else of the bridge. Calls are not recorded;
 * the tests only look at what the game gets back.
 */
public class BareActivity {
    public static boolean getIsFirstOpen() { return true; }
    public static void showBanner(int position) {}
}
