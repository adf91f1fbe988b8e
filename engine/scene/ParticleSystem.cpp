/*
 * Emits, moves and draws particles described by a property list. The init methods read base values
 * and variances; update then emits at the emission rate, ages the particles and steps the living
 * ones, and draw sends them all to the renderer as textured quads. addParticle turns start and end
 * values into rates per second, so step mostly just adds rate times dt. Updates are scheduled only
 * while the node is on stage. Once the system is stopped nothing new is emitted, but living
 * particles finish their time.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>

#include "engine/core/Random.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/PlistValue.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {
namespace {

// Far more than any effect shows; a damaged count would otherwise reserve memory without bound.
constexpr float kMaxParticlesFromFile = 10000;

// Uniform in [-1, 1].
float spread() {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    return unit(looksRandomEngine());
}

float radians(float degrees) { return degrees * float(std::numbers::pi) / 180.f; }

// Each channel draws its own random number, so the hue varies as well as the brightness. A base of
// 0.9 with variance 0.2 ranges from 0.7 to 1.1 and is cut off at 1.
Color4F varied(const Color4F& base, const Color4F& var) {
    return {std::clamp(base.r + var.r * spread(), 0.f, 1.f), std::clamp(base.g + var.g * spread(), 0.f, 1.f),
            std::clamp(base.b + var.b * spread(), 0.f, 1.f), std::clamp(base.a + var.a * spread(), 0.f, 1.f)};
}

// Parsed descriptions by file, so a burst spawned many times reads its file once.
const PlistValue& descriptionOf(const std::string& plistFile) {
    static std::map<std::string, PlistValue> descriptions;  // by full path
    // Static because the function returns a reference, which must stay valid after the call.
    static const PlistValue none;
    const std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
    if (path.empty()) return none;
    auto it = descriptions.find(path);
    // References into a std::map survive later insertions, so the one returned here stays good as
    // more files are read.
    if (it == descriptions.end()) it = descriptions.emplace(path, PlistValue::fromFile(plistFile)).first;
    return it->second;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWith(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dictionary, const std::string& folder) {
    return createWith(&ParticleSystem::initWithDictionary, dictionary, folder);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // The folder keeps its slash: "effects/fire.plist" gives "effects/", and a bare file name
    // gives an empty folder.
    const auto slash = plistFile.find_last_of('/');
    return initWithDictionary(descriptionOf(plistFile),
                              slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    if (d.type() != PlistValue::Type::Dict || !d.find("maxParticles") || !Node::init()) return false;
    // A damaged file's nan, inf or number past float range reads as the key's default.
    auto num = [&](const char* key, float fallback = 0) {
        const PlistValue* v = d.find(key);
        const double value = v ? v->asDouble() : fallback;
        // Any comparison with nan is false, so nan falls through to the default just as infinity
        // does.
        return std::fabs(value) <= std::numeric_limits<float>::max() ? float(value) : fallback;
    };
    // Reads four keys such as startColorRed. A missing channel is 0, and that includes alpha.
    auto color = [&](const char* prefix) {
        const std::string p(prefix);
        return Color4F{num((p + "Red").c_str()), num((p + "Green").c_str()), num((p + "Blue").c_str()),
                       num((p + "Alpha").c_str())};
    };
    _duration = num("duration", kDurationInfinity);
    const float emitterType = num("emitterType");
    // From 1 up to but not including 2 selects radius mode. Everything else, including a missing
    // key, selects gravity mode.
    _mode = emitterType >= 1 && emitterType < 2 ? EmitterMode::RADIUS : EmitterMode::GRAVITY;
    _life = std::max(0.f, num("particleLifespan", 1));
    _lifeVar = num("particleLifespanVariance");
    _posVar = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));
    _angle = num("angle");
    _angleVar = num("angleVariance");
    _speed = num("speed");
    _speedVar = num("speedVariance");
    _gravity = Vec2(num("gravityx"), num("gravityy"));
    _radialAccel = num("radialAcceleration");
    _radialAccelVar = num("radialAccelVariance");
    _tangentialAccel = num("tangentialAcceleration");
    _tangentialAccelVar = num("tangentialAccelVariance");
    // In radius mode a particle starts at maxRadius and moves towards minRadius over its life.
    _startRadius = num("maxRadius");
    _startRadiusVar = num("maxRadiusVariance");
    _endRadius = num("minRadius");
    _endRadiusVar = num("minRadiusVariance");
    _rotatePerSecond = num("rotatePerSecond");
    _rotatePerSecondVar = num("rotatePerSecondVariance");
    _startColor = color("startColor");
    _startColorVar = color("startColorVariance");
    _endColor = color("finishColor");
    _endColorVar = color("finishColorVariance");
    _startSize = num("startParticleSize");
    _startSizeVar = num("startParticleSizeVariance");
    // When the key is missing, this marker makes addParticle leave the size constant.
    _endSize = num("finishParticleSize", kStartSizeEqualToEndSize);
    _endSizeVar = num("finishParticleSizeVariance");
    _startSpin = num("rotationStart");
    _startSpinVar = num("rotationStartVariance");
    _endSpin = num("rotationEnd");
    _endSpinVar = num("rotationEndVariance");
    const float total = num("maxParticles");
    // Capped while still a float, because converting a float too big for int is undefined. A count
    // of 1000000 becomes 10000.
    setTotalParticles(total > 0 ? int(std::min(total, kMaxParticlesFromFile)) : 0);
    // At this rate births balance deaths at about the full count: 200 particles living 2 seconds
    // need 100 a second. A life of 0 gives rate 0, and update then emits nothing.
    _emissionRate = _life > 0 ? float(_totalParticles) / _life : 0;

    if (const PlistValue* name = d.find("textureFileName")) {
        const std::string file = name->asString();
        Texture2D* texture = nullptr;
        // A bare texture name is first looked for beside the property list. If that fails, or the
        // name has a folder of its own, it is tried as written.
        if (!file.empty() && !folder.empty() && file.find('/') == std::string::npos)
            texture = TextureCache::getInstance()->addImage(folder + file);
        if (!texture && !file.empty()) texture = TextureCache::getInstance()->addImage(file);
        setTexture(texture);
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

ParticleSystem::~ParticleSystem() { safeRelease(_texture); }

void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (int(_particles.size()) > _totalParticles) _particles.resize(size_t(_totalParticles));
    // Reserving the full count up front keeps addParticle from moving the list while the system
    // runs.
    _particles.reserve(size_t(_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // The new texture is retained before the old one is released. Null is allowed and leaves the
    // system without a texture.
    if (texture) texture->retain();
    safeRelease(_texture);
    _texture = texture;
}

// Ends emission only; the living particles stay and keep being stepped by update.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Starts afresh, dropping the living particles at once.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::onEnter() {
    // Must come first: it marks the node as running, and scheduleUpdate would otherwise add the
    // timer paused.
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.life = std::max(0.f, _life + _lifeVar * spread());
    p.position = _sourcePosition + Vec2(_posVar.x * spread(), _posVar.y * spread());
    // The life itself may be 0, but the rates below divide by it, so the divisor gets a small
    // floor.
    const float life = std::max(p.life, 1e-6f);
    p.color = varied(_startColor, _startColorVar);
    const Color4F end = varied(_endColor, _endColorVar);
    // Change per second: red going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.size = std::max(0.f, _startSize + _startSizeVar * spread());
    if (_endSize != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.f, _endSize + _endSizeVar * spread());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = _startSpin + _startSpinVar * spread();
    p.deltaRotation = (_endSpin + _endSpinVar * spread() - p.rotation) / life;
    const float angle = radians(_angle + _angleVar * spread());
    if (_mode == EmitterMode::GRAVITY) {
        const float speed = _speed + _speedVar * spread();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * spread();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * spread();
    } else {
        p.radius = _startRadius + _startRadiusVar * spread();
        p.deltaRadius = (_endRadius + _endRadiusVar * spread() - p.radius) / life;
        p.angle = angle;
        // Holds radians per second in spite of its name, since step adds it to an angle in
        // radians.
        p.degreesPerSecond = radians(_rotatePerSecond + _rotatePerSecondVar * spread());
    }
    _particles.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (_mode == EmitterMode::GRAVITY) {
        const Vec2 offset = p.position - _sourcePosition;
        const float length = offset.length();
        // A particle exactly at the source has no direction outward; the zero vector avoids
        // dividing by 0 and leaves only gravity acting on it.
        const Vec2 radial = length > 0 ? offset / length : Vec2();
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        // Velocity changes before position, so the new velocity already counts in this step. From
        // rest under gravity -100, a dt of 0.1 gives velocity -10 and a move of -1.
        p.direction += (radial * p.radialAccel + tangential * p.tangentialAccel + _gravity) * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Worked out from angle and radius each time, so living particles follow a changed source
        // position.
        p.position = _sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Colours are not clamped here; draw does that when it converts them to bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        const float interval = 1 / _emissionRate;
        // Time adds up only while there is room, so a full system does not save up a burst for
        // later.
        if (int(_particles.size()) < _totalParticles) _emitCounter += dt;
        // At 100 a second the interval is 0.01, so a dt of 0.035 emits three particles and carries
        // 0.005 over to the next frame.
        while (int(_particles.size()) < _totalParticles && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        // Checked after emission, so the frame that passes the duration still emits.
        if (_duration != kDurationInfinity && _duration < _elapsed) stopSystem();
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        // Particles born in this frame age too, so one whose life is no longer than dt goes before
        // it is drawn.
        p.life -= dt;
        if (p.life > 0) {
            step(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which is quick but does not keep the order. The
            // index stays put so that the moved particle is handled next.
            p = _particles.back();
            _particles.pop_back();
        }
    }
    // An active system that merely has no particles at the moment stays in the tree; it must have
    // been stopped first.
    if (!_active && _particles.empty() && _autoRemoveOnFinish && _parent) {
        // Inside our own update: keep the object alive until the frame's pool drains.
        retain();
        removeFromParent();
        autorelease();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (_particles.empty()) return;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    auto channel = [](float value, uint8_t scale) {
        // Adding 0.5 rounds to the nearest value: 0.5 at scale 255 gives 128. The scale is the
        // node's displayed colour or opacity, so tint and fading apply to each particle.
        return uint8_t(std::clamp(value, 0.f, 1.f) * float(scale) + 0.5f);
    };
    for (const Particle& p : _particles) {
        const Color4B color(channel(p.color.r, _displayedColor.r), channel(p.color.g, _displayedColor.g),
                            channel(p.color.b, _displayedColor.b), channel(p.color.a, _displayedOpacity));
        const float half = p.size / 2;
        const float r = -radians(p.rotation);  // clockwise, like node rotation
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float x, float y) {
            // Particle positions are in the node's space, so the whole effect moves, turns and
            // scales with the node.
            return nodeToWorld.apply(p.position + Vec2(x * c - y * s, x * s + y * c));
        };
        const int base = int(vertices.size());
        // The lower corners take v = 1 and the upper ones v = 0, so v runs downwards over the
        // quad.
        vertices.push_back({corner(-half, -half), {0, 1}, color});
        vertices.push_back({corner(half, -half), {1, 1}, color});
        vertices.push_back({corner(half, half), {1, 0}, color});
        vertices.push_back({corner(-half, half), {0, 0}, color});
        // Two triangles share the diagonal from corner 0 to corner 2. The second particle has base
        // 4 and so uses 4, 5, 6, 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    renderer->drawTriangles(_texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

}  // namespace qe
