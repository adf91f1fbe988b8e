#pragma once
// A mono sample buffer at 44.1 kHz and the few voices the effects are made
// of: decaying tones with a pitch glide, bells with inharmonic partials and
// filtered noise bursts. Times are seconds; amplitudes are linear, 1 = full.
#include <cstdint>
#include <vector>

class Synth {
public:
    static constexpr int kRate = 44100;

    explicit Synth(double seconds);

    // A sine tone from f0 to f1 (exponential glide over `glide` s) with a
    // fast attack and exponential decay of time constant `decay`.
    void tone(double start, double length, double f0, double f1, double glide, double amp, double decay,
              double attack = 0.003, double harmonic2 = 0.0);
    // A struck bell: partials at 1, 2.76 and 5.4 times f, the upper ones dying faster.
    void bell(double start, double f, double amp, double decay);
    // Noise through a one-pole low-pass (cutoff Hz) minus a slower one (high-pass).
    void noise(double start, double length, double lowCut, double highCut, double amp, double decay);

    // Scales the peak to `peak`, fades the last few milliseconds, gives 16-bit samples.
    std::vector<int16_t> finish(double peak) const;

private:
    std::vector<double> buf_;
    uint32_t seed_ = 0x2545F491u;  // fixed: the baked files are reproducible
};
