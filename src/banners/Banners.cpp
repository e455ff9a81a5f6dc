#include "banners/Banners.h"

#include "banners/BannerRandom.h"
#include "form/MainForm.h"

#include <bitset>

namespace quendra {

namespace {

// banner0.gif to banner8.gif.
constexpr int32_t kBannerFiles = 9;

void subscriptionClick(TMainForm& form) {
    form.state.pendingCommand = kSubscriptionPage;
    form.launchit.setEnabled(true);
}

} // namespace

std::string bannerFileName(int32_t n) {
    return "engine\\images\\banners\\banner" + std::to_string(n) + ".gif";
}

void bannerpushTimer(TMainForm& form, BannerRandom& random) {
    // Looking the files up first makes the draws below end: the generator
    // passes through every seed, so it draws each number sooner or later.
    // With none of the files there, drawing would never end.
    std::bitset<kBannerFiles> present;
    for (int32_t n = 0; n < kBannerFiles; ++n)
        present[size_t(n)] = form.disc().exists(bannerFileName(n));
    if (present.none())
        return;
    int32_t n = random.draw(kBannerFiles);
    while (!present[size_t(n)])
        n = random.draw(kBannerFiles);
    form.LoadGif(form.adbanner, bannerFileName(n));
    form.state.currentBanner = n;
}

void adbannerClick(TMainForm& form) {
    const std::string key = "*BANNER" + std::to_string(form.state.currentBanner);
    if (form.source.FindLine(key) >= 0)
        form.state.pendingCommand = form.source.MarkerValue(key);
    form.launchit.setEnabled(true);
}

void GIFImage1Click(TMainForm& form) {
    subscriptionClick(form);
}

void GIFImage2Click(TMainForm& form) {
    subscriptionClick(form);
}

} // namespace quendra
