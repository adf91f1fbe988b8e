#pragma once

#include <optional>
#include <string>

struct CommandLine;

// Files the executable writes must not be files it reads: a recording or screenshot over
// the script would empty the script before the driver reads it. Compared by identity
// (device and inode), so another name, a link or standard input redirected from the file
// is caught too.
class FileClash {
public:
    // The usage problem, or nothing when every file written is its own.
    static std::optional<std::string> problem(const CommandLine& options);
    // Whether both name the same existing file; "-" is standard input.
    static bool sameFile(const std::string& a, const std::string& b);
};
