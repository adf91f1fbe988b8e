/*
 * Screens the start of the game in three steps: the paths from the command line, then the assets,
 * then whether the opened profile store can be written. The first two give back a message for the
 * first problem found, or nullopt when there is none. The asset step does real loading, and what
 * it has parsed is handed on under the file's full path. Notices are separate: a tagged strip on
 * the running scene.
 */
#include "desktop/LaunchCheck.h"

#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "ui/GorvanSceneWidgets.h"
#include "data/GorvanTilemapReader.h"
#include "desktop/CommandLine.h"
#include "desktop/PngIntegrity.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXDelegator.h"
#include "engine/runtime/SAXParser.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParsedPlists.h"
#include "engine/scene/PlistValue.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSheets[] = {"sheet_a.plist", "sheet_b.plist", "sheet_priv.plist"};
constexpr const char* kFonts[] = {GorvanSceneWidgets::kBoldFont, GorvanSceneWidgets::kRegularFont};
constexpr const char* kRegistry = "mapreg";
// Without these the game plays on, only quieter or plainer.
constexpr const char* kOptionalFiles[] = {
    "buttonPress.mp3",  "levelStart.mp3",   "buttonBack.mp3",       "placePipe.mp3",       "OrmogameOver.mp3",
    "OrmostonePop.mp3", "OrmoText1.mp3",    "OrmoText2.mp3",        "OrmoRepeatClock.mp3", "p_drifty_destroy.plist",
    "particle_debris.png", "numbers.fnt",   "numbers_0.png",        "boardSlide.png",      "privacy.txt",
};
// A size the title lays text out at in both fonts.
constexpr float kFontProbeSize = 46;
// Laid out once to see that the glyphs load: a cut font still opens.
constexpr const char* kFontProbeText = "Game Over: Score 0123456789";

// The notice: small, at the top of the screen, gone after a while.
constexpr float kNoticeFontSize = 34;
constexpr float kNoticeSeconds = 8;
constexpr float kNoticeFadeSeconds = 1;
constexpr float kNoticeMargin = 24;
constexpr int kNoticeZ = 100000;

std::string path(const std::string& name) { return qe::FileUtils::getInstance().fullPathForFilename(name); }

// Opening is not enough proof: a folder can open as a stream and still give no byte. An empty file
// fails here too.
bool readable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char byte = 0;
    return in && in.read(&byte, 1);
}

// Through the labels' own fonts: the first screen then finds them open.
bool fontOpens(const char* font) {
    // SDL_ttf is started only if it is not up yet, and no TTF_Quit follows, so it stays up for the
    // labels.
    if (!TTF_WasInit() && TTF_Init() != 0) return true;  // no way to tell: let the game try
    return qe::Label::fontLaysOut(font, kFontProbeSize, kFontProbeText);
}

// The piece-set files the registry names, in order.
class RegistryNames : public qe::SAXDelegator {
public:
    std::vector<std::string> files;
    void startElement(void*, const char* name, const char** atts) override {
        // atts is a flat list of names and values ended by a null: for f, one, k, two, null the
        // loop looks at f, then at k, and keeps "one".
        if (std::string(name) != "t" || !atts) return;
        for (int i = 0; atts[i] && atts[i + 1]; i += 2)
            if (std::string(atts[i]) == "f") files.emplace_back(atts[i + 1]);
    }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
};

// A picture name in the metadata wins if it is not empty; otherwise the sheet's own name is used
// with its extension changed, so sheet_a.plist gives sheet_a.png.
std::string sheetPicture(const std::string& sheet, const qe::PlistValue& root) {
    if (const qe::PlistValue* metadata = root.find("metadata"))
        if (const qe::PlistValue* name = metadata->findAny({"realTextureFileName", "textureFileName"}))
            if (!name->asString().empty()) return name->asString();
    return fs::path(sheet).replace_extension(".png").string();
}

}  // namespace

// Tests the script before the profile and stops at the first fault; an option left empty is not
// tested. A profile folder that does not exist yet is created here, with its parents.
std::optional<std::string> LaunchCheck::usageProblem(const CommandLine& options) {
    std::error_code ec;
    if (!options.script.empty() && options.script != "-") {
        // A folder opens as a stream that reads nothing; pipes and devices are fine.
        if (fs::is_directory(options.script, ec)) return "the script '" + options.script + "' is a folder";
        if (!std::ifstream(options.script)) return "cannot read the script '" + options.script + "'";
    }
    if (!options.profileDir.empty()) {
        const fs::path dir = options.profileDir;
        if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
            return "the profile '" + options.profileDir + "' is not a folder";
        // With an error code, exists answers false for a path it cannot examine, such as one too
        // long. That path goes on to create_directories, whose error supplies the reason in the
        // message.
        if (!fs::exists(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) return "cannot make the profile folder '" + options.profileDir + "': " + ec.message();
        }
        if (!fs::is_directory(dir, ec)) return "the profile '" + options.profileDir + "' is not a usable folder";
    }
    return std::nullopt;
}

