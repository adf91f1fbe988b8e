#pragma once

#include <functional>

namespace qe::web {

// The profile folder of the page: a file system the page's script mounts before the game
// starts and fills from the browser's IndexedDB, and that is written back there after the
// settings store commits. All calls are on the page's one thread.
class WebStorage {
public:
    static constexpr const char* kProfileDir = "/profile";

    // Whether the page could load the profile from IndexedDB (not in some private modes,
    // or without IndexedDB at all). Without it the game plays on with records in memory.
    static bool available();

    // Makes SQLite's default file system one that notes every write, so that the loop knows
    // a commit has to reach IndexedDB. Call once before the store opens.
    static void watchWrites();
    // Something was written since the last sync began.
    static bool hasUnsyncedWrites();

    // Starts writing the profile back to IndexedDB; `done` runs when it has finished, with
    // false when it failed (quota, storage taken away). One sync at a time: a call while one
    // runs only marks that another is due.
    static void sync(std::function<void(bool ok)> done);
    static bool syncing();
};

}  // namespace qe::web
