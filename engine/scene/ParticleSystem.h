#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace qe {

class PlistValue;
class Texture2D;

// A colour with float channels in [0, 1], as particle descriptions write them.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// Emits short-lived textured squares, described by a particle property list (the usual
// keys: maxParticles, duration, particleLifespan, speed, angle, gravityx/y, start and finish
// colour and size, sourcePositionVariancex/y, textureFileName, each with its Variance). It
// emits total / life particles a second until its duration runs out (−1: forever); live
// particles then run out their life. Positions are in the system's own space around its
// origin, angles in degrees counter-clockwise from +x. Random draws come from the looks
// engine, so particles never change the game's choices.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;

    // Null when the file is missing or no particle description; each file is read once.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const PlistValue& dictionary, const std::string& folder = "");
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistValue& dictionary, const std::string& folder);
    ~ParticleSystem() override;
    const char* getTypeName() const override { return "ParticleSystem"; }

    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    void setPosVar(const Vec2& spread) { _posVar = spread; }
    const Vec2& getPosVar() const { return _posVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float speed) { _speed = speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    void setAngle(float degrees) { _angle = degrees; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    void setStartSize(float size) { _startSize = size; }
    void setEndSize(float size) { _endSize = size; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }

    // Removed from its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return int(_particles.size()); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    struct Particle {
        Vec2 position, direction;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float life = 0;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    enum class EmitterMode { GRAVITY, RADIUS };

    void addParticle();
    void step(Particle& p, float dt) const;

    std::vector<Particle> _particles;
    int _totalParticles = 0;
    float _emissionRate = 0, _emitCounter = 0, _elapsed = 0;
    float _duration = kDurationInfinity;
    bool _active = true;
    bool _autoRemoveOnFinish = false;

    EmitterMode _mode = EmitterMode::GRAVITY;
    float _life = 1, _lifeVar = 0;
    Vec2 _sourcePosition, _posVar;
    float _angle = 0, _angleVar = 0;
    float _speed = 0, _speedVar = 0;
    Vec2 _gravity;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    float _startSize = 0, _startSizeVar = 0, _endSize = kStartSizeEqualToEndSize, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Texture2D* _texture = nullptr;  // retained
};

}  // namespace qe
