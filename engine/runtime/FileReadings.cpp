#include "engine/runtime/FileReadings.h"

#include <sys/stat.h>

namespace qe {

// One stat: the launch stamps every file it hands on.
std::optional<FileStamp> FileStamp::of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.size = std::uint64_t(info.st_size);
    stamp.writtenSeconds = std::int64_t(info.st_mtim.tv_sec);
    stamp.writtenNanoseconds = std::int64_t(info.st_mtim.tv_nsec);
    return stamp;
}

}  // namespace qe
