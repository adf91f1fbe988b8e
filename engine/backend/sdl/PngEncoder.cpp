#include "engine/backend/sdl/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

namespace qe {
namespace {

// Fastest deflate: a full-screen shot in a few milliseconds per band, a file about the size
// of libpng's fast setting.
constexpr int kLevel = 1;
// Enough bands to keep a few cores busy; fewer, when a band would be too thin to pay for its thread.
constexpr int kMostBands = 8;
constexpr int kFewestRowsPerBand = 64;
// Deflate looks back at most this far, so a band's dictionary is this much of what precedes it.
constexpr size_t kWindowBytes = 32768;
constexpr uint8_t kFilterNone = 0;

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
    putBigEndian(out, uint32_t(length));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), data, data + length);
    putBigEndian(out, uint32_t(crc32(0, out.data() + typeAt, uInt(length + 4))));
}

// One band's compressed bytes and the Adler-32 of its uncompressed (filtered) bytes.
struct Band {
    int firstRow = 0, rows = 0;
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uLong adler = 0;
    size_t rawSize = 0;
    bool ok = false;
};

class BandCompressor {
public:
    BandCompressor(const uint8_t* rgba, int width, int pitch) : _rgba(rgba), _rowBytes(size_t(width) * 4), _pitch(pitch) {}

    void compress(Band& band, bool last) const {
        z_stream z{};
        // Raw deflate: the zlib header and the Adler-32 are written once, around all bands.
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        const size_t filtered = _rowBytes + 1;
        band.rawSize = filtered * size_t(band.rows);
        // Sync flush and finish add a few bytes each beyond the bound of the data alone.
        const size_t bound = deflateBound(&z, uLong(band.rawSize)) + 64;
        band.bytes.reset(new uint8_t[bound]);
        z.next_out = band.bytes.get();
        z.avail_out = uInt(bound);
        bool ok = band.firstRow == 0 || setDictionary(z, band.firstRow);
        std::vector<uint8_t> row(filtered);
        row[0] = kFilterNone;
        uLong adler = adler32(0, nullptr, 0);
        for (int y = band.firstRow; ok && y < band.firstRow + band.rows; ++y) {
            std::copy_n(_rgba + size_t(y) * _pitch, _rowBytes, row.begin() + 1);
            adler = adler32(adler, row.data(), uInt(filtered));
            z.next_in = row.data();
            z.avail_in = uInt(filtered);
            ok = deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_in == 0;
        }
        if (ok) {
            const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
            const int result = deflate(&z, flush);
            ok = last ? result == Z_STREAM_END : result == Z_OK;
        }
        band.size = bound - z.avail_out;
        band.adler = adler;
        band.ok = ok;
        deflateEnd(&z);
    }

private:
    // The filtered rows just above firstRow, as the stream before the band would have them.
    bool setDictionary(z_stream& z, int firstRow) const {
        const size_t filtered = _rowBytes + 1;
        const int rows = int(std::min<size_t>(size_t(firstRow), (kWindowBytes + filtered - 1) / filtered));
        std::vector<uint8_t> dictionary;
        dictionary.reserve(filtered * size_t(rows));
        for (int y = firstRow - rows; y < firstRow; ++y) {
            dictionary.push_back(kFilterNone);
            dictionary.insert(dictionary.end(), _rgba + size_t(y) * _pitch, _rgba + size_t(y) * _pitch + _rowBytes);
        }
        const size_t keep = std::min(dictionary.size(), kWindowBytes);
        return deflateSetDictionary(&z, dictionary.data() + dictionary.size() - keep, uInt(keep)) == Z_OK;
    }

    const uint8_t* _rgba;
    size_t _rowBytes;
    int _pitch;
};

}  // namespace

bool encodePng(const uint8_t* rgba, int width, int height, int pitch, std::vector<uint8_t>& out) {
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return false;
#ifdef __EMSCRIPTEN__
    // A page without threads compresses in one band.
    const int cores = 1;
#else
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
#endif
    const int count = std::clamp(std::min(cores, height / kFewestRowsPerBand), 1, kMostBands);
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].firstRow = int(int64_t(height) * i / count);
        bands[size_t(i)].rows = int(int64_t(height) * (i + 1) / count) - bands[size_t(i)].firstRow;
    }
    const BandCompressor compressor(rgba, width, pitch);
    std::vector<std::thread> workers;
    for (int i = 1; i < count; ++i)
        workers.emplace_back([&, i] { compressor.compress(bands[size_t(i)], i == count - 1); });
    compressor.compress(bands[0], count == 1);
    for (std::thread& worker : workers) worker.join();

    // The zlib stream: its header, every band's deflate bytes, the Adler-32 of them all.
    std::vector<uint8_t> stream = {0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    size_t total = stream.size() + 4;
    for (const Band& band : bands) {
        if (!band.ok) return false;
        total += band.size;
    }
    stream.reserve(total);
    for (const Band& band : bands) {
        stream.insert(stream.end(), band.bytes.get(), band.bytes.get() + band.size);
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawSize));
    }
    putBigEndian(stream, uint32_t(adler));

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    // 8 bits a channel, colour type 6 (RGBA), deflate, per-row filters, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", stream.data(), stream.size());
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace qe
