#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class PixelRows;

// Decoded pictures kept on disk, so that a second launch copies a sprite sheet's pixels
// instead of decoding its PNG again. An entry is keyed by the PNG's size and a hash of its
// bytes, and holds a small header and raw RGBA rows from the top of the picture down (as far
// as any decode went: decoding always starts at the top): rows come back with a plain read.
// An entry whose header or length does not match is ignored and written again. Off until a
// folder is given (tests and tools leave it off).
class DecodedImageCache {
public:
    // "" turns the cache off. Entries go straight into the folder, made when first needed.
    static void useFolder(const std::string& folder);
    static const std::string& folder();
    // Removes what writes that never finished (the game was killed) left in the folder: no
    // other writer may use it meanwhile (the caller holds the profile the folder goes with).
    static void removeUnfinished();
    // $XDG_CACHE_HOME/quirnel/decoded, or ~/.cache/quirnel/decoded; "" when neither is known.
    static std::string defaultFolder();

    // The key of a PNG's bytes.
    static uint64_t hashOf(const std::vector<uint8_t>& png);
    // Reads rows [first, first + count) of the picture the PNG bytes decode to into rgba
    // (rows pitch bytes apart); false when there is no good entry holding them.
    static bool readRows(const std::vector<uint8_t>& png, uint64_t hash, int width, int height, uint8_t* rgba,
                         int pitch, int first, int count);
    // The same rows mapped from the entry without a copy; null when there is no good entry
    // holding them (or the system maps no files).
    static std::unique_ptr<PixelRows> mapRows(const std::vector<uint8_t>& png, uint64_t hash, int width, int height,
                                              int first, int count);
    // Keeps the picture's top `rows` rows, decoded (width * 4 bytes apart), for the PNG bytes,
    // unless an entry holds as many already.
    static void store(const std::vector<uint8_t>& png, uint64_t hash, int width, int height, int rows,
                      const uint8_t* rgba);
    // Waits until the deferred decodes begun so far are kept (also done at exit).
    static void flush();

    // While deferring, a decode that finds no entry decodes only what it was asked for, as if
    // there were no cache, and notes the file; fillDeferred() then decodes each noted file
    // on a thread of the cache's own, writing each row as it comes (a row's memory at a time),
    // and keeps it. A window defers until its first frame is shown.
    static void deferMisses(bool defer);
    static bool defersMisses();
    static void noteMiss(const std::string& pngFile, int width, int height);
    // decode hands every row of the PNG bytes' picture to eachRow, top first (false when it
    // cannot, or eachRow said stop).
    using WholeDecoder = std::function<bool(std::vector<uint8_t>& png, int width, int height,
                                            const std::function<bool(const uint8_t*)>& eachRow)>;
    static void fillDeferred(const WholeDecoder& decode);
    // After the writes queued so far, removes on the cache's thread every entry that belongs
    // to none of these PNG files: what older versions of the pictures left behind.
    static void keepOnlyEntriesOf(const std::vector<std::string>& pngFiles);
    // Where the entry for these PNG bytes is (whether or not it exists).
    static std::string entryPath(size_t pngSize, uint64_t hash);
};

}  // namespace qe
