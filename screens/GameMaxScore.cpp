/*
 * Fills the best-score line and shifts its holder so that title and number sit centred as a pair.
 * SetValue writes both texts and then calls ResetPos, which measures them.
 */
#include "screens/GameMaxScore.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"

#include <string>

void GameMaxScore::SetValue(int score)
{
    if (engine::Text* text = text_score.Get())
    {
        text->SetText(std::to_string(score));
    }
    if (engine::Text* title = text_Title.Get())
    {
        title->SetText(LanguageManager::instance().GetTextById(kTitleText));
    }
    // The widths changed: centre on the new texts, not on the ones the line was enabled with.
    ResetPos();
}

void GameMaxScore::ResetPos()
{
    engine::RectTransform* line = trans_text.Get();
    if (line == nullptr)
    {
        return;
    }
    // A missing text counts as width 0. With a title 100 wide and a score 57 wide, x is -0.5 *
    // (100 + 57 + 43) + 33 = -67.
    const float score = text_score ? text_score->PreferredSize().x : 0.0f;
    const float title = text_Title ? text_Title->PreferredSize().x : 0.0f;
    line->SetAnchoredPosition({-0.5f * (score + title + 43.0f) + 33.0f, 0.0f});
}

void RegisterGameMaxScore()
{
    engine::TypeRegistry::Register<GameMaxScore>("GameMaxScore")
        .Field("text_Title", &GameMaxScore::text_Title)
        .Field("text_score", &GameMaxScore::text_score)
        .Field("trans_text", &GameMaxScore::trans_text)
        .Method("ResetPos", &GameMaxScore::ResetPos);
}
