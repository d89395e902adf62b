#pragma once

#include "framework/DeviceLanguage.h"

#include <optional>
#include <string>

// Application-wide values: the interface language, and path and server constants.
class AppConst
{
public:
    // Constants of the asset-update scheme; nothing in the game reads them.
    static inline const std::string gamename = "";
    // Shown on the settings and sent as the content of a share.
    static inline const std::string productName = "Ringshot";
    static inline const std::string version = "1.0.0";
    // The package identifier the phone stores know the game by.
    static inline const std::string packageId = "app.ringshot";
    static constexpr bool UpdateMode = true;
    static inline const std::string ServerUrl = "http://192.168.1.100:63000/";
    static inline const std::string ServerPort = "63000";
    static inline const std::string WebUrl = "https://assets.ringshot.invalid/";
    static inline const std::string extname = ".ab";
    static inline const std::string PatternPath = "patt/";
    static inline const std::string QuibbPath = "quibb/";
    static inline const std::string PhotoName = "photo";

    // The interface language: on the first read the device's, unless SetLanguage came first.
    static DeviceLanguage CurLanguage();
    static void SetLanguage(DeviceLanguage value);
    // The command line's "--lang en|zh"; false (with a warning, and no change) for anything else.
    static bool SetLanguageOverride(const std::string& code);
    // Back to no language taken yet (tests).
    static void ResetLanguage();

    // The device language from the locale (LC_ALL, LC_MESSAGES, LANG): zh* is Chinese, anything
    // else English.
    static DeviceLanguage DeviceLanguageFromLocale();
    // "English", "Chinese", ... as the language tables are named; "Unknown" for Unknown.
    static std::string LanguageName(DeviceLanguage value);
    // Chinese, ChineseSimplified and ChineseTraditional.
    static bool IsChinese(DeviceLanguage value);

    // The persistent data folder, "/", gamename, "/".
    static std::string DataPath();
    static std::string StreamAssetsWWWPath();
    // The shipped assets folder followed by "/".
    static std::string AppContentPath();
    static std::string GetRelativePath();
    static std::string Url();
    static std::string PhotoPath();
    static std::string AppPhotoPath();

    // The MD5 digest of a file's bytes as 32 lower-case hexadecimal digits; "" and an error line
    // when the file cannot be read.
    static std::string md5file(const std::string& file);

private:
    static inline DeviceLanguage language = DeviceLanguage::Unknown;
};
