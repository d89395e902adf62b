#include "ShippedInterfaceFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Canvas2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "framework/AppConst.h"
#include "framework/GameTypes.h"
#include "framework/SingletonRegistry.h"
#include "screens/GameGoldPanel.h"
#include "screens/GameMaxScore.h"
#include "screens/GameScore.h"
#include "screens/StarItem.h"
#include "support/TempFolder.h"

#include <string>

using namespace engine;

namespace
{
// The gold counter, a coin flight in the air and the score block drawn from their shipped
// templates at the full 576 x 1024 reference size. The frame is also written to
// <build>/widgets.png for a look.
class GoldAndScoreWidgetsRenderTest : public ShippedInterfaceFixture
{
protected:
    SceneObject* Place(const std::string& name)
    {
        SceneObject* object = Templates::Instantiate(name, root);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    static bool Golden(glm::ivec4 p) { return p.r > 200 && p.g > 140 && p.b < 120; }
    static bool Dark(glm::ivec4 p) { return p.r + p.g + p.b < 200; }
};

TEST_F(GoldAndScoreWidgetsRenderTest, CounterCoinsAndScoreBlockDrawWhereTheyBelong)
{
    SceneObject* counterObject = Place("GameGoldPanel");
    SceneObject* block = Place("GameScore");
    SceneObject* stars = Place("StarItem");
    SceneObject* best = Place("GameMaxScore");
    SceneObject* coins = Place("GoldFlyPanel");
    ASSERT_TRUE(counterObject && block && stars && best && coins);

    GameGoldPanel* counter = counterObject->GetComponent<GameGoldPanel>();
    counter->text_goldnum->SetText("2580");
    counter->obj_gift->SetActive(true);

    GameScore* score = block->GetComponent<GameScore>();
    score->text_score.front()->SetText("1250");
    score->text_maxscore.front()->SetText("980");
    score->slider_score->SetValue(0.55f);
    score->eff_star[0]->SetActive(true);

    stars->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -60.0f});
    StarItem* row = stars->GetComponent<StarItem>();
    row->img_star[0]->SetActive(true);
    row->img_star[1]->SetActive(true);
    best->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -140.0f});
    best->GetComponent<GameMaxScore>()->SetValue(980);

    // Three coins on their way up to the counter.
    SceneObject* coin = coins->FindChild("Coin");
    const glm::vec2 path[] = {{-150.0f, 200.0f}, {-190.0f, 330.0f}, {-215.0f, 420.0f}};
    for (const glm::vec2& at : path)
    {
        SceneObject* flying = Templates::Clone(*coin, coins);
        flying->SetActive(true);
        flying->GetTransform().SetLocalPosition({at, 0.0f});
    }

    const Pixels pixels = Draw();
    target.SavePng(RINGSHOT_BINARY_DIR "/widgets.png");

    // The coin at the left end of the bar, whose rest is 30 right of and 47 below the corner.
    EXPECT_GT(pixels.Count(10, 21, 62, 73, Golden), 900) << "the counter's coin";
    EXPECT_GT(pixels.Count(120, 40, 180, 54, Dark), 300) << "the bar's plate behind the figure";
    EXPECT_GT(pixels.Count(288 - 160, 512 - 215, 288 - 140, 512 - 185, Golden), 150) << "a coin in flight";
    // The slider below the score, 236 wide from x 160, with its fill up to 55 %.
    const int sliderY = 96 + 102;
    EXPECT_GT(pixels.Count(175, sliderY - 4, 230, sliderY + 4, Golden), 150) << "the filled part";
    EXPECT_EQ(pixels.Count(320, sliderY - 3, 360, sliderY + 3, Golden), 0) << "the empty part";
}
} // namespace
