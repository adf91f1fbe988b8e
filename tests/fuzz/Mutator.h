#pragma once

#include <cstdint>
#include <string>

// Damages a content file the way disks, editors and attackers do: flipped bits, cut tails,
// inserted and dropped bytes, repeated chunks, swapped tag names, and numbers replaced by
// huge, negative or non-numbers. Deterministic: the same seed gives the same damage.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : state_(seed) {}

    // One to four damages to a copy of `input`; what was done is appended to `log`.
    std::string mutate(const std::string& input, std::string& log);

    std::uint64_t next();
    // Uniform in [0, n); 0 when n is 0.
    std::size_t below(std::size_t n) { return n ? std::size_t(next() % n) : 0; }

private:
    void applyOne(std::string& bytes, std::string& log);

    std::uint64_t state_;
};
