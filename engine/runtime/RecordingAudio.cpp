/*
 * Stands in for a sound device by writing each backend call into a bounded deque. Every operation
 * goes through record, which makes room, stamps the entry and returns it for the caller to fill
 * in.
 */
#include "engine/runtime/RecordingAudio.h"

#include <algorithm>

namespace qe {

void RecordingAudio::setHistoryLimit(std::size_t limit) {
    // At least the call being filled in is kept.
    historyLimit_ = std::max<std::size_t>(limit, 1);
    while (calls_.size() > historyLimit_) calls_.pop_front();
}

AudioCall& RecordingAudio::record(const char* op) {
    // With a limit of 3 and three calls held, the oldest goes first and the new one makes three
    // again.
    if (calls_.size() >= historyLimit_) calls_.pop_front();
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
    // Ids keep counting when old calls are dropped, so none is handed out twice.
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
