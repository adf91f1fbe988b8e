/*
 * Builds particle systems from a file or a dictionary; both ways share one helper that constructs
 * the object, initialises it and hands it over.
 */
#include "engine/scene/ParticleSystemQuad.h"

namespace qe {
namespace {
template <class Init>
ParticleSystemQuad* make(Init init) {
    auto* system = new ParticleSystemQuad();
    // Autoreleased only after success: a failed object is still owned here alone and can be
    // deleted.
    if (init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return make([&](ParticleSystemQuad* s) { return s->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const PlistValue& dictionary, const std::string& folder) {
    return make([&](ParticleSystemQuad* s) { return s->initWithDictionary(dictionary, folder); });
}

}  // namespace qe
