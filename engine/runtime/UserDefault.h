#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qe {

// The player's settings: one integer row per key in "settings.sqlite" inside the
// profile folder. Every set is on disk when it returns (or, inside a Transaction, when
// the outermost scope ends), so a killed process loses nothing. Booleans are stored as
// 0 / 1. A database that cannot be read is moved aside (renamed with a ".broken-N"
// suffix) and a fresh one is started; one that can be read but not written is opened
// read-only, so the records still show; when neither works the store keeps values in
// memory only. A set that fails on a writable store (a full disk, an I/O error) is kept
// in memory, read back from there, and tried again with the next set. Callers see no
// errors: what went wrong reaches only the reporter the executable installs.
class UserDefault {
public:
    enum class Mode { Closed, Writable, ReadOnly, MemoryOnly };

    // What the player should hear about their file. Said once per change, not per set.
    struct Report {
        enum class Kind {
            MovedAside,   // detail: the name the damaged file was moved to
            NotSaving,    // detail: why sets do not reach the disk
            SavingAgain,  // every set held in memory has reached the disk
        };
        Kind kind;
        std::string detail;
    };
    using Reporter = std::function<void(const Report&)>;

    // Groups the sets made while it lives into one commit, so that related values reach
    // the disk together or not at all, at the cost of one sync. Scopes nest; the
    // outermost one commits. Main thread only, like the store.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    static UserDefault& getInstance();

    // Points the store at a profile folder (created when missing). Without a call,
    // the first use opens defaultProfileDir(); after close() the next use reopens the
    // last folder. Returns false when the profile cannot be written (read-only or
    // in-memory store).
    bool open(const std::string& profileDir);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    Mode mode() const { return mode_; }
    const std::string& databasePath() const { return dbPath_; }
    // Sets and commits that did not reach the disk since the store was opened.
    int failedWrites() const { return failedWrites_; }
    // Commits that wrote something since the store was opened: each one a disk sync.
    int commits() const { return commits_; }
    // Sets held in memory that wait for the disk.
    bool holdsUnsavedSets() const { return !pending_.empty(); }
    // Installed before open(), so a file moved aside there is reported too.
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // Called after each set has been handed to the database (inside a group: before its
    // commit), so tests can stop the process at a chosen write.
    void setWriteObserver(std::function<void()> observer) { writeObserver_ = std::move(observer); }

    // $XDG_DATA_HOME/quirnel, else ~/.local/share/quirnel.
    static std::string defaultProfileDir();

    // A stored value outside the int range reads as absent through this accessor.
    int getIntegerForKey(const std::string& key, int defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    std::int64_t getInt64ForKey(const std::string& key, std::int64_t defaultValue);
    void setInt64ForKey(const std::string& key, std::int64_t value);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setBoolForKey(const std::string& key, bool value);
    // For records that only grow: stores the larger of `value` and what is stored, and
    // returns it, so a second writer of the same file cannot lower a record.
    int raiseIntegerForKey(const std::string& key, int value);

    // Folds the write-ahead log back into the file so the next sets start it again in
    // the room it has, which a full disk cannot take away; held sets are tried first.
    // Inside a group it waits for the group's end.
    void checkpoint();

    // Every stored key with its value, in key order.
    std::map<std::string, std::int64_t> allKeys();
    // Makes the store hold exactly these keys and values, in one commit (a replay puts a
    // profile back as its recording found it). False, with nothing changed, when it cannot.
    bool replaceAll(const std::map<std::string, std::int64_t>& values);

    ~UserDefault();

private:
    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    void ensureOpen();
    void closeConnection();
    int createFresh(const std::string& path);
    int openDatabase(const std::string& path, bool readOnly, bool uri = false);
    int openReadOnly(const std::string& path);
    void beginGroup();
    void endGroup();
    void recoverFromBrokenFile();
    void openInMemory();
    bool read(const std::string& key, std::int64_t& out);
    void write(const std::string& key, std::int64_t value, bool raise = false);
    bool beginTransaction();
    bool step(const std::string& key, std::int64_t value, bool raise, int& rc);
    bool flushPending();
    void hold(const std::string& key, std::int64_t value, bool raise);
    void groupLost();
    void notSaving(int rc);
    void savingAgain();
    void report(Report::Kind kind, const std::string& detail);
    void checkpointNow();

    // A set that has not reached the disk yet; `raise` keeps the larger value when flushed.
    struct Pending {
        std::int64_t value;
        bool raise;
    };

    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* raiseStmt_ = nullptr;
    std::string profileDir_;
    std::string dbPath_;
    Mode mode_ = Mode::Closed;
    int failedWrites_ = 0;
    int commits_ = 0;
    int groupDepth_ = 0;
    // Whether this connection has an open BEGIN: taken at the first set of a group, so a
    // group that writes nothing costs nothing.
    bool inTransaction_ = false;
    // A failed set inside the group: the rest of it is rolled back with it.
    bool groupFailed_ = false;
    int groupWrites_ = 0;
    // The sets of the open BEGIN, held again if it is rolled back.
    std::map<std::string, Pending> groupSets_;
    // Sets that failed on a writable store, newest value per key.
    std::map<std::string, Pending> pending_;
    bool saving_ = true;
    bool checkpointDue_ = false;
    std::function<void()> writeObserver_;
    Reporter reporter_;
};

}  // namespace qe
