/*
 * Feeds store reports to a StoreReport by hand and follows each to its two outputs: a line in the
 * stream it was given, and a notice node on the running scene. The stream gets its line inside
 * hear(), while the window stays empty until showInWindow() is called. From then on a new report
 * changes both at once, so the order of calls in the test matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "desktop/LaunchCheck.h"
#include "desktop/StoreReport.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {

using Report = qe::UserDefault::Report;

// The notice's text, checking that it fits the screen.
std::string noticeText(qe::Scene* scene) {
    // A missing notice, or one without a label as its first child, gives an empty string, so the
    // caller's comparison fails instead of a null pointer being followed.
    qe::Node* notice = scene->getChildByTag(LaunchCheck::kNoticeTag);
    if (!notice || notice->getChildren().empty()) return {};
    auto* label = dynamic_cast<qe::Label*>(notice->getChildren().front());
    if (!label) return {};
    EXPECT_LE(label->getContentSize().width, qe::Director::getInstance()->getVisibleSize().width);
    return label->getString();
}

// What the store reports reaches standard error at once and the window once it shows
// notices: those said before it did come up together, later ones take the place of the last.
TEST(StoreReport, EachReportIsOneLineAndANoticeInTheWindow) {
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    qe::Director* director = qe::Director::getInstance();
    director->setDesignResolutionSize(960, 1706, qe::ResolutionPolicy::FIXED_WIDTH);
    qe::Scene* scene = qe::Scene::create();
    director->runWithScene(scene);
    std::ostringstream err;
    {
        // The report writes into `err`, which is declared outside this block and so outlives it.
        StoreReport report(err);
        report.hear({Report::Kind::MovedAside, "/p/settings.sqlite.broken-1"});
        EXPECT_EQ(err.str(),
                  "quirnel: the settings file was damaged; it was moved aside to '/p/settings.sqlite.broken-1' and "
                  "the records start again from zero\n");
        EXPECT_EQ(scene->getChildByTag(LaunchCheck::kNoticeTag), nullptr);  // no window yet
        report.showInWindow();
        // The window's wording is shorter than the stream's and leaves out the path of the moved
        // file.
        EXPECT_EQ(noticeText(scene), "The settings file was damaged and moved aside:\nrecords start again from zero");

        // Emptying the stream lets the next comparison see the new line alone, not everything
        // written so far.
        err.str("");
        report.hear({Report::Kind::NotSaving, "the disk is full"});
        EXPECT_EQ(err.str(),
                  "quirnel: records are not being saved: the disk is full (the game goes on and keeps them until "
                  "saving works again)\n");
        EXPECT_EQ(noticeText(scene), "Records are not being saved:\nthe disk is full");
        err.str("");
        report.hear({Report::Kind::SavingAgain, ""});
        EXPECT_EQ(err.str(), "quirnel: records are being saved again\n");
        EXPECT_EQ(noticeText(scene), "Records are being saved again");
        // A lookup by tag returns a single node and would not reveal older notices left beside it,
        // so the children are counted; each comparison adds 0 or 1.
        int notices = 0;
        for (qe::Node* child : scene->getChildren()) notices += child->getTag() == LaunchCheck::kNoticeTag;
        EXPECT_EQ(notices, 1);
    }
    qe::Director::reset();
    qe::FileUtils::getInstance().setAssetRoot("");
}

}  // namespace
