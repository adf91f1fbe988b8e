#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// End to end: the real executable draws its first screen and saves it, headless and in a
// window under Xvfb; the picture must show that screen (not a blank or black frame).

namespace {

namespace fs = std::filesystem;

// Seconds of game time before the picture: the first scene is up and its fades are done.
constexpr const char* kAfter = "1.5";
// The portrait design the game lays out in (its fit rule picks fixed width or height).
constexpr float kDesignWidth = 960, kDesignHeight = 1706;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB per pixel, rows from the top

    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

bool load(const fs::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgb.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < out.width; ++x)
            out.rgb[size_t(y) * size_t(out.width) + size_t(x)] =
                uint32_t(row[4 * x]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x + 2];
    }
    SDL_FreeSurface(rgba);
    return true;
}

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return d;
}

uint32_t dominant(const Picture& p, double& share) {
    std::map<uint32_t, size_t> counts;
    for (uint32_t c : p.rgb) ++counts[c];
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    share = double(best->second) / double(p.rgb.size());
    return best->first;
}

// A world rectangle in design points (origin lower left) on the picture.
struct Box {
    std::string text;
    float x, y, w, h;
};

class SdlScreenshotE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(QUIRNEL_BINARY)) GTEST_SKIP() << "no quirnel executable at " << QUIRNEL_BINARY;
        dir = fs::temp_directory_path() / ("qe_shot_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "profile");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string quirnel() const {
        return std::string("'") + QUIRNEL_BINARY + "' --assets '" + QUIRNEL_TEST_ASSETS + "' --profile '" +
               (dir / "profile").string() + "'";
    }
    int run(const std::string& command) const {
        const std::string full = command + " >'" + (dir / "out.txt").string() + "' 2>&1";
        return std::system(full.c_str());
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The picture is the game's screen: one background colour covers much of it, and
    // enough pixels differ from it that something was drawn on top.
    void expectAScreen(const Picture& p) {
        double share = 0;
        const uint32_t background = dominant(p, share);
        // The title's cards and stripes leave its background a smaller share than a plain screen.
        EXPECT_GE(share, 0.1) << "no colour dominates: not a screen background";
        EXPECT_LT(share, 0.995) << "a single flat colour: nothing drawn over the background";
        size_t different = 0;
        for (uint32_t c : p.rgb) different += distance(c, background) > 48;
        EXPECT_GT(double(different) / double(p.rgb.size()), 0.002);
        EXPECT_NE(background, 0u) << "black: the scene was not drawn";
    }

    // Every text label the driver listed has glyph pixels, standing out from the background,
    // inside its box (world design points, origin lower left).
    void expectInkInLabels(const Picture& picture, const std::string& answers) {
        std::vector<Box> labels;
        const std::regex node(
            R"re(\{[^{}]*?"box":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\][^{}]*?"text":"([^"]*)")re");
        for (auto it = std::sregex_iterator(answers.begin(), answers.end(), node); it != std::sregex_iterator(); ++it)
            labels.push_back(
                {(*it)[5], std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4])});
        ASSERT_FALSE(labels.empty()) << "the first screen shows text: " << answers;

        const bool fixedWidth = float(picture.height) / float(picture.width) > 1.4f;
        const float scale = fixedWidth ? picture.width / kDesignWidth : picture.height / kDesignHeight;
        double share = 0;
        const uint32_t background = dominant(picture, share);
        for (const Box& label : labels) {
            if (label.text.empty() || label.w <= 0 || label.h <= 0) continue;
            const int x0 = std::clamp(int(label.x * scale), 0, picture.width - 1);
            const int x1 = std::clamp(int((label.x + label.w) * scale), 0, picture.width - 1);
            const int y0 = std::clamp(int(picture.height - (label.y + label.h) * scale), 0, picture.height - 1);
            const int y1 = std::clamp(int(picture.height - label.y * scale), 0, picture.height - 1);
            size_t ink = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) ink += distance(picture.at(x, y), background) > 64;
            EXPECT_GT(ink, 10u) << "no glyph pixels inside the label \"" << label.text << "\"";
        }
    }

    fs::path dir;
};

// A driver script that waits for the first screen, lists its labels and saves it; returns
// the script's path.
std::string writeScript(const fs::path& dir, const fs::path& shot) {
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "wait " << kAfter << "\nfind type=Label\nscreenshot " << shot.string() << "\nquit\n";
    return script.string();
}

// Headless through the driver: the label boxes come from the scene itself, so the check
// is that glyph pixels stand out from the background inside every text label.
TEST_F(SdlScreenshotE2E, HeadlessPictureShowsTheBackgroundAndTheLabels) {
    const fs::path shot = dir / "headless.png";
    ASSERT_EQ(run(quirnel() + " --headless --script '" + writeScript(dir, shot) + "'"), 0) << output();
    Picture picture;
    ASSERT_TRUE(load(shot, picture)) << output();
    EXPECT_EQ(picture.width, 1080);
    EXPECT_EQ(picture.height, 1920);
    expectAScreen(picture);
    expectInkInLabels(picture, output());
}

// The window backend under a virtual X display draws the same screen into its own,
// smaller portrait window.
TEST_F(SdlScreenshotE2E, WindowUnderXvfbShowsTheBackgroundAndTheLabels) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir / "window.png";
    // Sanitizer builds: X11 and D-Bus keep a few allocations in libraries SDL unloads at exit,
    // which no suppression can name, so leak checks stay with the headless runs.
    ASSERT_EQ(run("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                  quirnel() + " --script '" + writeScript(dir, shot) + "'"),
              0)
        << output();
    Picture picture;
    ASSERT_TRUE(load(shot, picture)) << output();
    EXPECT_GT(picture.height, picture.width) << "a portrait window";
    EXPECT_LE(picture.height, 1024) << "the window fits the screen";
    expectAScreen(picture);
    expectInkInLabels(picture, output());
}

}  // namespace
