#include "engine/runtime/UserDefault.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace qe {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseFile = "settings.sqlite";
constexpr const char* kBrokenSuffix = ".broken-";
constexpr int kBusyTimeoutMs = 2000;

// WAL with synchronous=FULL syncs the log on every commit: a set that returned
// survives a killed process and a lost power supply alike.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL);";
constexpr const char* kSelectSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kAllSql = "SELECT key, value FROM settings ORDER BY key";

// Errors that mean the file itself is unusable, as opposed to locked or unwritable:
// only these justify moving the player's file aside.
bool isBrokenFile(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// The full check: quick_check passes a file whose key index disagrees with its table, which
// then fails part way through a session (listing stops short, some reads fail). The table
// is small, so the full check costs little.
bool integrityCheckPasses(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(stmt) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    return ok;
}

// Only the characters that would end or escape the path part of a file URI.
std::string uriEscaped(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Renames the database and its WAL companions to the first free ".broken-N" name.
void moveAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + kBrokenSuffix + std::to_string(n);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        for (const char* companion : {"-wal", "-shm"}) {
            if (fs::exists(path + companion, ec)) fs::rename(path + companion, target + companion, ec);
        }
        return;
    }
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

UserDefault::~UserDefault() { close(); }

std::string UserDefault::defaultProfileDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/quirnel";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quirnel";
}

void UserDefault::close() {
    // An open group's sets are lost with the connection.
    if (inTransaction_) failedWrites_ += groupWrites_;
    inTransaction_ = groupFailed_ = false;
    groupWrites_ = 0;
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    dbPath_.clear();
    mode_ = Mode::Closed;
}

int UserDefault::openDatabase(const std::string& path, bool readOnly, bool uri) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (uri) flags |= SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // A write-protected file opens read-only even when asked for read-write.
        if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) rc = SQLITE_READONLY;
    }
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !integrityCheckPasses(db_)) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &selectStmt_, nullptr);
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsertStmt_, nullptr);
    if (rc != SQLITE_OK) {
        close();
        return rc;
    }
    dbPath_ = path;
    mode_ = readOnly ? Mode::ReadOnly : Mode::Writable;
    return SQLITE_OK;
}

// A store that exists but cannot be written still shows the player's records. Without
// write access next to it the log index cannot be made, so the last resort reads the
// file as it stands.
int UserDefault::openReadOnly(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return SQLITE_CANTOPEN;
    int rc = openDatabase(path, true);
    if (rc != SQLITE_OK) rc = openDatabase("file:" + uriEscaped(path) + "?immutable=1", true, true);
    if (rc == SQLITE_OK) dbPath_ = path;
    return rc;
}

void UserDefault::openInMemory() {
    close();
    if (openDatabase(":memory:", false) == SQLITE_OK) mode_ = Mode::MemoryOnly;
}

bool UserDefault::open(const std::string& profileDir) {
    close();
    failedWrites_ = 0;
    profileDir_ = profileDir;
    std::error_code ec;
    fs::create_directories(profileDir, ec);
    std::string path = (fs::path(profileDir) / kDatabaseFile).string();
    int rc = openDatabase(path, false);
    if (rc != SQLITE_OK && isBrokenFile(rc)) {
        moveAside(path);
        rc = openDatabase(path, false);
    }
    if (rc == SQLITE_OK) return true;
    if (openReadOnly(path) == SQLITE_OK) return false;
    openInMemory();
    return false;
}

void UserDefault::ensureOpen() {
    if (!db_) open(profileDir_.empty() ? defaultProfileDir() : profileDir_);
}

void UserDefault::recoverFromBrokenFile() {
    // A file we may not write is not ours to move either.
    if (mode_ != Mode::Writable) return;
    std::string path = dbPath_;
    close();
    moveAside(path);
    if (openDatabase(path, false) != SQLITE_OK) openInMemory();
}

bool UserDefault::read(const std::string& key, std::int64_t& out) {
    ensureOpen();
    if (!selectStmt_) return false;
    bindKey(selectStmt_, key);
    int rc = sqlite3_step(selectStmt_);
    bool found = rc == SQLITE_ROW;
    if (found) out = sqlite3_column_int64(selectStmt_, 0);
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    if (!found && rc != SQLITE_DONE && isBrokenFile(rc)) recoverFromBrokenFile();
    return found;
}

void UserDefault::write(const std::string& key, std::int64_t value) {
    ensureOpen();
    if (!upsertStmt_ || groupFailed_) {
        ++failedWrites_;
        return;
    }
    if (groupDepth_ > 0 && !inTransaction_) {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            ++failedWrites_;
            groupFailed_ = true;
            return;
        }
        inTransaction_ = true;
    }
    // A second try only after the broken file has been replaced by a fresh one.
    for (int attempt = 0; attempt < 2 && upsertStmt_; ++attempt) {
        bindKey(upsertStmt_, key);
        sqlite3_bind_int64(upsertStmt_, 2, value);
        int rc = sqlite3_step(upsertStmt_);
        sqlite3_reset(upsertStmt_);
        sqlite3_clear_bindings(upsertStmt_);
        if (rc == SQLITE_DONE) {
            if (inTransaction_) ++groupWrites_;
            if (writeObserver_) writeObserver_();
            return;
        }
        if (inTransaction_) {
            // Half a group must not reach the disk: drop what it wrote so far.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            failedWrites_ += groupWrites_ + 1;
            inTransaction_ = false;
            groupWrites_ = 0;
            groupFailed_ = true;
            if (isBrokenFile(rc)) recoverFromBrokenFile();
            return;
        }
        if (!isBrokenFile(rc)) break;
        recoverFromBrokenFile();
    }
    ++failedWrites_;
}

void UserDefault::beginGroup() { ++groupDepth_; }

void UserDefault::endGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    if (inTransaction_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        failedWrites_ += groupWrites_;
    }
    inTransaction_ = groupFailed_ = false;
    groupWrites_ = 0;
}

UserDefault::Transaction::Transaction() { getInstance().beginGroup(); }

UserDefault::Transaction::~Transaction() { getInstance().endGroup(); }

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::int64_t value = 0;
    if (!read(key, value)) return defaultValue;
    // A 64-bit value read through the 32-bit accessor does not fit: treat it as absent.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { write(key, value); }

std::int64_t UserDefault::getInt64ForKey(const std::string& key, std::int64_t defaultValue) {
    std::int64_t value = 0;
    return read(key, value) ? value : defaultValue;
}

void UserDefault::setInt64ForKey(const std::string& key, std::int64_t value) { write(key, value); }

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::int64_t value = 0;
    return read(key, value) ? value != 0 : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { write(key, value ? 1 : 0); }

std::map<std::string, std::int64_t> UserDefault::allKeys() {
    ensureOpen();
    std::map<std::string, std::int64_t> result;
    sqlite3_stmt* stmt = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, kAllSql, -1, &stmt, nullptr) != SQLITE_OK) return result;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        int len = sqlite3_column_bytes(stmt, 0);
        result[std::string(reinterpret_cast<const char*>(key), len)] = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace qe
