/*
 * Hears the settings store's reports and passes each on twice, as a line on the error stream at
 * once and as a notice for the window. Until showInWindow is called, notices queue in waiting_;
 * after it, hear shows them directly. A run that never calls it only collects them.
 */
#include "desktop/StoreReport.h"

#include <ostream>

#include "desktop/LaunchCheck.h"

using Kind = qe::UserDefault::Report::Kind;

StoreReport::StoreReport(std::ostream& err) : err_(err) {
    qe::UserDefault::getInstance().setReporter([this](const qe::UserDefault::Report& report) { hear(report); });
}

// The reporter's lambda holds this object's address, so it must be taken out before the object
// goes.
StoreReport::~StoreReport() { qe::UserDefault::getInstance().setReporter(nullptr); }

std::string StoreReport::lineFor(const qe::UserDefault::Report& report) {
    switch (report.kind) {
        case Kind::MovedAside:
            return "quirnel: the settings file was damaged; it was moved aside to '" + report.detail +
                   "' and the records start again from zero\n";
        case Kind::NotSaving:
            return "quirnel: records are not being saved: " + report.detail +
                   " (the game goes on and keeps them until saving works again)\n";
        case Kind::SavingAgain:
            return "quirnel: records are being saved again\n";
    }
    return {};
}

std::string StoreReport::noticeFor(const qe::UserDefault::Report& report) {
    switch (report.kind) {
        case Kind::MovedAside:
            return "The settings file was damaged and moved aside:\nrecords start again from zero";
        case Kind::NotSaving:
            return "Records are not being saved:\n" + report.detail;
        case Kind::SavingAgain:
            return "Records are being saved again";
    }
    return {};
}

void StoreReport::hear(const qe::UserDefault::Report& report) {
    err_ << lineFor(report) << std::flush;
    if (window_)
        LaunchCheck::showNotice(noticeFor(report));
    else
        waiting_.push_back(noticeFor(report));
}

void StoreReport::showInWindow() {
    window_ = true;
    std::string text;
    // What waited becomes a single notice, oldest first, with a newline between entries but none
    // before the first; with nothing waiting, none is shown.
    for (const std::string& notice : waiting_) text += (text.empty() ? "" : "\n") + notice;
    waiting_.clear();
    if (!text.empty()) LaunchCheck::showNotice(text);
}
