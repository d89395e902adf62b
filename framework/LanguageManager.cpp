/*
 * Keeps the loaded text table in conf, which the lookups share. Creation registers the singleton
 * before it loads the current language's table, and a later load replaces that table whole. The
 * lookup forms all end in the string overload of GetTextById.
 */
#include "framework/LanguageManager.h"

#include "framework/AppConst.h"

void LanguageManager::OnCreate()
{
    SingletonMono<LanguageManager>::OnCreate();
    UpdateLanguage(AppConst::CurLanguage());
}

std::string LanguageManager::GetTextById(const std::string& id) const
{
    if (!conf)
    {
        return "";
    }
    return conf->GetTextById(id);
}

std::string LanguageManager::GetTextById(int id) const
{
    // Ids are looked up as decimal text: 12 asks for "12".
    return GetTextById(std::to_string(id));
}

std::string LanguageManager::GetText(const std::string& id)
{
    return instance().GetTextById(id);
}

void LanguageManager::UpdateLanguage(DeviceLanguage language)
{
    LoadTable(AppConst::LanguageName(language));
}

void LanguageManager::LoadTable(const std::string& languageName)
{
    Config::LanguageConfig::SetAutoWriteSingle(false);
    languageName_ = languageName;
    conf = Config::LanguageConfig::LoadArchiveJson(Config::LanguageConfig::TableName(languageName));
}
