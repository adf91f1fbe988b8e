#pragma once

#include <functional>
#include <memory>
#include <string>

// Opens the privacy notice the desktop's way: the file handed to the desktop's opener
// (xdg-open, found on the search path) as one argument of a process of its own, never
// through a shell. With no opener, or when the opener fails within kQuickFailSeconds (no
// program for text files), the fallback shows it instead. What the opener prints goes to
// the log file, not the terminal.
class PrivacyOpener {
public:
    static constexpr const char* kOpener = "xdg-open";
    static constexpr double kQuickFailSeconds = 5;
    static constexpr float kPollSeconds = 0.25f;

    // searchPath: directories as in $PATH. logFile: "" sends the opener's output nowhere.
    PrivacyOpener(std::string searchPath, std::string logFile, std::function<void(const std::string&)> fallback);

    // Starts the opener on the file (or calls the fallback at once); the director's scheduler
    // then watches the opener until it ends. False when the fallback was used at once.
    bool open(const std::string& file);
    // Reaps a finished opener, calling the fallback if it failed quickly; true while one runs.
    // open() schedules it; tests call it directly.
    bool poll();

    // The opener on the search path, or "".
    static std::string findProgram(const std::string& name, const std::string& searchPath);

private:
    struct Child;
    std::string _searchPath, _logFile;
    std::function<void(const std::string&)> _fallback;
    std::shared_ptr<Child> _child;
};

class DesktopHost;
// A window's privacy links: the host's privacy call opens the notice with the opener on
// $PATH, or in a PrivacyPanel over the running scene.
void openPrivacyOnTheDesktop(DesktopHost& host, const std::string& logFile);
