/*
 * Provides pixel rows from one of two stores, a heap block or a read-only file mapping. Each path
 * sets the same read pointer, and the destructor only has the mapping to undo.
 */
#include "engine/scene/PixelRows.h"

#include <new>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qe {

std::unique_ptr<PixelRows> PixelRows::allocate(int width, int rows) {
    if (width <= 0 || rows <= 0) return nullptr;
    std::unique_ptr<PixelRows> held(new PixelRows(width, rows));
    held->_owned.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(rows) * 4]);
    if (!held->_owned) return nullptr;
    held->_pixels = held->_owned.get();
    return held;
}

std::unique_ptr<PixelRows> PixelRows::mapFile(const std::string& path, size_t offset, int width, int rows) {
#ifdef __EMSCRIPTEN__
    (void)path, (void)offset, (void)width, (void)rows;
    return nullptr;
#else
    if (width <= 0 || rows <= 0) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The mapping starts at byte 0, as mmap wants a page-aligned offset, so its length includes
    // the skipped head: offset 16 with 2 by 3 pixels makes 16 + 24 = 40 bytes.
    const size_t bytes = offset + size_t(width) * size_t(rows) * 4;
    struct stat info {};
    void* mapping = MAP_FAILED;
    // Touching mapped pages beyond the file's end would raise SIGBUS, so a short file is refused.
    if (::fstat(fd, &info) == 0 && info.st_size >= 0 && size_t(info.st_size) >= bytes)
        mapping = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapping == MAP_FAILED) return nullptr;
    std::unique_ptr<PixelRows> held(new PixelRows(width, rows));
    held->_mapping = mapping;
    held->_mappedBytes = bytes;
    held->_pixels = static_cast<const uint8_t*>(mapping) + offset;
    return held;
#endif
}

PixelRows::~PixelRows() {
#ifdef __EMSCRIPTEN__
    // A page maps nothing.
    (void)_mapping, (void)_mappedBytes;
#else
    if (_mapping) ::munmap(_mapping, _mappedBytes);
#endif
}

}  // namespace qe
