#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/runtime/UserDefault.h"

// Tells the player what happened to their records file, which the game itself never
// mentions: a damaged file moved aside, sets that do not reach the disk, and saving that
// works again. Each is one line on standard error at once and, in a window, a notice on
// the running scene. Lives for the run; installed before the store opens.
class StoreReport {
public:
    explicit StoreReport(std::ostream& err);
    ~StoreReport();
    StoreReport(const StoreReport&) = delete;
    StoreReport& operator=(const StoreReport&) = delete;

    // From now on notices show in the window too; what was said before shows now.
    void showInWindow();
    // What the store's reporter calls.
    void hear(const qe::UserDefault::Report& report);

    // The error-stream line (with its "quirnel: " prefix and newline) and the notice.
    static std::string lineFor(const qe::UserDefault::Report& report);
    static std::string noticeFor(const qe::UserDefault::Report& report);

private:
    std::ostream& err_;
    bool window_ = false;
    std::vector<std::string> waiting_;
};
