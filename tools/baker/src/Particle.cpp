// The burst of block debris when a Block Slide row clears: a particle
// description in the usual property-list keys and its small chunk texture.
#include "Extras.h"
#include "Paint.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kTexture = 32;
constexpr const char* kTextureName = "particle_debris.png";
}  // namespace

// Writes two files into `dir`, the texture first and then the description that refers to it, and
// returns the texture as well. The directory must already exist, since opening the output stream
// does not create it. If the description cannot be opened, the exception comes after the PNG step.
Image bakeDestroyParticle(const std::string& dir) {
    Image tex(kTexture, kTexture);
    cairo_t* cr = cairo_create(tex.surface());
    // A small bevelled chunk in white; the emitter gives it colour.
    cairo_new_path(cr);
    // A margin of 3 pixels stays transparent on each side, so the chunk covers 3 to 29 of the 32
    // pixels.
    roundedRect(cr, 3, 3, kTexture - 6, kTexture - 6, 6);
    setColor(cr, Rgb{200, 200, 200});
    cairo_fill(cr);
    cairo_new_path(cr);
    // The white face is 3 pixels shorter than the grey shape, 23 against 26, so grey stays visible
    // from y 26 to 29 as a lower lip.
    roundedRect(cr, 3, 3, kTexture - 6, kTexture - 9, 6);
    setColor(cr, Rgb{255, 255, 255});
    cairo_fill(cr);
    cairo_destroy(cr);
    tex.writePng(dir + "/" + kTextureName);

    // Counts, the emitter type and blend factors are <integer>, the rest <real>.
    const std::vector<std::pair<const char*, double>> reals = {
        {"maxParticles", 48},
        {"duration", 0.12},
        {"particleLifespan", 0.65},
        {"particleLifespanVariance", 0.25},
        {"angle", 90},
        {"angleVariance", 80},
        {"speed", 420},
        {"speedVariance", 180},
        {"gravityx", 0},
        {"gravityy", -1400},
        {"radialAcceleration", 0},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 0},
        {"startParticleSize", 30},
        {"startParticleSizeVariance", 12},
        {"finishParticleSize", 10},
        {"finishParticleSizeVariance", 4},
        {"rotationStart", 0},
        {"rotationStartVariance", 180},
        {"rotationEnd", 360},
        {"rotationEndVariance", 180},
        {"startColorRed", 1.0},
        {"startColorGreen", 0.92},
        {"startColorBlue", 0.78},
        {"startColorAlpha", 1.0},
        {"startColorVarianceRed", 0.0},
        {"startColorVarianceGreen", 0.08},
        {"startColorVarianceBlue", 0.2},
        {"startColorVarianceAlpha", 0.0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 0.8},
        {"finishColorBlue", 0.6},
        {"finishColorAlpha", 0.0},
        {"finishColorVarianceRed", 0.0},
        {"finishColorVarianceGreen", 0.0},
        {"finishColorVarianceBlue", 0.0},
        {"finishColorVarianceAlpha", 0.0},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"sourcePositionVariancex", 180},
        {"sourcePositionVariancey", 30},
        {"emitterType", 0},
        {"blendFuncSource", 770},       // source alpha
        {"blendFuncDestination", 771},  // one minus source alpha
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
    };
    // A failed open does not throw here; it puts the stream in a failed state, the writes below
    // then do nothing, and the check at the end reports it.
    std::ofstream out(dir + "/p_drifty_destroy.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    // The entries are written in table order. Each value is held as a double, so the key alone
    // decides which tag it gets.
    for (const auto& [key, value] : reals) {
        out << "    <key>" << key << "</key>\n";
        // Copied into a string so that == compares the text; on the raw pointers it would compare
        // addresses.
        const std::string k = key;
        // rfind with position 0 can match only at the start, which makes it a prefix test: it
        // picks both blendFuncSource and blendFuncDestination. A new integer key has to be added
        // to this condition or it is written as <real>.
        const bool count = k == "maxParticles" || k == "emitterType" || k.rfind("blendFunc", 0) == 0;
        // The cast keeps integer tags free of a fraction or exponent, so 770.0 is written as 770.
        if (count) out << "    <integer>" << static_cast<long>(value) << "</integer>\n";
        else out << "    <real>" << value << "</real>\n";
    }
    // Written apart from the loop because the table holds numbers only. The shared constant keeps
    // this entry equal to the file name used for the PNG.
    out << "    <key>textureFileName</key>\n    <string>" << kTextureName << "</string>\n";
    out << "</dict>\n</plist>\n";
    if (!out) throw std::runtime_error("cannot write p_drifty_destroy.plist");
    return tex;
}
