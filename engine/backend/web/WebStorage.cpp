/*
 * Puts a thin layer over SQLite's default file system that forwards each call and raises g_dirty
 * for those that may change a file. sync() lowers the flag, hands the profile to the page's script
 * and keeps g_syncing set until the script calls quirnelProfileSynced(), which runs the caller's
 * callback. The layer has to be registered before a database opens, since a file keeps the methods
 * it was opened with.
 */
#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace qe::web {
namespace {

bool g_dirty = false;
bool g_syncing = false;
std::function<void(bool)> g_done;

// SQLite's own file system with every file's writes, truncations, syncs and deletes noted.
sqlite3_vfs* g_base = nullptr;
// Static storage, because SQLite keeps the pointers to both tables for as long as they are in use.
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
const sqlite3_io_methods* g_baseMethods = nullptr;

// The base file system's own file object lies directly behind this header in the same block.
// SQLite allocates that block from szOsFile, so the size set in watchWrites() must cover both
// parts.
struct WatchedFile {
    sqlite3_file head;  // must stay first: SQLite hands this struct back as a sqlite3_file
    sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* baseOf(sqlite3_file* file) { return reinterpret_cast<WatchedFile*>(file)->base(); }

int fileClose(sqlite3_file* f) {
    sqlite3_file* base = baseOf(f);
    return base->pMethods ? base->pMethods->xClose(base) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return baseOf(f)->pMethods->xRead(baseOf(f), out, amount, offset);
}
// The flag goes up before the write is forwarded, so a failed or partial write also leads to a
// sync.
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    g_dirty = true;
    return baseOf(f)->pMethods->xWrite(baseOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    g_dirty = true;
    return baseOf(f)->pMethods->xTruncate(baseOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    g_dirty = true;
    return baseOf(f)->pMethods->xSync(baseOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return baseOf(f)->pMethods->xFileSize(baseOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return baseOf(f)->pMethods->xLock(baseOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return baseOf(f)->pMethods->xUnlock(baseOf(f), level); }
int fileCheckReserved(sqlite3_file* f, int* out) {
    return baseOf(f)->pMethods->xCheckReservedLock(baseOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) { return baseOf(f)->pMethods->xFileControl(baseOf(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return baseOf(f)->pMethods->xSectorSize(baseOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) {
    return baseOf(f)->pMethods->xDeviceCharacteristics(baseOf(f));
}

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* base = reinterpret_cast<WatchedFile*>(file)->base();
    // Zeroed so that a base open which never sets pMethods leaves it null, which is what the check
    // below looks for.
    std::memset(base, 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, base, flags, outFlags);
    if (rc != SQLITE_OK || !base->pMethods) {
        // SQLite calls xClose only on a file whose pMethods is set, so null marks this one as not
        // open.
        file->pMethods = nullptr;
        return rc;
    }
    // One wrapper table serves every file. It is filled at the first successful open, and each
    // wrapper then reaches the real method through its own file's base table.
    if (!g_baseMethods) {
        g_baseMethods = base->pMethods;
        g_methods = *base->pMethods;
        // Version 1 methods only: shared memory and mapping go unused under exclusive locking.
        g_methods.iVersion = 1;
        g_methods.xClose = fileClose;
        g_methods.xRead = fileRead;
        g_methods.xWrite = fileWrite;
        g_methods.xTruncate = fileTruncate;
        g_methods.xSync = fileSync;
        g_methods.xFileSize = fileSize;
        g_methods.xLock = fileLock;
        g_methods.xUnlock = fileUnlock;
        g_methods.xCheckReservedLock = fileCheckReserved;
        g_methods.xFileControl = fileControl;
        g_methods.xSectorSize = fileSectorSize;
        g_methods.xDeviceCharacteristics = fileDeviceCharacteristics;
    }
    file->pMethods = &g_methods;
    return SQLITE_OK;
}

// Deletes count as writes too: dropping a journal can be the step that completes a commit.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    g_dirty = true;
    return g_base->xDelete(g_base, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}

}  // namespace

extern "C" {
// Called from the page's script by its C name, hence the C linkage and the keep-alive mark.
EMSCRIPTEN_KEEPALIVE void quirnelProfileSynced(int ok) {
    g_syncing = false;
    // The callback is moved out and g_syncing lowered before it runs, because it may start the
    // next sync() and store a new g_done. Clearing g_done afterwards would wipe that new callback.
    std::function<void(bool)> done = std::move(g_done);
    g_done = nullptr;
    if (done) done(ok != 0);
}
}

bool WebStorage::available() {
    return EM_ASM_INT({ return Module["quirnelStorage"] === "ok" ? 1 : 0; }) != 0;
}

void WebStorage::watchWrites() {
    // A second call would find this layer as the default file system and make it forward to itself
    // without end.
    if (g_base) return;
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) return;
    g_vfs = *g_base;
    // Version 1 ends before the optional later entries copied from the base, so SQLite does not
    // look at them.
    g_vfs.iVersion = 1;
    g_vfs.zName = "quirnel-watched";
    g_vfs.szOsFile = int(sizeof(WatchedFile)) + g_base->szOsFile;
    // The forwarded calls pass g_base, so the base still finds its own pAppData there.
    g_vfs.pAppData = nullptr;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    // The 1 makes this the default, so a database opened without naming a file system goes through
    // it.
    sqlite3_vfs_register(&g_vfs, 1);
}

bool WebStorage::hasUnsyncedWrites() { return g_dirty; }

bool WebStorage::syncing() { return g_syncing; }

void WebStorage::sync(std::function<void(bool)> done) {
    if (g_syncing) return;
    g_syncing = true;
    // Lowered before the copy starts, so a write made while it runs raises the flag again and
    // stays due.
    g_dirty = false;
    g_done = std::move(done);
    // Without storage the script calls back at once, before sync() returns, so the flags and
    // g_done must already be set here. The false given to syncfs means from memory to IndexedDB.
    EM_ASM({
        if (Module["quirnelStorage"] !== "ok") { Module["_quirnelProfileSynced"](0); return; }
        FS.syncfs(false, function(err) {
            if (err && Module["quirnelDebug"]) console.warn("quirnel: profile not saved", err);
            Module["_quirnelProfileSynced"](err ? 0 : 1);
        });
    });
}

}  // namespace qe::web
