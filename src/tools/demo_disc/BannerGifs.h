#pragma once

#include "tools/demo_disc/GifWriter.h"

#include <string>
#include <vector>

namespace quendra::demodisc {

// One GIF of engine\images\banners.
struct BannerGif {
    std::string fileName;
    GifAnimation animation;
};

// banner0.gif to banner8.gif (468 x 60) and freeissue_adbar.gif (143 x 60).
// Between them they use every disposal method, frames of 0 and 20 ms, a
// transparent colour, endless and counted repeats, and no repeat block.
std::vector<BannerGif> bannerGifs();

// The banners one by one (two files).
GifAnimation courierBanner();
GifAnimation thunderbyteBanner();
GifAnimation wirewaveBanner();
GifAnimation tapirBanner();
GifAnimation gravlockBanner();
GifAnimation zeppelinBanner();
GifAnimation backIssuesBanner();
GifAnimation leviathanBanner();
GifAnimation voltshopBanner();
GifAnimation freeIssueBar();

} // namespace quendra::demodisc
