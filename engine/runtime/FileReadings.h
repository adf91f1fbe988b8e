#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace qe {

// A file's length and last write, to tell whether it is still the file that was read.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t writtenSeconds = 0, writtenNanoseconds = 0;
    // None when the file is not there.
    static std::optional<FileStamp> of(const std::string& path);
    bool operator==(const FileStamp& other) const {
        return size == other.size && writtenSeconds == other.writtenSeconds &&
               writtenNanoseconds == other.writtenNanoseconds;
    }
};

// Readings of files made once and handed on. The launch reads the files the game cannot
// run without to see that they are whole; the parts of the game that load them take those
// readings instead of reading the files again. A reading is kept by the file's full path,
// handed on once, and not at all when the file changed (or went) since it was read.
template <class Reading>
class FileReadings {
public:
    static void keep(const std::string& fullPath, Reading reading) {
        const std::optional<FileStamp> stamp = FileStamp::of(fullPath);
        std::lock_guard<std::mutex> lock(guard());
        if (stamp)
            entries().insert_or_assign(fullPath, Entry{*stamp, std::move(reading)});
        else
            entries().erase(fullPath);
    }
    static std::optional<Reading> take(const std::string& fullPath) {
        std::optional<Entry> entry;
        {
            std::lock_guard<std::mutex> lock(guard());
            auto it = entries().find(fullPath);
            if (it == entries().end()) return std::nullopt;
            entry.emplace(std::move(it->second));
            entries().erase(it);
        }
        const std::optional<FileStamp> now = FileStamp::of(fullPath);
        if (!now || !(*now == entry->stamp)) return std::nullopt;
        return std::optional<Reading>(std::move(entry->reading));
    }
    static void clear() {
        std::lock_guard<std::mutex> lock(guard());
        entries().clear();
    }

private:
    struct Entry {
        FileStamp stamp;
        Reading reading;
    };
    static std::mutex& guard() {
        static std::mutex mutex;
        return mutex;
    }
    static std::map<std::string, Entry>& entries() {
        static std::map<std::string, Entry> kept;
        return kept;
    }
};

}  // namespace qe
