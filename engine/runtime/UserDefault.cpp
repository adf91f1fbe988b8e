#include "engine/runtime/UserDefault.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

constexpr const char* kFreshSuffix = ".new";
// The log is folded back every 32 pages and cut back to this size, so a session never
// needs more than a few hundred kilobytes beyond the file itself.
constexpr int kCheckpointPages = 32;
constexpr int kLogSizeLimit = 128 * 1024;

// WAL with synchronous=FULL syncs the log on every commit: a set that returned
// survives a killed process and a lost power supply alike.
constexpr const char* kPragmaSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;";
constexpr const char* kTableSql =
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL);";
constexpr const char* kSelectSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kRaiseSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)";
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

// Renames the database and its WAL companions to the first free ".broken-N" name, which
// it returns; empty when the file could not be moved.
std::string moveAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + kBrokenSuffix + std::to_string(n);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return {};
        for (const char* companion : {"-wal", "-shm"}) {
            if (fs::exists(path + companion, ec)) fs::rename(path + companion, target + companion, ec);
        }
        return target;
    }
    return {};
}

void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

// So that a rename in it outlives a lost power supply.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string whyNotSaved(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_IOERR: return "the disk reports an input/output error";
        case SQLITE_READONLY: return "the settings file has become read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds the settings file";
        default: return sqlite3_errstr(rc);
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
    // A last chance for sets held in memory, in case the disk has room again.
    if (upsertStmt_ && !inTransaction_) flushPending();
    closeConnection();
    pending_.clear();
    checkpointDue_ = false;
}

void UserDefault::closeConnection() {
    // An open group's sets are lost with the connection, unless a fresh one takes them.
    if (inTransaction_) {
        failedWrites_ += groupWrites_;
        for (const auto& [key, set] : groupSets_) hold(key, set.value, set.raise);
    }
    groupSets_.clear();
    inTransaction_ = groupFailed_ = false;
    groupWrites_ = 0;
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    sqlite3_finalize(raiseStmt_);
    selectStmt_ = upsertStmt_ = raiseStmt_ = nullptr;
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
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_exec(db_, kPragmaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !readOnly) {
        sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
        rc = sqlite3_exec(db_, limit.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_exec(db_, kTableSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !integrityCheckPasses(db_)) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &selectStmt_, nullptr);
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsertStmt_, nullptr);
    if (rc == SQLITE_OK && !readOnly) rc = sqlite3_prepare_v2(db_, kRaiseSql, -1, &raiseStmt_, nullptr);
    if (rc != SQLITE_OK) {
        closeConnection();
        return rc;
    }
    dbPath_ = path;
    mode_ = readOnly ? Mode::ReadOnly : Mode::Writable;
    return SQLITE_OK;
}

// A new store is made whole under another name and only then takes its own, so that an
// empty settings file can only mean a damaged one.
int UserDefault::createFresh(const std::string& path) {
    const std::string fresh = path + kFreshSuffix;
    removeWithCompanions(fresh);
    int rc = openDatabase(fresh, false);
    closeConnection();
    std::error_code ec;
    if (rc == SQLITE_OK) fs::rename(fresh, path, ec);
    if (rc != SQLITE_OK || ec) {
        removeWithCompanions(fresh);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    syncFolder(fs::path(path).parent_path().string());
    return openDatabase(path, false);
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
    closeConnection();
    if (openDatabase(":memory:", false) == SQLITE_OK) mode_ = Mode::MemoryOnly;
}

bool UserDefault::open(const std::string& profileDir) {
    close();
    failedWrites_ = 0;
    commits_ = 0;
    saving_ = true;
    profileDir_ = profileDir;
    std::error_code ec;
    fs::create_directories(profileDir, ec);
    std::string path = (fs::path(profileDir) / kDatabaseFile).string();
    int rc = SQLITE_CANTOPEN;
    // An empty file holds no database at all: the records in it are gone.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
        rc = SQLITE_NOTADB;
    } else if (!fs::exists(path, ec) && !ec) {
        rc = createFresh(path);
    } else {
        rc = openDatabase(path, false);
    }
    if (rc != SQLITE_OK && isBrokenFile(rc)) {
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            report(Report::Kind::MovedAside, aside);
            rc = createFresh(path);
        }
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
    closeConnection();
    std::string aside = moveAside(path);
    if (!aside.empty()) report(Report::Kind::MovedAside, aside);
    if (aside.empty() || createFresh(path) != SQLITE_OK) openInMemory();
}

void UserDefault::report(Report::Kind kind, const std::string& detail) {
    if (reporter_) reporter_(Report{kind, detail});
}

void UserDefault::notSaving(int rc) {
    if (!saving_) return;
    saving_ = false;
    report(Report::Kind::NotSaving, whyNotSaved(rc));
}

void UserDefault::savingAgain() {
    if (saving_ || !pending_.empty()) return;
    saving_ = true;
    report(Report::Kind::SavingAgain, {});
}

void UserDefault::hold(const std::string& key, std::int64_t value, bool raise) {
    auto [it, added] = pending_.try_emplace(key, Pending{value, raise});
    if (added) return;
    if (raise && it->second.raise) value = std::max(value, it->second.value);
    it->second = Pending{value, raise};
}

bool UserDefault::step(const std::string& key, std::int64_t value, bool raise, int& rc) {
    sqlite3_stmt* stmt = raise ? raiseStmt_ : upsertStmt_;
    bindKey(stmt, key);
    sqlite3_bind_int64(stmt, 2, value);
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// Opens a BEGIN and writes the held sets into it first: they become the group's own.
bool UserDefault::beginTransaction() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        notSaving(rc);
        return false;
    }
    inTransaction_ = true;
    for (const auto& [key, set] : pending_) {
        if (!step(key, set.value, set.raise, rc)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            inTransaction_ = false;
            notSaving(rc);
            return false;
        }
    }
    groupSets_ = std::move(pending_);
    pending_.clear();
    return true;
}

