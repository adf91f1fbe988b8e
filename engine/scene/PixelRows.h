#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qe {

// Rows of RGBA8 pixels, width * 4 bytes apart, held for a software renderer to draw from:
// memory of their own (left as it comes, for a decoder to fill), or part of a file mapped
// read-only, which costs neither a copy nor fresh pages. A mapped file must not be cut short
// in place while mapped; the decoded image cache only ever replaces its entries by renaming.
class PixelRows {
public:
    // Null when the memory cannot be had.
    static std::unique_ptr<PixelRows> allocate(int width, int rows);
    // Rows from byte `offset` of the file; null when the file is shorter or cannot be mapped.
    static std::unique_ptr<PixelRows> mapFile(const std::string& path, size_t offset, int width, int rows);
    ~PixelRows();
    PixelRows(const PixelRows&) = delete;
    PixelRows& operator=(const PixelRows&) = delete;

    const uint8_t* pixels() const { return _pixels; }
    // Null for mapped rows.
    uint8_t* writable() { return _owned.get(); }
    int width() const { return _width; }
    int rows() const { return _rows; }
    int pitch() const { return _width * 4; }

private:
    PixelRows(int width, int rows) : _width(width), _rows(rows) {}

    int _width, _rows;
    const uint8_t* _pixels = nullptr;
    std::unique_ptr<uint8_t[]> _owned;
    void* _mapping = nullptr;
    size_t _mappedBytes = 0;
};

}  // namespace qe
