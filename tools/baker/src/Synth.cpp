/*
 * Builds short sounds by adding tones and filtered noise into one buffer of doubles, which is
 * converted to 16-bit samples at the end. Since sounds add up, they may overlap and exceed 1.0
 * freely until `finish` scales the loudest sample to the wanted peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

// The length is fixed here; later sounds are cut off at the end of the buffer.
Synth::Synth(double seconds) : buf_(static_cast<size_t>(seconds * kRate), 0.0) {}

void Synth::tone(double start, double length, double f0, double f1, double glide, double amp, double decay,
                 double attack, double harmonic2) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double g = glide > 0 ? std::min(1.0, t / glide) : 1.0;
        // The glide is exponential, so pitch moves by equal intervals: halfway from 620 to 940 Hz
        // it is about 763. Both frequencies must be above zero.
        const double f = f0 * std::pow(f1 / f0, g);
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += 2 * M_PI * f / kRate;
        // `attack` and `decay` must be above zero, as the first sample would otherwise compute 0 /
        // 0.
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        buf_[s0 + i] += amp * env * (std::sin(phase) + harmonic2 * std::sin(2 * phase));
    }
}

void Synth::bell(double start, double f, double amp, double decay) {
    // After six decay times the level is about 0.25 percent, so stopping there makes no audible
    // click.
    tone(start, decay * 6, f, f, 0, amp, decay, 0.002);
    tone(start, decay * 4, f * 2.76, f * 2.76, 0, amp * 0.45, decay * 0.45, 0.002);
    tone(start, decay * 3, f * 5.40, f * 5.40, 0, amp * 0.22, decay * 0.22, 0.001);
}

void Synth::noise(double start, double length, double lowCut, double highCut, double amp, double decay) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    const double aLow = 1 - std::exp(-2 * M_PI * lowCut / kRate);
    const double aHigh = 1 - std::exp(-2 * M_PI * highCut / kRate);
    double low = 0, high = 0;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        const double white = static_cast<double>(seed_) / 4294967295.0 * 2 - 1;
        low += aLow * (white - low);
        // The difference of two low-pass filters leaves a band: `lowCut` is its upper edge and
        // `highCut` its lower one.
        high += aHigh * (low - high);
        const double t = static_cast<double>(i) / kRate;
        buf_[s0 + i] += amp * std::exp(-t / decay) * std::min(1.0, t / 0.001) * (low - high);
    }
}

std::vector<int16_t> Synth::finish(double peak) const {
    // The tiny floor avoids dividing by zero when the buffer is silent.
    double top = 1e-9;
    for (double v : buf_) top = std::max(top, std::abs(v));
    const size_t fade = static_cast<size_t>(0.006 * kRate);
    std::vector<int16_t> out(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i) {
        double v = buf_[i] / top * peak;
        const size_t left = buf_.size() - i;
        // The last 264 samples fade in a straight line down to 1/264, so a sound cut short does
        // not click.
        if (left < fade) v *= static_cast<double>(left) / fade;
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}
