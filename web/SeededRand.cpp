// rand() and srand() as the desktop's C library has them (an additive feedback generator over
// 31 words, seeded through the minimal standard generator): every game choice draws from
// rand(), so the page then deals the same pieces as the desktop for the same seed, and a seed
// from a player's report plays the same game anywhere. Emscripten's own rand() is another.
#include <cstdint>

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;
int32_t g_state[kDegree];
int g_front = kSeparation, g_rear = 0;

int32_t next() {
    g_state[g_front] = int32_t(uint32_t(g_state[g_front]) + uint32_t(g_state[g_rear]));
    const int32_t result = int32_t(uint32_t(g_state[g_front]) >> 1);
    g_front = (g_front + 1) % kDegree;
    g_rear = (g_rear + 1) % kDegree;
    return result;
}

void seed(unsigned value) {
    int32_t word = int32_t(value == 0 ? 1 : value);
    g_state[0] = word;
    for (int i = 1; i < kDegree; ++i) {
        const int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        g_state[i] = word;
    }
    g_front = kSeparation;
    g_rear = 0;
    for (int i = 0; i < 10 * kDegree; ++i) next();
}

struct SeededAtStart {
    SeededAtStart() { seed(1); }
} g_seededAtStart;

}  // namespace

extern "C" {
void srand(unsigned value) { seed(value); }
int rand(void) { return next(); }
}
