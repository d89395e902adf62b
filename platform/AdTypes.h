#pragma once

#include <string>

// Rewarded-video scenes. The name of a value is the text sent to the host and compared in the
// completion event.
enum class AwardAdType
{
    failed = 0,
    success = 1,
    tryout = 2,
    free = 3,
    signin = 4,
    gift = 5,
    shop = 6,
};

// Interstitial kinds; the name is the text sent to the host.
enum class InterstitialVideoAdType
{
    end = 0,
    noaction = 1,
    setting = 2,
    achievement = 3,
};

enum class NativeAdType
{
    achievement = 0,
};

std::string AdTypeName(AwardAdType type);
std::string AdTypeName(InterstitialVideoAdType type);
std::string AdTypeName(NativeAdType type);
