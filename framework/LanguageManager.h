#pragma once

#include <optional>
#include <string>

#include "engine/core/Format.h"
#include "framework/DeviceLanguage.h"
#include "framework/LanguageConfig.h"
#include "framework/SingletonMono.h"

// Answers interface texts by id from the table of the current interface language. The table is
// loaded once, when the manager is created; there is no fallback language.
class LanguageManager : public SingletonMono<LanguageManager>
{
public:
    // Registers, then loads the table of AppConst::CurLanguage.
    void OnCreate() override;

    // The text of the id; "null" for an id the table lacks, "" while no table is loaded.
    std::string GetTextById(const std::string& id) const;
    std::string GetTextById(int id) const;
    static std::string GetText(const std::string& id);

    // The text of the id with "{0}", "{1}" ... filled in; a text with stray braces keeps them.
    template <typename... Args> std::string GetTextFormat(int id, const Args&... arguments) const
    {
        return engine::Format(GetTextById(id), arguments...);
    }

    // Loads the table of the given language in place of the current one; AppConst::CurLanguage stays.
    void UpdateLanguage(DeviceLanguage language);
    // Loads the table "LanguageConfig_<languageName>".
    void LoadTable(const std::string& languageName);

    bool IsLoaded() const { return conf.has_value(); }
    const std::string& LanguageName() const { return languageName_; }

private:
    std::optional<Config::LanguageConfig> conf;
    std::string languageName_;
};
