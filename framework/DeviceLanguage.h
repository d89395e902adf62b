#pragma once

// Interface languages. The text name of a value (AppConst::LanguageName) names its language table.
enum class DeviceLanguage
{
    English = 0,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};
