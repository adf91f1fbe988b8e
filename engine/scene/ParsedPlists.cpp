/*
 * Holds parsed property lists by full path until a caller takes them, so that a file already
 * parsed need not be parsed again. keep stores the root with the file's size and write time; take
 * hands it out once, and only if both still match the file on disk. A mutex guards the shared map,
 * while the file system is asked outside the lock.
 */
#include "engine/scene/ParsedPlists.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace qe {
namespace {

namespace fs = std::filesystem;

struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type written{};
    bool operator==(const Stamp& other) const { return size == other.size && written == other.written; }
};

std::optional<Stamp> stampOf(const std::string& path) {
    std::error_code ec;
    Stamp stamp;
    stamp.size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    stamp.written = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

struct Entry {
    Stamp stamp;
    PlistValue root;
};

std::mutex guard;
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> kept;
    return kept;
}

}  // namespace

void ParsedPlists::keep(const std::string& fullPath, PlistValue root) {
    const std::optional<Stamp> stamp = stampOf(fullPath);
    std::lock_guard<std::mutex> lock(guard);
    // Without a stamp, take could not tell whether the file had changed, so an older entry goes
    // too.
    if (!stamp) {
        entries().erase(fullPath);
        return;
    }
    entries()[fullPath] = Entry{*stamp, std::move(root)};
}

std::optional<PlistValue> ParsedPlists::take(const std::string& fullPath) {
    std::optional<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(guard);
        auto it = entries().find(fullPath);
        if (it == entries().end()) return std::nullopt;
        // Moved out before the stamp is compared, so an outdated entry is dropped as well.
        entry = std::move(it->second);
        entries().erase(it);
    }
    const std::optional<Stamp> now = stampOf(fullPath);
    if (!now || !(*now == entry->stamp)) return std::nullopt;
    return std::move(entry->root);
}

void ParsedPlists::clear() {
    std::lock_guard<std::mutex> lock(guard);
    entries().clear();
}

}  // namespace qe
