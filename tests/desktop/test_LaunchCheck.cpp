/*
 * Checks the two things a launch check leaves behind: a notice node on the running scene, and the
 * parsed sheet lists and piece sets held for a later taker. Each test points the shared FileUtils
 * at the test assets first and sets the root back to empty at its end, since tests in the same
 * process share that object. The first test also drives the Director by hand and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "data/GorvanTilemapReader.h"
#include "desktop/LaunchCheck.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParsedPlists.h"
#include "engine/scene/Scene.h"

namespace {

TEST(LaunchCheck, TheUnsavedNoticeShowsOnTheFirstScreenAndThenGoes) {
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    qe::Director* director = qe::Director::getInstance();
    director->setDesignResolutionSize(960, 1706, qe::ResolutionPolicy::FIXED_WIDTH);
    qe::Scene* scene = qe::Scene::create();
    director->runWithScene(scene);
    // The call is given no scene, so runWithScene has to come first for the notice to have one to
    // join.
    LaunchCheck::showUnsavedNotice();

    qe::Node* notice = scene->getChildByTag(LaunchCheck::kNoticeTag);
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->getChildren().size(), 1u);
    auto* label = dynamic_cast<qe::Label*>(notice->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Progress will not be saved: the profile cannot be written");
    // At the top of the screen, and no wider than it.
    EXPECT_FLOAT_EQ(notice->getPositionY() + notice->getContentSize().height,
                    director->getVisibleOrigin().y + director->getVisibleSize().height);
    EXPECT_LE(label->getContentSize().width, director->getVisibleSize().width);

    // 600 steps of 1/60 s make ten seconds of game time without waiting for them. The lookup
    // afterwards goes by tag because `notice` may point to a freed node by then.
    for (int i = 0; i < 60 * 10; ++i) director->mainLoop(1.0f / 60);
    EXPECT_EQ(scene->getChildByTag(LaunchCheck::kNoticeTag), nullptr);
    qe::Director::reset();
    qe::FileUtils::getInstance().setAssetRoot("");
}

// The sheets' lists and the piece sets the check read are kept for the sprite frame cache
// and the registry, which would read them again otherwise.
TEST(LaunchCheck, KeepsWhatItReadForTheGameToTake) {
    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setAssetRoot(QUIRNEL_TEST_ASSETS);
    std::ostringstream warnings;
    // This call also fills the two stores that the loops below take from, so it must run first.
    ASSERT_EQ(LaunchCheck::assetProblem(QUIRNEL_TEST_ASSETS, warnings), std::nullopt);
    for (const char* sheet : {"sheet_a.plist", "sheet_b.plist", "sheet_priv.plist"}) {
        // The key is the resolved full path, not the bare file name.
        const std::optional<qe::PlistValue> kept = qe::ParsedPlists::take(files.fullPathForFilename(sheet));
        ASSERT_TRUE(kept) << sheet;
        EXPECT_NE(kept->find("frames"), nullptr) << sheet;
    }
    for (const char* set : {"pieces_o0.xml", "pieces_h3.xml", "pieces_t1.xml"}) {
        std::optional<std::unique_ptr<GorvanTilemap>> kept = ReadTilemaps::take(files.fullPathForFilename(set));
        ASSERT_TRUE(kept && *kept) << set;
    }
    qe::ParsedPlists::clear();
    ReadTilemaps::clear();
    files.setAssetRoot("");
}

}  // namespace
