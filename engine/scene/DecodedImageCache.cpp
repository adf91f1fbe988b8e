/*
 * Keeps decoded pictures on disk, one entry for each PNG, and serves their rows by read or by file
 * mapping. An entry's name comes from the PNG's size and hash, and both ways of reading check it
 * with rowsHeld() before they use a pixel. Writes go through writeEntry(), on the caller's thread
 * from store() and on a background thread for the files that noteMiss() listed and fillDeferred()
 * queued. The folder, the list of misses and the job queue are process-wide, each with a lock of
 * its own.
 */
#include "engine/scene/DecodedImageCache.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <deque>
#include <functional>
#include <system_error>
#include <thread>

#include "engine/scene/PixelRows.h"

namespace qe {
namespace {

// "QDRGBA" and a format number: an entry of another form is not read.
constexpr char kMagic[8] = {'Q', 'D', 'R', 'G', 'B', 'A', '0', '2'};

// Goes to disk as raw bytes, 40 of them with no padding between the fields, in the machine's own
// byte order. A change of layout needs a new format number in kMagic, or old entries could be
// misread.
struct Header {
    char magic[8];
    uint32_t width, height;
    uint64_t pngSize, hash;
    // Rows held, from the top.
    uint32_t rows, unused;
};

// The rows a good entry holds (its header and length agree with the PNG); 0 otherwise.
uint32_t rowsHeld(FILE* in, size_t pngSize, uint64_t hash, int width, int height) {
    Header header{};
    if (std::fread(&header, sizeof header, 1, in) != 1 || std::memcmp(header.magic, kMagic, 8) != 0) return 0;
    if (header.width != uint32_t(width) || header.height != uint32_t(height) || header.pngSize != pngSize ||
        header.hash != hash || header.rows > header.height)
        return 0;
    // A short entry (a write cut off) is as good as none.
    if (std::fseek(in, 0, SEEK_END) != 0 || std::ftell(in) != long(sizeof header + size_t(width) * 4 * header.rows))
        return 0;
    return header.rows;
}

std::mutex& folderLock() {
    static std::mutex lock;
    return lock;
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

std::string currentFolder() {
    std::lock_guard<std::mutex> hold(folderLock());
    return folderSetting();
}

// Writes the entry at path aside and renames it into place, so that a reader never sees half
// of one; rows(out) writes the rows after the header. Nothing happens when an entry there holds
// as many rows already.
void writeEntry(const std::string& path, const Header& header, const std::function<bool(FILE*)>& rows) {
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        const uint32_t held = rowsHeld(in, header.pngSize, header.hash, int(header.width), int(header.height));
        std::fclose(in);
        // An entry of 20 rows is replaced by one of 50, while 20 rows offered where 50 are held
        // are dropped.
        if (held >= header.rows) return;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The thread's id in the name is there to keep a store() and a background write of the same
    // entry in separate files; removeUnfinished() finds leftovers by the .part.
    const std::string part = path + ".part" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()) & 0xffff);
    FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return;
    bool ok = std::fwrite(&header, sizeof header, 1, out) == 1 && rows(out);
    // Closing flushes what stdio still buffers, so a full disk may show up only here. The close
    // stands first in the condition so that it runs even after a failed write.
    ok = std::fclose(out) == 0 && ok;
    if (ok) std::filesystem::rename(part, path, ec);
    if (!ok || ec) std::filesystem::remove(part, ec);
}

// One thread runs the deferred decodes, in the order they came; it finishes them at exit.
class Writer {
public:
    // run() leaves its loop only once the queue is empty, so the join waits for the jobs still
    // queued. The flag is set under the lock, or the thread could test it, miss the change and
    // sleep through the wake-up.
    ~Writer() {
        {
            std::lock_guard<std::mutex> hold(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }
    void add(std::function<void()> job) {
        std::lock_guard<std::mutex> hold(_lock);
        _jobs.push_back(std::move(job));
        // Started by the first job, so a run that queues nothing has no extra thread. The lock
        // held here keeps two callers from both starting one.
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        _wake.notify_all();
    }
    void flush() {
        std::unique_lock<std::mutex> hold(_lock);
        // A job leaves the queue before it runs, so an empty queue alone does not mean the work is
        // done. A job must not call this itself: _busy stays set until it returns, and the wait
        // would not end.
        _idle.wait(hold, [this] { return _jobs.empty() && !_busy; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> hold(_lock);
        for (;;) {
            _wake.wait(hold, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) return;
            std::function<void()> job = std::move(_jobs.front());
            _jobs.pop_front();
            _busy = true;
            // Without the unlock, add() would block its caller for as long as the job decodes and
            // writes.
            hold.unlock();
            job();
            hold.lock();
            _busy = false;
            _idle.notify_all();
        }
    }

    std::mutex _lock;
    std::condition_variable _wake, _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false, _stopping = false;
    std::thread _thread;
};

Header headerFor(const std::vector<uint8_t>& png, uint64_t hash, int width, int height, int rows) {
    Header header{};
    std::memcpy(header.magic, kMagic, 8);
    header.width = uint32_t(width);
    header.height = uint32_t(height);
    header.pngSize = png.size();
    header.hash = hash;
    header.rows = uint32_t(rows);
    return header;
}

// An empty file counts as a failure. data may already be resized when the read fails, so callers
// use it only on true.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    bool ok = std::fseek(in, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(in) : -1;
    ok = ok && size > 0 && std::fseek(in, 0, SEEK_SET) == 0;
    if (ok) {
        data.resize(size_t(size));
        ok = std::fread(data.data(), data.size(), 1, in) == 1;
    }
    std::fclose(in);
    return ok;
}

// Removes the plain files in the folder whose names `doomed` picks.
void removeFilesWhere(const std::string& folder, const std::function<bool(const std::string&)>& doomed) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code for each file: a failed removal put into ec would end the whole scan.
        std::error_code removed;
        if (doomed(it->path().filename().string()) && it->is_regular_file(removed))
            std::filesystem::remove(it->path(), removed);
    }
}

Writer& writer() {
    static Writer instance;
    return instance;
}

struct Deferred {
    std::mutex lock;
    bool on = false;
    struct Miss {
        std::string file;
        int width, height;
    };
    std::vector<Miss> misses;
};

Deferred& deferred() {
    static Deferred instance;
    return instance;
}

}  // namespace

void DecodedImageCache::flush() { writer().flush(); }

void DecodedImageCache::deferMisses(bool defer) {
    std::lock_guard<std::mutex> hold(deferred().lock);
    deferred().on = defer;
}

bool DecodedImageCache::defersMisses() {
    std::lock_guard<std::mutex> hold(deferred().lock);
    return deferred().on;
}

void DecodedImageCache::noteMiss(const std::string& pngFile, int width, int height) {
    std::lock_guard<std::mutex> hold(deferred().lock);
    // Listed twice, a file would be decoded twice. The size noted first is the one kept.
    for (const auto& miss : deferred().misses)
        if (miss.file == pngFile) return;
    deferred().misses.push_back({pngFile, width, height});
}

void DecodedImageCache::fillDeferred(const WholeDecoder& decode) {
    std::vector<Deferred::Miss> misses;
    {
        std::lock_guard<std::mutex> hold(deferred().lock);
        deferred().on = false;
        misses.swap(deferred().misses);
    }
#ifdef __EMSCRIPTEN__
    // A page has no threads to write entries on, and the browser keeps the files itself.
    return;
#endif
    // Each job holds copies of the file name and the decoder, since it can run after this call has
    // returned. The PNG is read inside the job, so waiting jobs keep no picture in memory.
    for (const auto& miss : misses)
        writer().add([miss, decode] {
            std::vector<uint8_t> png;
            if (!readWholeFile(miss.file, png)) return;
            const uint64_t hash = hashOf(png);
            const std::string path = entryPath(png.size(), hash);
            if (path.empty()) return;
            const size_t rowBytes = size_t(miss.width) * 4;
            // The header promises the full height before any row is written; if decode stops early
            // it returns false and writeEntry() removes the part file.
            writeEntry(path, headerFor(png, hash, miss.width, miss.height, miss.height), [&](FILE* out) {
                return decode(png, miss.width, miss.height,
                              [&](const uint8_t* row) { return std::fwrite(row, rowBytes, 1, out) == 1; });
            });
        });
}

void DecodedImageCache::keepOnlyEntriesOf(const std::vector<std::string>& pngFiles) {
#ifdef __EMSCRIPTEN__
    (void)pngFiles;
#else
    const std::string folder = currentFolder();
    if (folder.empty()) return;
    writer().add([folder, pngFiles] {
        std::set<std::string> current;
        for (const std::string& file : pngFiles) {
            std::vector<uint8_t> png;
            // A picture that cannot be read now says nothing about which entries are stale.
            if (!readWholeFile(file, png)) return;
            current.insert(std::filesystem::path(entryPath(png.size(), hashOf(png))).filename().string());
        }
        // Part files are spared: the extension of 12-ab.rgba.part7 is .part7, not .rgba.
        removeFilesWhere(folder, [&current](const std::string& name) {
            return std::filesystem::path(name).extension() == ".rgba" && !current.count(name);
        });
    });
#endif
}

void DecodedImageCache::useFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(folderLock());
    folderSetting() = folder;
}

