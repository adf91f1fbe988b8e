#pragma once

#include <iosfwd>
#include <optional>
#include <string>

struct CommandLine;

// What the executable checks before the game starts, about the folders and files its
// command line chose. The game library keeps its neutral results for anything missing;
// here, where the choice was made, the player is told plainly what is wrong. Messages
// are single lines without the "quirnel: " prefix, which the caller adds.
class LaunchCheck {
public:
    // A --script that is no readable file, or a --profile that is no usable folder (a
    // file, a path too long, a folder that cannot be made): the command line's fault.
    static std::optional<std::string> usageProblem(const CommandLine& options);

    // Checks the files the game cannot run without (the sprite sheets and their pictures,
    // both fonts, the registry and every piece set it names): the first one missing or
    // damaged is named with the folder searched. Files the game does without (sounds, the
    // particle file) are listed on one warning line in `warnings` when missing.
    static std::optional<std::string> assetProblem(const std::string& assetsDir, std::ostream& warnings);

    // After the store opened: when it cannot write to the profile, says so on one line
    // and returns true (the window then shows showUnsavedNotice()).
    static bool reportUnsavedProfile(const std::string& profileDir, std::ostream& out);
    // A short notice at the top of the running scene ("\n" breaks lines); a newer one
    // takes the place of one still showing.
    static void showNotice(const std::string& text);
    // The notice that progress will not be saved.
    static void showUnsavedNotice();

    static constexpr int kNoticeTag = 90417;
};
