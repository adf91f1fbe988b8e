#pragma once

#include <string>

#include "engine/scene/ParticleSystem.h"

namespace qe {

// The particle system as game code creates it: every particle drawn as a textured square.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null when the file is missing or no particle description.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithDictionary(const PlistValue& dictionary, const std::string& folder = "");
    const char* getTypeName() const override { return "ParticleSystemQuad"; }
};

}  // namespace qe
