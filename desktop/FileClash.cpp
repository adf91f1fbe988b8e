/*
 * Finds out before a run whether a file to be written is also the script or the other output.
 * problem pairs up the options, and sameFile compares each pair by identity or, failing that, by
 * path.
 */
#include "desktop/FileClash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "desktop/CommandLine.h"

namespace fs = std::filesystem;

namespace {

// False when the file does not exist; stat follows links to their target.
bool identify(const std::string& name, struct stat& out) {
    return name == "-" ? ::fstat(STDIN_FILENO, &out) == 0 : ::stat(name.c_str(), &out) == 0;
}

}  // namespace

bool FileClash::sameFile(const std::string& a, const std::string& b) {
    // An empty name means the option was not given, so it clashes with nothing.
    if (a.empty() || b.empty()) return false;
    struct stat first {}, second {};
    if (identify(a, first) && identify(b, second)) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A file yet to be written has no identity: its place on disk stands for it.
    if (a == "-" || b == "-") return false;
    // weakly_canonical also takes paths whose last parts do not exist yet.
    std::error_code ec1, ec2;
    const fs::path pa = fs::weakly_canonical(a, ec1), pb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && pa == pb;
}

std::optional<std::string> FileClash::problem(const CommandLine& options) {
    const std::string script = options.script.empty() ? "" : options.script == "-" ? "standard input" : "'" + options.script + "'";
    for (const auto& [flag, file] : {std::pair<const char*, const std::string&>{"--record", options.recordFile},
                                    {"--screenshot", options.screenshotFile}}) {
        // Otherwise "-" here and as the script would match as standard input.
        if (file.empty() || file == "-") continue;
        if (sameFile(file, options.script))
            return std::string(flag) + " '" + file + "' is the script being read (" + script + "); write it elsewhere";
    }
    if (sameFile(options.recordFile, options.screenshotFile))
        return "--record and --screenshot name the same file '" + options.recordFile + "'";
    return std::nullopt;
}