const std::string& DecodedImageCache::folder() { return folderSetting(); }

void DecodedImageCache::removeUnfinished() {
    const std::string folder = currentFolder();
    if (folder.empty()) return;
    removeFilesWhere(folder, [](const std::string& name) { return name.find(".rgba.part") != std::string::npos; });
}

std::string DecodedImageCache::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/quirnel/decoded";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.cache/quirnel/decoded";
    return "";
}

// Four lanes of multiply and rotate over 8-byte words: a few gigabytes a second, so keying a
// sheet costs far less than a millisecond.
uint64_t DecodedImageCache::hashOf(const std::vector<uint8_t>& png) {
    // Entry names contain this hash, so a change to the constants or the steps turns the entries
    // already on disk into misses.
    constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
    const uint8_t* p = png.data();
    const size_t n = png.size();
    size_t i = 0;
    auto rotl = [](uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    // Each step takes 32 bytes, 8 for each lane. A PNG of 100 bytes gets three steps here, and its
    // last 4 bytes go through the bytewise loop below.
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, p + i + 8 * k, 8);
            lanes[k] = rotl(lanes[k] + word * kPrime2, 31) * kPrime1;
        }
    // The different rotations make it matter which lane a word went to, and adding n brings in the
    // length.
    uint64_t h = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18) + n;
    for (; i < n; ++i) h = rotl(h ^ (p[i] * kPrime1), 11) * kPrime2;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    return h;
}

