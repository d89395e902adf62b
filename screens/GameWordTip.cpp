/*
 * Picks a text id each time the component is enabled and writes the text for it to the label.
 */
#include "screens/GameWordTip.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "screens/NewGamePanel.h"

void GameWordTip::OnEnable()
{
    engine::Text* label = text_word.Get();
    if (label == nullptr)
    {
        label = GetComponent<engine::Text>();
    }
    if (label == nullptr)
    {
        return;
    }
    if (NewGamePanel::IsSpecial || NewGamePanel::IsSpecialPlaying)
    {
        idx = kBonusText;
    }
    else if (!AllWord.empty())
    {
        // Passes the size as the upper bound and so relies on Range leaving it out: three ids need
        // indexes 0 to 2.
        idx = AllWord[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(AllWord.size())))];
    }
    else
    {
        // With no ids the label keeps its text.
        return;
    }
    label->SetText(LanguageManager::instance().GetTextById(idx));
}

void RegisterGameWordTip()
{
    engine::TypeRegistry::Register<GameWordTip>("GameWordTip")
        .Field("AllWord", &GameWordTip::AllWord)
        .Field("text_word", &GameWordTip::text_word);
}
