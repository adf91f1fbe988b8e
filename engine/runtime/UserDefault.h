#pragma once

#include <cstdint>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qe {

// The player's settings: one integer row per key in "settings.sqlite" inside the
// profile folder. Every set is on disk when it returns, so a killed process loses
// nothing. Booleans are stored as 0 / 1. A database that cannot be read is moved
// aside (renamed with a ".broken-N" suffix) and a fresh one is started; when even
// that fails the store keeps values in memory only. Reports no errors to callers.
class UserDefault {
public:
    static UserDefault& getInstance();

    // Points the store at a profile folder (created when missing). Without a call,
    // the first use opens defaultProfileDir(); after close() the next use reopens the
    // last folder. Returns false when only an in-memory store could be had.
    bool open(const std::string& profileDir);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& databasePath() const { return dbPath_; }

    // $XDG_DATA_HOME/quirnel, else ~/.local/share/quirnel.
    static std::string defaultProfileDir();

    // A stored value outside the int range reads as absent through this accessor.
    int getIntegerForKey(const std::string& key, int defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    std::int64_t getInt64ForKey(const std::string& key, std::int64_t defaultValue);
    void setInt64ForKey(const std::string& key, std::int64_t value);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setBoolForKey(const std::string& key, bool value);

    // Every stored key with its value, in key order.
    std::map<std::string, std::int64_t> allKeys();

    ~UserDefault();

private:
    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    void ensureOpen();
    int openDatabase(const std::string& path);
    void recoverFromBrokenFile();
    void openInMemory();
    bool read(const std::string& key, std::int64_t& out);
    void write(const std::string& key, std::int64_t value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    std::string profileDir_;
    std::string dbPath_;
};

}  // namespace qe
