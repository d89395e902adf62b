/*
 * Checks two small widgets, a button that times itself out and a title line that replaces the one
 * before it. Both are wired by hand from bare scene objects, without templates, and then driven by
 * stepping game time. The checks look for what a restart or a replacement could leave behind: a
 * second end call, or an old line still in the scene.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/GameBtn.h"
#include "screens/GameTitle.h"
#include "support/EngineFixture.h"

#include <string>

namespace
{
class SmallWidgetsTest : public EngineFixture
{
protected:
    static engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(name, parent);
        object->AddComponent<engine::RectTransform>();
        return object;
    }
};

TEST_F(SmallWidgetsTest, ATimedButtonCountsDownOnceThenTurnsItselfOff)
{
    engine::SceneObject* root = Element("Btn");
    auto* button = root->AddComponent<engine::Button>();
    auto* slider = Element("Slider", root)->AddComponent<engine::Slider>();
    auto* face = Element("Face", root)->AddComponent<engine::Image>();
    auto* timed = root->AddComponent<GameBtn>();
    timed->btn = button;
    timed->slider_pro = slider;
    timed->imgs = {face};
    timed->waitTime = 1.0f;
    int ends = 0;
    timed->OnFalse = [&] { ++ends; };
    Step();

    timed->SetValue(true);
    EXPECT_TRUE(button->IsInteractable());
    StepSeconds(0.5f);
    // The slider shows the share of time left, 1 - 0.5 / 1.0. The tolerance covers time advancing
    // in whole frames.
    EXPECT_NEAR(slider->Value(), 0.5f, 0.05f);
    // A second start restarts the count rather than running two.
    timed->SetValue(true);
    // Had the first count kept running, it would stand at 0.5 + 0.7 = 1.2 s and have ended
    // already. The restarted one has 0.3 s left and ends within the next 0.5 s.
    StepSeconds(0.7f);
    EXPECT_EQ(ends, 0);
    EXPECT_GT(slider->Value(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(face->GetColor(), timed->color_false);
    StepSeconds(2.0f);
    EXPECT_EQ(ends, 1);

    // Switched off by hand: no end call.
    timed->SetValue(true);
    timed->SetValue(false);
    StepSeconds(2.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SmallWidgetsTest, ANewTitlePushesTheShownOneOutAndItRemovesItself)
{
    engine::SceneObject* root = Element("Titles");
    engine::SceneObject* line = Element("Line", root);
    auto* label = line->AddComponent<engine::Text>();
    line->AddComponent<GameTitleItem>()->text_name = label;
    // The line serves as a template: the ticker shows copies of it, and it must itself stay hidden
    // to the end.
    line->SetActive(false);
    auto* ticker = root->AddComponent<GameTitle>();
    ticker->obj_titleitem = line;
    Step();

    ticker->ShowLevel("Aries 1");
    GameTitleItem* first = ticker->curTitle.Get();
    ASSERT_NE(first, nullptr);
    // The reference turns null when the object is destroyed. The raw pointer does not, so it must
    // not be followed after the second title has pushed this one out.
    engine::ObjectRef firstObject(first->GetObject());
    StepSeconds(0.6f);
    EXPECT_EQ(first->GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(first->text_name->GetColor().a, 1.0f);

    ticker->ShowLevel("Aries 2");
    EXPECT_NE(ticker->curTitle.Get(), first);
    EXPECT_EQ(ticker->curTitle->text_name->GetText(), "Aries 2");
    StepSeconds(0.6f);
    EXPECT_EQ(firstObject.Get(), nullptr) << "the pushed-out line stayed";
    EXPECT_FALSE(line->ActiveInHierarchy()) << "the template itself was shown";
    // The hidden template and the second title.
    EXPECT_EQ(root->ChildCount(), 2);
}
} // namespace