// Required files are tried in a fixed order and the first bad one ends the check; readings kept
// before that point stay kept. The optional files are looked at only when all the required ones
// have passed.
std::optional<std::string> LaunchCheck::assetProblem(const std::string& assetsDir, std::ostream& warnings) {
    const std::string where = " in the assets folder '" + assetsDir + "'";
    // The caller has worked out intact already, yet it is tested last: a missing or unreadable
    // file can arrive as not intact too, and the message should give the more exact cause.
    auto missingOrDamaged = [&](const std::string& name, bool intact) -> std::optional<std::string> {
        const std::string file = path(name);
        if (file.empty()) return "'" + name + "' is missing" + where;
        if (!readable(file)) return "'" + name + "' cannot be read" + where;
        if (!intact) return "'" + name + "' is damaged" + where;
        return std::nullopt;
    };

    for (const char* sheet : kSheets) {
        const std::string file = path(sheet);
        qe::PlistValue root = file.empty() ? qe::PlistValue() : qe::PlistValue::fromFile(sheet);
        const qe::PlistValue* frames = root.find("frames");
        const bool parsed = frames && frames->type() == qe::PlistValue::Type::Dict;
        if (auto problem = missingOrDamaged(sheet, parsed)) return problem;
        // Must come before root is moved into ParsedPlists below, since it still reads it.
        const std::string picture = sheetPicture(sheet, root);
        const std::string pictureFile = path(picture);
        if (auto problem = missingOrDamaged(picture, !pictureFile.empty() && PngIntegrity::intact(pictureFile)))
            return problem;
        // The sprite frame cache takes this reading instead of parsing the file again.
        qe::ParsedPlists::keep(file, std::move(root));
    }
    for (const char* font : kFonts) {
        const std::string file = path(font);
        if (auto problem = missingOrDamaged(font, !file.empty() && fontOpens(font))) return problem;
    }

    RegistryNames names;
    qe::SAXParser parser;
    // Each step runs only if the one before succeeded, and the comma sets the delegator before
    // parse fills names. A registry that parses but names no set counts as damaged.
    const bool parsed = !path(kRegistry).empty() && parser.init("UTF-8") &&
                        (parser.setDelegator(&names), parser.parse(kRegistry)) && !names.files.empty();
    if (auto problem = missingOrDamaged(kRegistry, parsed)) return problem;
    GorvanTilemapReader pieces;
    for (const std::string& set : names.files) {
        // The set is read before its path is looked at, so null can mean a missing set as well;
        // missingOrDamaged then tells the cases apart.
        std::unique_ptr<GorvanTilemap> tilemap = pieces.tilemapFromFile(set);
        if (auto problem = missingOrDamaged(set, tilemap != nullptr)) return problem;
        // The registry's reader takes this reading instead of parsing the set again.
        ReadTilemaps::keep(path(set), std::move(tilemap));
    }

    std::string missing;
    for (const char* name : kOptionalFiles)
        if (path(name).empty() || !readable(path(name))) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (!missing.empty())
        warnings << "quirnel: warning: missing" << where << ": " << missing << " (playing on without them)\n";
    return std::nullopt;
}

bool LaunchCheck::reportUnsavedProfile(const std::string& profileDir, std::ostream& out) {
    if (qe::UserDefault::getInstance().mode() == qe::UserDefault::Mode::Writable) return false;
    out << "quirnel: the profile '" << profileDir << "' cannot be written; progress will not be saved\n";
    return true;
}

void LaunchCheck::showUnsavedNotice() { showNotice("Progress will not be saved: the profile cannot be written"); }

void LaunchCheck::showNotice(const std::string& text) {
    qe::Director* director = qe::Director::getInstance();
    qe::Scene* scene = director->getRunningScene();
    if (!scene) return;
    // Found by its tag and removed first, so notices do not pile up. It goes even if the new label
    // cannot be made.
    if (qe::Node* shown = scene->getChildByTag(kNoticeTag)) shown->removeFromParent();
    qe::Label* label =
        qe::Label::createWithTTF(text, GorvanSceneWidgets::kRegularFont, kNoticeFontSize, qe::TextHAlignment::CENTER);
    if (!label) return;
    const qe::Vec2 origin = director->getVisibleOrigin();
    const qe::Size visible = director->getVisibleSize();
    const qe::Size textSize = label->getContentSize();
    // The margin is added above and below the text: a text 40 high gives a strip of 40 + 2 * 24 =
    // 88.
    qe::LayerColor* strip = qe::LayerColor::create({0, 0, 0, 190}, visible.width, textSize.height + 2 * kNoticeMargin);
    if (!strip) return;
    strip->setPosition(origin.x, origin.y + visible.height - strip->getContentSize().height);
    label->setPosition(visible.width / 2, strip->getContentSize().height / 2);
    strip->addChild(label);
    strip->setTag(kNoticeTag);
    scene->addChild(strip, kNoticeZ);
    // Eight seconds of waiting and one of fading, then the strip takes itself off the scene, and
    // its label goes with it as its child.
    strip->runAction(qe::Sequence::create(
        {qe::DelayTime::create(kNoticeSeconds), qe::FadeOut::create(kNoticeFadeSeconds), qe::RemoveSelf::create()}));
}
