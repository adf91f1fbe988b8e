/*
 * Runs the content readers on their own files, on damaged copies of them and on a fixed list of
 * bad inputs. For each entry of kReaders, seedsOf gathers the seed files; one test requires them
 * to load unchanged, the other sends them through a Mutator and checks what the reader made of the
 * result. An entry's Outcome says whether the input was accepted and, in problem, what was wrong
 * with the result; a refusal alone is not a failure for damaged copies. ReaderRegressions instead
 * pins the expected verdict for each of its inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Mutator.h"
#include "fuzz/ReaderEntries.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the sanitizer, while Clang answers through __has_feature. That query
// sits in an #if of its own because a preprocessor without it could not parse the call.
#define QUIRNEL_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIRNEL_FUZZ_SANITIZED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

using Entry = fuzz::Outcome (*)(const uint8_t*, size_t);

#ifdef QUIRNEL_FUZZ_SANITIZED
// Sanitized code runs much slower, so it gets a tenth of the mutations: 1500 become 150.
constexpr int kIterationDivisor = 10;
#else
constexpr int kIterationDivisor = 1;
#endif
// A fixed default makes a run without environment settings repeatable.
constexpr std::uint64_t kDefaultSeed = 20261231;
// The mutation loop stops at this many failures, so a badly broken reader does not flood the
// output or the temporary folder.
constexpr int kMaxReportedFailures = 5;

// One reader: its entry, its committed seed corpus, and the shipped files it reads.
struct Reader {
    // It also ends the test's name, where gtest takes only letters, digits and '_', and is part of
    // the name of saved inputs.
    const char* name;  // also the corpus folder under fuzz/corpus
    Entry entry;
    // Paths relative to QUIRNEL_TEST_ASSETS. Their order matters, because the mutator picks seeds
    // by index.
    std::vector<const char*> assetFiles;
    int iterations;  // in the plain build
};

// A reader without asset files, such as settings_store, lives on its corpus folder alone, so that
// folder must hold at least one file.
const Reader kReaders[] = {
    {"sprite_atlas", fuzz::fuzzSpriteAtlas, {"sheet_a.plist", "sheet_b.plist", "sheet_priv.plist"}, 1500},
    {"bmfont", fuzz::fuzzBMFont, {"numbers.fnt"}, 3000},
    {"particles", fuzz::fuzzParticles, {"p_drifty_destroy.plist"}, 3000},
    {"sax", fuzz::fuzzSAXParser, {"mapreg", "pieces_o0.xml", "sheet_priv.plist", "p_drifty_destroy.plist"}, 3000},
    {"map_registry", fuzz::fuzzMapRegistry, {"mapreg"}, 1500},
    {"piece_set", fuzz::fuzzPieceSet, {"pieces_o0.xml", "pieces_h2.xml", "pieces_t3.xml"}, 3000},
    {"settings_store", fuzz::fuzzSettingsStore, {}, 400},
    {"picture", fuzz::fuzzPicture, {"particle_debris.png", "numbers_0.png"}, 1000},
};

// Names the reader in test output instead of dumping its bytes.
void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

// A file that cannot be opened gives an empty string, not an error; SeedsLoadAsShipped catches
// that by refusing empty seeds. Binary mode keeps the bytes from being translated.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> seedsOf(const Reader& reader) {
    std::vector<std::string> seeds;
    const fs::path corpus = fs::path(QUIRNEL_TEST_ASSETS) / ".." / "fuzz" / "corpus" / reader.name;
    std::vector<fs::path> files;
    // This throws when the folder does not exist, so a new reader needs one even if it has asset
    // files.
    for (const auto& entry : fs::directory_iterator(corpus)) files.push_back(entry.path());
    // Directory order is unspecified. Sorting lets the same fuzz seed pick the same files on
    // another machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) seeds.push_back(readFile(file));
    for (const char* name : reader.assetFiles) seeds.push_back(readFile(fs::path(QUIRNEL_TEST_ASSETS) / name));
    return seeds;
}

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives the fallback. Base 0 also takes hexadecimal and octal, so
    // "0x10" is 16 and "010" is 8; text that is no number gives 0.
    return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

fuzz::Outcome run(const Reader& reader, const std::string& bytes) {
    return reader.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class ReaderMutations : public ::testing::TestWithParam<Reader> {};

// The seeds are the game's own files: each must load as it is, or the mutations below would
// only ever exercise the reader's refusal.
TEST_P(ReaderMutations, SeedsLoadAsShipped) {
    const Reader& reader = GetParam();
    const auto seeds = seedsOf(reader);
    ASSERT_FALSE(seeds.empty());
    for (size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        // Stops at an empty seed, which most likely means a missing file, before the reader's
        // refusal of it could mislead.
        ASSERT_FALSE(seeds[i].empty());
        const fuzz::Outcome outcome = run(reader, seeds[i]);
        EXPECT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.problem, "");
    }
}

// Damaged copies of the seeds never crash or hang a reader, and whatever it accepts is sane.
// QUIRNEL_FUZZ_SEED repeats a run; QUIRNEL_FUZZ_ITERATIONS runs longer or shorter.
TEST_P(ReaderMutations, DamagedFilesGiveSaneResults) {
    const Reader& reader = GetParam();
    const std::uint64_t seed = envNumber("QUIRNEL_FUZZ_SEED", kDefaultSeed);
    // A count from the environment is used as it is; only the built-in count is divided for
    // sanitized builds.
    const int iterations = int(envNumber("QUIRNEL_FUZZ_ITERATIONS", std::uint64_t(reader.iterations / kIterationDivisor)));
    std::cout << reader.name << ": QUIRNEL_FUZZ_SEED=" << seed << ", " << iterations << " mutations\n";
    RecordProperty("fuzz_seed", std::to_string(seed));

    const auto seeds = seedsOf(reader);
    // One mutator serves the whole loop, so mutation i depends on all the draws before it. To
    // reach it again, run from the same seed with the same seed files, or use the saved input.
    Mutator mutator(seed);
    int failures = 0, accepted = 0;
    for (int i = 0; i < iterations && failures < kMaxReportedFailures; ++i) {
        std::string log;
        // The seed file is drawn before the damage. The list must not be empty: below(0) returns
        // 0, which would then index nothing.
        const std::string bytes = mutator.mutate(seeds[mutator.below(seeds.size())], log);
        const fuzz::Outcome outcome = run(reader, bytes);
        accepted += outcome.accepted;
        // Both a refusal and a sane acceptance pass; only a reported problem counts as a failure.
        if (outcome.problem.empty()) continue;
        ++failures;
        // The name holds the reader and the mutation number but not the fuzz seed, so a later run
        // can overwrite the file.
        const fs::path saved = fs::temp_directory_path() /
                               ("quirnel_fuzz_" + std::string(reader.name) + "_" + std::to_string(i));
        std::ofstream(saved, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        ADD_FAILURE() << outcome.problem << " (seed " << seed << ", mutation " << i << ": " << log
                      << "; input saved as " << saved.string() << ")";
    }
    // How far the damage got: a reader that refuses everything is tested only at its door.
    std::cout << reader.name << ": " << accepted << " of " << iterations << " damaged files accepted\n";
}

// The generator puts the reader's name in place of an index, so that a filter can select, for
// example, Readers/ReaderMutations.DamagedFilesGiveSaneResults/bmfont.
INSTANTIATE_TEST_SUITE_P(Readers, ReaderMutations, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

std::string shipped(const char* name) { return readFile(fs::path(QUIRNEL_TEST_ASSETS) / name); }

// Changes the first match only. A missing match fails the test, since otherwise an edited asset
// would leave the case running on an undamaged file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `frame` becomes the contents of bad.png's dict and may be empty. The sound good.png beside it
// gives the atlas a usable frame in format 2, whatever happens to the bad one.
std::string atlas(const std::string& frame, const std::string& format = "2") {
    return "<plist><dict><key>frames</key><dict><key>bad.png</key><dict>" + frame +
           "</dict><key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer><key>textureFileName</key><string>atlas.png</string></dict></dict></plist>";
}

// Files that once crashed a reader or were taken with nonsense in them. `accepted` is what
// the reader should say; every case must come back sane.
struct Regression {
    // Shown as the trace when the case fails.
    const char* what;
    Entry entry;
    std::string input;
    bool accepted;
};

// Builds the inputs at run time because several start from shipped files. The texts passed to
// replaced, such as "size=84" or "<integer>48</integer>", must therefore still occur in those
// assets.
std::vector<Regression> regressions() {
    const std::string burst = shipped("p_drifty_destroy.plist");
    const std::string font = shipped("numbers.fnt");
    // Deep enough that freeing the tree recursively overflowed the stack (sanitizers' frames are larger).
#ifdef QUIRNEL_FUZZ_SANITIZED
    constexpr int kDepth = 200000;
#else
    constexpr int kDepth = 2000000;
#endif
    // A level costs 15 bytes, 7 to open and 8 to close, so the plain build makes about 30 million
    // bytes and the sanitized one 3 million. The nesting is well formed, so depth is the only
    // thing wrong with it.
    std::string nested = "<plist>";
    for (int i = 0; i < kDepth; ++i) nested += "<array>";
    for (int i = 0; i < kDepth; ++i) nested += "</array>";
    nested += "</plist>";
    // Ten levels of ten: 10^10 characters once expanded, unless the parser stops it.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY l0 \"lol\">";
    // Entity l1 is ten references to l0, l2 ten to l1, and so on, so l10 stands for 10^10 copies
    // of l0 while the text itself stays around a kilobyte.
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    // The reference sits in the value of a particle key, so the same text serves both the SAX case
    // and the particle case.
    laughs += "]><plist><dict><key>maxParticles</key><string>&l10;</string></dict></plist>";
    return {
        {"entity expansion bomb", fuzz::fuzzSAXParser, laughs, false},
        {"entity expansion bomb in a particle list", fuzz::fuzzParticles, laughs, false},
        {"atlas frame of nan size", fuzz::fuzzSpriteAtlas, atlas("<key>frame</key><string>{{0,0},{-nan,4}}</string>"), true},
        {"atlas frame of infinite size", fuzz::fuzzSpriteAtlas, atlas("<key>frame</key><string>{{0,0},{1e39,4}}</string>"), true},
        {"atlas frame at nan", fuzz::fuzzSpriteAtlas, atlas("<key>frame</key><string>{{-nan,0},{4,4}}</string>"), true},
        {"atlas frame with nan offset", fuzz::fuzzSpriteAtlas,
         atlas("<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{-nan,0}</string>"), true},
        {"atlas frame with nan source size", fuzz::fuzzSpriteAtlas,
         atlas("<key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{-nan,-nan}</string>"), true},
        {"format-0 frame of nan size", fuzz::fuzzSpriteAtlas,
         atlas("<key>width</key><string>nan</string><key>height</key><integer>4</integer>", "0"), false},
        {"atlas whose only frame lost its key", fuzz::fuzzSpriteAtlas,
         "<plist><dict><key>frames</key><dict><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
         "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>", false},
        {"atlas format past int range", fuzz::fuzzSpriteAtlas, atlas("", "1e30"), true},
        {"atlas alias that is a huge integer", fuzz::fuzzSpriteAtlas,
         atlas("<key>frame</key><string>{{0,0},{4,4}}</string><key>aliases</key><array><integer>1e30</integer></array>"), true},
        {"containers nested past the stack", fuzz::fuzzSpriteAtlas, nested, false},
        {"font size past float range", fuzz::fuzzBMFont, replaced(font, "size=84", "size=-1e39"), true},
        {"font line height nan", fuzz::fuzzBMFont, replaced(font, "lineHeight=80", "lineHeight=nan"), true},
        {"glyph advance past float range", fuzz::fuzzBMFont, replaced(font, "xadvance=47", "xadvance=1e39"), true},
        {"glyph, page and kerning ids out of range", fuzz::fuzzBMFont,
         replaced(font, "chars count=13", "char id=-1 x=0 y=0 width=4 height=4 page=-5\nchar id=1e20 page=1e20\n"
                                          "kerning first=-48 second=1e30 amount=3\npage id=-1 file=\"x.png\"\n"
                                          "page id=nan file=\"x.png\""), true},
        {"particle count past memory", fuzz::fuzzParticles, replaced(burst, "<integer>48</integer>", "<integer>2000000000</integer>"), true},
        {"particle count past int range", fuzz::fuzzParticles, replaced(burst, "<integer>48</integer>", "<real>1e30</real>"), true},
        {"particle speed nan", fuzz::fuzzParticles, replaced(burst, "<real>420</real>", "<real>nan</real>"), true},
        {"particle emitter type past int range", fuzz::fuzzParticles,
         replaced(burst, "<key>maxParticles</key>", "<key>emitterType</key><real>-1e30</real><key>maxParticles</key>"), true},
        {"settings file whose key index lost a row", fuzz::fuzzSettingsStore,
         readFile(fs::path(QUIRNEL_TEST_DATA) / "lost_index_row.sqlite"), false},
        // Went on to SDL2_image, whose SVG reader leaked and whose BMP reader asked for petabytes.
        {"damaged picture that reads as SVG", fuzz::fuzzPicture,
         readFile(fs::path(QUIRNEL_TEST_DATA) / "svg_like_picture.png"), false},
        {"damaged picture that reads as a huge BMP", fuzz::fuzzPicture,
         readFile(fs::path(QUIRNEL_TEST_DATA) / "bmp_of_petabytes.png"), false},
    };
}

TEST(ReaderRegressions, DamagedFilesThatOnceGotThrough) {
    // EXPECT rather than ASSERT below lets the remaining cases run after one fails.
    for (const Regression& c : regressions()) {
        SCOPED_TRACE(c.what);
        const fuzz::Outcome outcome = c.entry(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size());
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.problem, "");
    }
}

}  // namespace
