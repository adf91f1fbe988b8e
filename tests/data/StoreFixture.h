#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/RunTeardown.h"
#include "data/CollectionDB.h"
#include "engine/core/Clock.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"

// Each test gets an empty profile, the fixture files under tests/data/data as its
// assets, a recording audio backend, virtual time, and no record store yet.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quirnel_data_XXXXXX";
        profile_ = mkdtemp(pattern);
        qe::UserDefault::getInstance().open(profile_);
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA);
        audio_ = std::make_shared<qe::RecordingAudio>();
        qe::AudioEngine::setInstance(audio_);
        qe::Clock::getInstance().setVirtual(kStartTime);
        CollectionDB::purgeSharedDB();
    }
    void TearDown() override {
        endGameProcess();
        qe::Clock::getInstance().setReal();
        qe::FileUtils::getInstance().setAssetRoot("");
        std::filesystem::remove_all(profile_);
    }

    static qe::UserDefault& settings() { return qe::UserDefault::getInstance(); }
    // A new store that reads the profile afresh, as at the next start of the game.
    static CollectionDB* restart() {
        CollectionDB::purgeSharedDB();
        return CollectionDB::sharedDB();
    }

    static constexpr double kStartTime = 1.7e9;
    std::string profile_;
    std::shared_ptr<qe::RecordingAudio> audio_;
};
