#include "engine/runtime/RecordingAudio.h"

namespace qe {

AudioCall& RecordingAudio::record(const char* op) {
    AudioCall& call = calls_.emplace_back();
    call.op = op;
    call.time = timeSource_ ? timeSource_() : 0.0;
    return call;
}

void RecordingAudio::preloadEffect(const std::string& file) { record("preloadEffect").file = file; }

int RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioCall& call = record("playEffect");
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = nextId_++;
    return call.id;
}

std::vector<AudioCall> RecordingAudio::playedEffects() const {
    std::vector<AudioCall> played;
    for (const AudioCall& call : calls_)
        if (call.op == "playEffect") played.push_back(call);
    return played;
}

}  // namespace qe