// The group's sets, held sets among them, go back to memory after a rollback.
void UserDefault::groupLost() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    failedWrites_ += groupWrites_;
    inTransaction_ = false;
    groupWrites_ = 0;
    for (const auto& [key, set] : groupSets_) hold(key, set.value, set.raise);
    groupSets_.clear();
}

// All held sets in one commit. A log that could not grow may have room again at its
// start once it is folded back, so that comes first.
bool UserDefault::flushPending() {
    if (pending_.empty()) return true;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (!beginTransaction()) return false;
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        groupLost();
        notSaving(rc);
        return false;
    }
    ++commits_;
    inTransaction_ = false;
    groupSets_.clear();
    savingAgain();
    return true;
}

bool UserDefault::read(const std::string& key, std::int64_t& out) {
    ensureOpen();
    if (auto held = pending_.find(key); held != pending_.end()) {
        out = held->second.value;
        return true;
    }
    if (!selectStmt_) return false;
    // Inside a group the reads share its BEGIN, so a value compared before it is
    // written cannot change in between.
    if (groupDepth_ > 0 && !inTransaction_ && !groupFailed_ && upsertStmt_) beginTransaction();
    bindKey(selectStmt_, key);
    int rc = sqlite3_step(selectStmt_);
    bool found = rc == SQLITE_ROW;
    if (found) out = sqlite3_column_int64(selectStmt_, 0);
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    if (!found && rc != SQLITE_DONE && isBrokenFile(rc)) recoverFromBrokenFile();
    return found;
}

void UserDefault::write(const std::string& key, std::int64_t value, bool raise) {
    ensureOpen();
    if (!upsertStmt_) {
        ++failedWrites_;
        return;
    }
    if (groupFailed_) {
        ++failedWrites_;
        hold(key, value, raise);
        return;
    }
    if (groupDepth_ > 0 && !inTransaction_ && !beginTransaction()) {
        ++failedWrites_;
        groupFailed_ = true;
        hold(key, value, raise);
        return;
    }
    if (!inTransaction_ && !pending_.empty()) {
        // Behind sets that wait for the disk: this one goes with them, in one commit.
        hold(key, value, raise);
        if (!flushPending()) {
            ++failedWrites_;
            return;
        }
        if (writeObserver_) writeObserver_();
        return;
    }
    // A second try only after the broken file has been replaced by a fresh one.
    for (int attempt = 0; attempt < 2 && upsertStmt_; ++attempt) {
        int rc = SQLITE_OK;
        if (step(key, value, raise, rc)) {
            if (inTransaction_) {
                ++groupWrites_;
                groupSets_[key] = Pending{value, raise};
            } else {
                ++commits_;
            }
            if (writeObserver_) writeObserver_();
            return;
        }
        if (inTransaction_) {
            // Half a group must not reach the disk: drop what it wrote so far.
            ++failedWrites_;
            hold(key, value, raise);
            groupFailed_ = true;
            if (isBrokenFile(rc)) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                inTransaction_ = false;
                failedWrites_ += groupWrites_;
                groupWrites_ = 0;
                for (const auto& [k, set] : groupSets_) hold(k, set.value, set.raise);
                groupSets_.clear();
                recoverFromBrokenFile();
            } else {
                groupLost();
                notSaving(rc);
            }
            return;
        }
        if (!isBrokenFile(rc)) {
            // Held, then tried again at once behind a folded-back log; said only when
            // that fails too.
            hold(key, value, raise);
            if (flushPending()) {
                if (writeObserver_) writeObserver_();
            } else {
                ++failedWrites_;
            }
            return;
        }
        recoverFromBrokenFile();
    }
    ++failedWrites_;
    hold(key, value, raise);
}

void UserDefault::beginGroup() { ++groupDepth_; }

void UserDefault::endGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    if (inTransaction_) {
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            groupLost();
            if (!flushPending()) notSaving(rc);
        } else {
            if (!groupSets_.empty()) ++commits_;
            inTransaction_ = false;
            groupSets_.clear();
            savingAgain();
        }
    }
    inTransaction_ = groupFailed_ = false;
    groupWrites_ = 0;
    if (checkpointDue_) checkpointNow();
}

void UserDefault::checkpoint() {
    if (groupDepth_ > 0) {
        checkpointDue_ = true;
        return;
    }
    checkpointNow();
}

void UserDefault::checkpointNow() {
    checkpointDue_ = false;
    if (!db_ || mode_ != Mode::Writable || inTransaction_) return;
    flushPending();
    // The log starts again from its beginning, in the room it already has.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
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

int UserDefault::raiseIntegerForKey(const std::string& key, int value) {
    int stored = getIntegerForKey(key, value);
    value = std::max(value, stored);
    write(key, value, true);
    return value;
}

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
    for (const auto& [key, set] : pending_) result[key] = set.value;
    return result;
}

bool UserDefault::replaceAll(const std::map<std::string, std::int64_t>& values) {
    ensureOpen();
    // Inside a group the caller's own commit would take the replacement with it.
    if (!upsertStmt_ || groupDepth_ > 0) return false;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM settings;", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        bindKey(upsertStmt_, it->first);
        sqlite3_bind_int64(upsertStmt_, 2, it->second);
        ok = sqlite3_step(upsertStmt_) == SQLITE_DONE;
        sqlite3_reset(upsertStmt_);
        sqlite3_clear_bindings(upsertStmt_);
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace qe
