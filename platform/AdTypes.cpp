/*
 * Turns ad enum values into the texts exchanged with the host, with one overload per enum.
 */
#include "platform/AdTypes.h"

std::string AdTypeName(AwardAdType type)
{
    // Without a default case, a compiler that checks enum switches can point out a new value that
    // has no name here.
    switch (type)
    {
    case AwardAdType::failed:
        return "failed";
    case AwardAdType::success:
        return "success";
    case AwardAdType::tryout:
        return "tryout";
    case AwardAdType::free:
        return "free";
    case AwardAdType::signin:
        return "signin";
    case AwardAdType::gift:
        return "gift";
    case AwardAdType::shop:
        return "shop";
    }
    // A cast value such as 9 matches no case and comes out as "9".
    return std::to_string(static_cast<int>(type));
}

std::string AdTypeName(InterstitialVideoAdType type)
{
    switch (type)
    {
    case InterstitialVideoAdType::end:
        return "end";
    case InterstitialVideoAdType::noaction:
        return "noaction";
    case InterstitialVideoAdType::setting:
        return "setting";
    case InterstitialVideoAdType::achievement:
        // NativeAdType gives the same text, so the name alone does not tell the two kinds apart.
        return "achievement";
    }
    return std::to_string(static_cast<int>(type));
}

std::string AdTypeName(NativeAdType type)
{
    switch (type)
    {
    case NativeAdType::achievement:
        return "achievement";
    }
    return std::to_string(static_cast<int>(type));
}
