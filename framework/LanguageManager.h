#pragma once

#include <optional>
#include <string>

#include "engine/core/Format.h"
#include "framework/LanguageConfig.h"

// Answers interface texts by id from the table of the current interface language. The table is
// loaded once, when the manager is first reached; there is no fallback language.
class LanguageManager
{
public:
    // A manager with no table yet; Instance() makes the one the game uses and loads its table.
    LanguageManager() = default;
    static LanguageManager& Instance();
    // Forgets the manager, so the next Instance() loads the table again (tests, language switch at start).
    static void Reset();

    // The text of the id; "null" for an id the table lacks, "" while no table is loaded.
    std::string GetTextById(const std::string& id) const;
    std::string GetTextById(int id) const;
    static std::string GetText(const std::string& id);

    // The text of the id with "{0}", "{1}" ... filled in; a text with stray braces keeps them.
    template <typename... Args> std::string GetTextFormat(int id, const Args&... arguments) const
    {
        return engine::Format(GetTextById(id), arguments...);
    }

    // Loads the table of the given language in place of the current one.
    void UpdateLanguage(const std::string& languageName);

    bool IsLoaded() const { return conf.has_value(); }
    const std::string& LanguageName() const { return languageName_; }

    // The text name of the current interface language, as the table names use it.
    static std::string CurrentLanguageName();

private:
    std::optional<Config::LanguageConfig> conf;
    std::string languageName_;
};
