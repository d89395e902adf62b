#include "framework/LanguageManager.h"

#include <memory>

#include "framework/SingletonRegistry.h"

namespace
{
std::unique_ptr<LanguageManager>& Slot()
{
    static std::unique_ptr<LanguageManager> instance;
    return instance;
}
} // namespace

LanguageManager& LanguageManager::Instance()
{
    auto& slot = Slot();
    if (!slot)
    {
        slot.reset(new LanguageManager());
        SingletonRegistry::Add([] { Slot().reset(); });
        slot->UpdateLanguage(CurrentLanguageName());
    }
    return *slot;
}

void LanguageManager::Reset()
{
    Slot().reset();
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
    return GetTextById(std::to_string(id));
}

std::string LanguageManager::GetText(const std::string& id)
{
    return Instance().GetTextById(id);
}

void LanguageManager::UpdateLanguage(const std::string& languageName)
{
    Config::LanguageConfig::SetAutoWriteSingle(false);
    languageName_ = languageName;
    conf = Config::LanguageConfig::LoadArchiveJson(Config::LanguageConfig::TableName(languageName));
}

std::string LanguageManager::CurrentLanguageName()
{
    return "English";
}
