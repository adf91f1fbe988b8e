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
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    dbPath_.clear();
}

int UserDefault::openDatabase(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !integrityCheckPasses(db_)) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsertStmt_, nullptr);
    if (rc != SQLITE_OK) {
        close();
        return rc;
    }
    dbPath_ = path;
    return SQLITE_OK;
}

void UserDefault::openInMemory() {
    close();
    openDatabase(":memory:");
}

bool UserDefault::open(const std::string& profileDir) {
    close();
    profileDir_ = profileDir;
    std::error_code ec;
    fs::create_directories(profileDir, ec);
    std::string path = (fs::path(profileDir) / kDatabaseFile).string();
    int rc = openDatabase(path);
    if (rc != SQLITE_OK && isBrokenFile(rc)) {
        moveAside(path);
        rc = openDatabase(path);
    }
    if (rc == SQLITE_OK) return true;
    openInMemory();
    return false;
}

void UserDefault::ensureOpen() {
    if (!db_) open(profileDir_.empty() ? defaultProfileDir() : profileDir_);
}

void UserDefault::recoverFromBrokenFile() {
    if (dbPath_.empty() || dbPath_ == ":memory:") return;
    std::string path = dbPath_;
    close();
    moveAside(path);
    if (openDatabase(path) != SQLITE_OK) openInMemory();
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
    // A second try only after the broken file has been replaced by a fresh one.
    for (int attempt = 0; attempt < 2 && upsertStmt_; ++attempt) {
        bindKey(upsertStmt_, key);
        sqlite3_bind_int64(upsertStmt_, 2, value);
        int rc = sqlite3_step(upsertStmt_);
        sqlite3_reset(upsertStmt_);
        sqlite3_clear_bindings(upsertStmt_);
        if (rc == SQLITE_DONE || !isBrokenFile(rc)) return;
        recoverFromBrokenFile();
    }
}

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
