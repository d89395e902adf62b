/*
 * Creates the best-score line from its template, gives it a short and a long number, and checks
 * that its offset matches the text widths right after SetValue, with no frame stepped in between.
 */
#include "game/screens/WidgetFixture.h"

#include "engine/render/Font.h"
#include "engine/scene/Templates.h"
#include "screens/GameMaxScore.h"

#include <filesystem>

namespace
{
class GameMaxScoreTest : public WidgetFixture
{
};

TEST_F(GameMaxScoreTest, LineCentresOnTheTextsItWasJustGiven)
{
    if (!std::filesystem::exists(engine::Font::DefaultPath()))
    {
        GTEST_SKIP() << "font file missing: " << engine::Font::DefaultPath();
    }
    engine::SceneObject* object = engine::Templates::Instantiate("GameMaxScore", &Panels().PanelParent()->GetObject());
    ASSERT_NE(object, nullptr);
    GameMaxScore* line = object->GetComponent<GameMaxScore>();
    const auto offset = [&](int score) {
        line->SetValue(score);
        const float widths = line->text_score->PreferredSize().x + line->text_Title->PreferredSize().x;
        EXPECT_GT(widths, 0.0f);
        // Half of the widths plus 43, shifted back by 33: widths of 100 give -38.5 and widths of
        // 200 give -88.5, so the line moves left by half of what the text grows.
        EXPECT_FLOAT_EQ(line->trans_text->AnchoredPosition().x, -0.5f * (widths + 43.0f) + 33.0f);
        return line->trans_text->AnchoredPosition().x;
    };
    EXPECT_EQ(TextOf(line->text_Title), "Best");
    const float shortNumber = offset(7);
    const float longNumber = offset(1234567);
    EXPECT_LT(longNumber, shortNumber) << "a longer number moves the line further left at once";
}
} // namespace
