#pragma once

#include <cstdint>
#include <string>

namespace quendra {

class BannerRandom;
class TMainForm;

// Where both side banners lead: the publisher's secure subscription page.
inline constexpr const char* kSubscriptionPage = "https://subscribe.example.com/quendra-magazine/";

// "engine\images\banners\banner" + n + ".gif".
std::string bannerFileName(int32_t n);

// The tick of `bannerpush`, every 10 s: shows a banner file drawn at random
// in the middle banner and makes it the current one. With no banner file on
// the disc the banner stays as it is.
void bannerpushTimer(TMainForm& form, BannerRandom& random);

// The middle banner's click: the disc data's command for the banner shown
// ("*BANNER" + currentBanner) becomes pending, and `launchit` opens it 600 ms
// later. Without such an entry the pending command stays as it was.
void adbannerClick(TMainForm& form);

// The side banners' clicks: the subscription page becomes pending, and
// `launchit` shows it in the page view 600 ms later.
void GIFImage1Click(TMainForm& form);
void GIFImage2Click(TMainForm& form);

} // namespace quendra
