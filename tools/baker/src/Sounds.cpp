// The nine sound effects, synthesised and encoded as 44.1 kHz mono MP3.
#include "Extras.h"
#include "Synth.h"

#include <lame/lame.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr double kPeak = 0.7;  // about -3 dB, leaves room for the mixer
constexpr int kBitrate = 96;

void writeMp3(const std::string& path, const std::vector<int16_t>& pcm) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, Synth::kRate);
    lame_set_out_samplerate(lame, Synth::kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kBitrate);
    lame_set_quality(lame, 2);
    lame_set_write_id3tag_automatic(lame, 0);
    // No info frame: decoders that ignore it would play it as 26 ms of silence,
    // which a button press must not wait for. Constant bit rate needs no seek table.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) throw std::runtime_error("LAME refused its settings");
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    std::vector<int16_t> samples(pcm);
    int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) throw std::runtime_error("LAME failed on " + path);
    int tail = lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (tail < 0) throw std::runtime_error("LAME failed on " + path);
    lame_close(lame);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(mp3.data(), 1, static_cast<size_t>(n + tail), f);
    std::fclose(f);
}

struct Effect {
    const char* file;
    double seconds;
    std::function<void(Synth&)> make;
};

const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        {"buttonPress.mp3", 0.12, [](Synth& s) {
             // A soft rounded tick upwards.
             s.tone(0, 0.12, 620, 940, 0.03, 1.0, 0.035, 0.002, 0.15);
             s.noise(0, 0.02, 6000, 1500, 0.25, 0.004);
         }},
        {"buttonBack.mp3", 0.16, [](Synth& s) {
             // The same tick falling, two steps down.
             s.tone(0, 0.07, 880, 700, 0.04, 0.9, 0.03, 0.002, 0.15);
             s.tone(0.05, 0.11, 620, 440, 0.05, 1.0, 0.04, 0.002, 0.15);
         }},
        {"levelStart.mp3", 0.75, [](Synth& s) {
             // A bright rising arpeggio, C major.
             const double notes[] = {523.25, 659.25, 783.99, 1046.5};
             for (int i = 0; i < 4; ++i) s.bell(i * 0.075, notes[i], i == 3 ? 1.0 : 0.8, 0.16);
         }},
        {"placePipe.mp3", 0.16, [](Synth& s) {
             // A wooden thock: low body with a short knock of noise.
             s.tone(0, 0.16, 210, 120, 0.05, 1.0, 0.045, 0.001, 0.3);
             s.noise(0, 0.05, 2500, 300, 0.6, 0.012);
         }},
        {"OrmogameOver.mp3", 1.5, [](Synth& s) {
             // Three falling notes of a minor chord, the last held.
             const double notes[] = {392.0, 311.13, 261.63};
             for (int i = 0; i < 3; ++i) {
                 s.tone(i * 0.22, 1.2, notes[i], notes[i] * 0.995, 0.8, 0.8, i == 2 ? 0.45 : 0.18, 0.01, 0.35);
             }
         }},
        {"OrmostonePop.mp3", 0.12, [](Synth& s) {
             // A quick pop, pitch dropping; played at many pitches in a row.
             s.tone(0, 0.12, 900, 320, 0.05, 1.0, 0.03, 0.001);
             s.noise(0, 0.015, 8000, 2000, 0.3, 0.003);
         }},
        {"OrmoText1.mp3", 0.8, [](Synth& s) {
             // Two bells a fifth apart.
             s.bell(0, 1318.5, 0.9, 0.18);
             s.bell(0.09, 1975.5, 0.8, 0.2);
         }},
        {"OrmoText2.mp3", 1.2, [](Synth& s) {
             // A fuller chime: three bells upwards and a sparkle.
             const double notes[] = {783.99, 1046.5, 1318.5, 2093.0};
             for (int i = 0; i < 4; ++i) s.bell(i * 0.08, notes[i], 0.8, 0.22);
             s.noise(0.3, 0.5, 12000, 6000, 0.08, 0.15);
         }},
        {"OrmoRepeatClock.mp3", 0.09, [](Synth& s) {
             // A dry clock tick.
             s.noise(0, 0.03, 5000, 1800, 1.0, 0.006);
             s.tone(0, 0.05, 2400, 2300, 0.02, 0.5, 0.008, 0.0005);
         }},
    };
    return list;
}
}  // namespace

void bakeSounds(const std::string& dir) {
    for (const Effect& e : effects()) {
        Synth s(e.seconds);
        e.make(s);
        writeMp3(dir + "/" + e.file, s.finish(kPeak));
    }
}