std::string DecodedImageCache::entryPath(size_t pngSize, uint64_t hash) {
    const std::string folder = currentFolder();
    if (folder.empty()) return "";
    char name[64];
    // Size 1000 and hash 0xab give /1000-00000000000000ab.rgba. With a 20-digit size the name
    // takes 43 characters and the ending zero, so the buffer holds it.
    std::snprintf(name, sizeof name, "/%zu-%016llx.rgba", pngSize, static_cast<unsigned long long>(hash));
    return folder + name;
}

bool DecodedImageCache::readRows(const std::vector<uint8_t>& png, uint64_t hash, int width, int height,
                                 uint8_t* rgba, int pitch, int first, int count) {
    const std::string path = entryPath(png.size(), hash);
    if (path.empty() || width <= 0 || height <= 0 || first < 0 || count < 0 || first + count > height) return false;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    const size_t rowBytes = size_t(width) * 4;
    // rowsHeld() leaves the position at the end, hence the seek. For rows from 10 on of a picture
    // 100 wide it goes to byte 40 + 400 * 10 = 4040.
    bool good = rowsHeld(in, png.size(), hash, width, height) >= uint32_t(first + count) &&
                std::fseek(in, long(sizeof(Header) + rowBytes * size_t(first)), SEEK_SET) == 0;
    // Rows that lie close together in memory come in one read; with another pitch they come one at
    // a time and the bytes between them stay untouched. On false some rows may already be
    // overwritten.
    if (good && pitch == int(rowBytes)) {
        good = std::fread(rgba, rowBytes, size_t(count), in) == size_t(count);
    } else {
        for (int y = 0; good && y < count; ++y) good = std::fread(rgba + size_t(y) * size_t(pitch), rowBytes, 1, in) == 1;
    }
    std::fclose(in);
    return good;
}

std::unique_ptr<PixelRows> DecodedImageCache::mapRows(const std::vector<uint8_t>& png, uint64_t hash, int width,
                                                      int height, int first, int count) {
    const std::string path = entryPath(png.size(), hash);
    if (path.empty() || width <= 0 || height <= 0 || first < 0 || count <= 0 || first + count > height) return nullptr;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return nullptr;
    const bool good = rowsHeld(in, png.size(), hash, width, height) >= uint32_t(first + count);
    std::fclose(in);
    return good ? PixelRows::mapFile(path, sizeof(Header) + size_t(width) * 4 * size_t(first), width, count) : nullptr;
}

void DecodedImageCache::store(const std::vector<uint8_t>& png, uint64_t hash, int width, int height, int rows,
                              const uint8_t* rgba) {
    const std::string path = entryPath(png.size(), hash);
    if (path.empty() || width <= 0 || height <= 0 || rows <= 0 || rows > height) return;
    const size_t bytes = size_t(width) * 4 * size_t(rows);
    // writeEntry() calls the lambda before it returns, so capturing by reference is enough and
    // rgba need not outlive this call.
    writeEntry(path, headerFor(png, hash, width, height, rows),
               [&](FILE* out) { return std::fwrite(rgba, bytes, 1, out) == 1; });
}

}  // namespace qe
