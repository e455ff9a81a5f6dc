#pragma once

#include <cstdint>

namespace quendra {

// The program's pseudo-random generator, which picks the next banner: a
// linear congruential generator on a 32-bit seed. It starts from seed 0 and is
// never seeded from the clock, so every run draws the same numbers.
class BannerRandom {
  public:
    // A number in 0 .. range - 1 (range at least 1).
    int32_t draw(int32_t range);

  private:
    uint32_t seed_ = 0;
};

} // namespace quendra
