#include "banners/BannerRandom.h"

namespace quendra {

int32_t BannerRandom::draw(int32_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return int32_t((uint64_t(uint32_t(range)) * seed_) >> 32);
}

} // namespace quendra
