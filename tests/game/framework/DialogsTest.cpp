/*
 * Drives the game's tip dialog, alert toasts and loading panel through the panel manager and
 * checks what a player would see. A test opens a panel with arguments, lets simulated time pass
 * with Step or StepSeconds, and then reads the live scene objects back through the fixture's
 * helpers. Those helpers look the objects up anew on each call, because panels and toasts come and
 * go while time advances. The timing tests check shortly before and shortly after a deadline, so a
 * panel that closes too early fails as surely as one that closes too late.
 */
#include "PanelFixture.h"

#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIAlertItem.h"
#include "framework/UIAlertPanel.h"
#include "framework/UILoadingPanel.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class DialogsTest : public PanelFixture
{
protected:
    // Finds the dialog by its dynamic type among the manager's panels and gives nullptr if there
    // is none. The callers here use the result unchecked, so a tip has to be opened first.
    UITips* Tips()
    {
        for (const auto& panel : Panels().allpanels)
        {
            if (auto* tips = dynamic_cast<UITips*>(panel.Get()))
            {
                return tips;
            }
        }
        return nullptr;
    }
    // Collects the scene object names of the active buttons, which differ from the member names:
    // btn_cancle shows up as "BtnCancel". A set makes the order of the buttons irrelevant to the
    // comparison.
    std::set<std::string> ShownButtons()
    {
        std::set<std::string> shown;
        UITips* tips = Tips();
        for (const auto* button : {&tips->btn_ok, &tips->btn_cancle, &tips->btn_sure, &tips->btn_cancle2, &tips->btn_sure2})
        {
            if ((*button)->ActiveSelf())
            {
                shown.insert((*button)->Name());
            }
        }
        return shown;
    }
    // Taps the centre of a button as a player would.
    static void TapOn(const engine::ObjectRef& button)
    {
        // The tap point comes from the button's rectangle on the next line, so the layout has to
        // be brought up to date before it is read.
        engine::UISystem::LayoutAll();
        TapAt(button->GetComponent<engine::RectTransform>()->CanvasRect().Centre(), 1, 1);
    }
    // Toasts are siblings of obj_item, the template they are made from, so the template itself is
    // left out, as are inactive children. The result follows sibling order. The pointers are raw:
    // ask again after stepping time, since a toast may have ended.
    std::vector<engine::SceneObject*> Toasts()
    {
        std::vector<engine::SceneObject*> toasts;
        auto* alert = Panels().GetPanel<UIAlertPanel>(PanelName::Alert);
        engine::SceneObject* parent = alert->obj_item->Parent();
        for (int i = 0; i < parent->ChildCount(); ++i)
        {
            engine::SceneObject* child = parent->GetChild(i);
            if (child != alert->obj_item.Get() && child->ActiveSelf())
            {
                toasts.push_back(child);
            }
        }
        return toasts;
    }
};
} // namespace

TEST_F(DialogsTest, EachTipLayoutShowsOnlyItsButtons)
{
    struct Case
    {
        UITips::TipsType type;
        std::set<std::string> shown;
    };
    // The order matters, because the dialog is not closed between cases. The last one expects the
    // buttons of the SureCancel case before it, since the unknown value 7 changes nothing.
    const Case cases[] = {
        {UITips::TipsType::CancelSure, {"BtnCancel2", "BtnSure2"}},
        {UITips::TipsType::Ok, {"BtnOk"}}, // after a pair: the pair is hidden again
        {UITips::TipsType::SureCancel, {"BtnSure", "BtnCancel"}},
        {static_cast<UITips::TipsType>(7), {"BtnSure", "BtnCancel"}}, // no such layout: left as it was
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        Panels().OpenTipPanel(c.type, nullptr, "金币不足，是否前往商店获取？");
        EXPECT_EQ(ShownButtons(), c.shown);
        EXPECT_EQ(Tips()->text_tips->text, "金币不足，是否前往商店获取？");
    }
}

TEST_F(DialogsTest, TheButtonsReportOnceAndHideTheDialog)
{
    struct Case
    {
        UITips::TipsType type;
        const char* button;
        std::vector<UITips::TipsBtnType> reported;
    };
    const Case cases[] = {
        {UITips::TipsType::SureCancel, "BtnSure", {UITips::TipsBtnType::Sure}},
        {UITips::TipsType::SureCancel, "BtnCancel", {UITips::TipsBtnType::Cancel}},
        {UITips::TipsType::CancelSure, "BtnSure2", {UITips::TipsBtnType::Sure}},
        {UITips::TipsType::CancelSure, "BtnCancel2", {UITips::TipsBtnType::Cancel}},
        {UITips::TipsType::Ok, "BtnOk", {}}, // Ok closes without the callback
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Fresh for each case and captured by reference in the callback. The tap comes in the same
        // iteration, while the vector is still alive.
        std::vector<UITips::TipsBtnType> reported;
        Panels().OpenTipPanel(c.type, [&reported](UITips::TipsBtnType b) { reported.push_back(b); }, "?");
        Step(); // the dialog starts and turns its sorting on
        EXPECT_TRUE(Tips()->GetComponent<engine::Canvas>()->overrideSorting);
        TapOn(engine::ObjectRef(Tips()->GetObject()->FindPath("Panel/" + std::string(c.button))));
        // Comparing the whole list also catches a callback that runs twice for one tap, and for
        // BtnOk one that runs at all.
        EXPECT_EQ(reported, c.reported);
        EXPECT_FALSE(Tips()->GetObject()->ActiveSelf());
        EXPECT_FALSE(Panels().PanelIsOpen(PanelName::Tips));
    }
}

TEST_F(DialogsTest, ACallbackThatAsksAgainKeepsItsNewDialog)
{
    int asked = 0;
    // The callback opens the second question while the click on the first is still being handled.
    // If the dialog were hidden after the callback instead of before it, the new question would
    // vanish with the old one.
    Panels().OpenTipPanel(UITips::TipsType::SureCancel,
                          [&asked](UITips::TipsBtnType) {
                              ++asked;
                              UIPanelManager::instance().OpenTipPanel(UITips::TipsType::Ok, nullptr, "Second");
                          },
                          "First");
    // Calls the click handler directly, so neither layout nor a tap is involved; only the order of
    // hiding and reporting is under test.
    Tips()->OnClickedSure();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Tips()->GetObject()->ActiveSelf()) << "the second question is showing";
    EXPECT_EQ(Tips()->text_tips->text, "Second");
}

TEST_F(DialogsTest, EachAlertAddsAToastThatLivesTwoSeconds)
{
    Panels().OpenPanel(PanelName::Alert, {});
    EXPECT_TRUE(Toasts().empty()) << "no text, no toast";
    EXPECT_TRUE(Panels().PanelIsOpen(PanelName::Alert));

    Panels().OpenPanel(PanelName::Alert, {PanelArg("网络未连接，请检查网络设置")});
    ASSERT_EQ(Toasts().size(), 1u);
    engine::SceneObject* first = Toasts()[0];
    auto* firstText = first->GetComponent<UIAlertItem>()->text_item.Get();
    ASSERT_NE(firstText, nullptr);
    EXPECT_EQ(firstText->text, "网络未连接，请检查网络设置");
    // Taken before any time passes, as the starting height for the rising check further down.
    const glm::vec3 textStart = firstText->transform().LocalPosition();
    StepSeconds(0.2f);
    Panels().OpenPanel(PanelName::Alert, {PanelArg(5)});
    ASSERT_EQ(Toasts().size(), 2u);
    // A number is accepted as the argument and shown as its decimal text.
    EXPECT_EQ(Toasts()[1]->GetComponent<UIAlertItem>()->text_item->text, "5");
    EXPECT_GT(Toasts()[1]->GetSiblingIndex(), first->GetSiblingIndex()) << "the newer toast draws above";
    EXPECT_EQ(Toasts()[1]->transform().LocalPosition(), first->transform().LocalPosition()) << "at the same place";

    // 0.2 s and 1.7 s have passed for the first toast but only 1.7 s for the second, so both must
    // still be listed.
    StepSeconds(1.7f); // 1.9 s after the first toast appeared
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_GT(firstText->transform().LocalPosition().y, textStart.y + 20.0f) << "rising";
    // The first toast is now past its two seconds while the second is 1.85 s old, so exactly one
    // remains. The pointers to the first toast are not used from here on.
    StepSeconds(0.15f); // 2.05 s
    ASSERT_EQ(Toasts().size(), 1u);
    StepSeconds(0.2f); // 2.05 s after the second
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(DialogsTest, AToastTurnsWhiteAndItsBackgroundTintsAsItCloses)
{
    Panels().OpenPanel(PanelName::Alert, {PanelArg("Hi")});
    UIAlertItem* item = Toasts()[0]->GetComponent<UIAlertItem>();
    engine::Text* text = item->text_item.Get();
    engine::Image* background = item->img_bg.Get();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(background, nullptr);
    // The text must start in another colour, or the check for white below would pass without any
    // fade.
    EXPECT_NE(text->color, engine::Colours::White);
    // 1.95 s is just short of the two-second end: the toast still exists and its fade is nearly
    // complete, which is why the comparisons below allow a tolerance.
    StepSeconds(1.5f + 0.45f);
    EXPECT_NEAR(text->color.r, 1.0f, 0.05f);
    EXPECT_NEAR(background->color.a, item->color_end.a, 0.1f);
}

TEST_F(DialogsTest, AnAlertWithoutATextAddsNoToast)
{
    engine::LogCapture log;
    // One argument that holds nothing, unlike the empty argument list used elsewhere. Opening this
    // way must leave a warning as well as no toast.
    Panels().OpenPanel(PanelName::Alert, {PanelArg()});
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UIAlertPanel"));
}

TEST_F(DialogsTest, TheLoadingPanelClosesItselfAfterItsTime)
{
    struct Case
    {
        const char* name;
        PanelArgs args;
        // Zero skips the check that the panel is still open, for the text "abc", which closes the
        // panel almost at once.
        float openUntil; // seconds it is still open
        float closedBy;
    };
    // Text and numbers both give the open time in seconds. Without an argument the panel stays for
    // about 30 s, bracketed here by 29.9 and 30.05.
    const Case cases[] = {
        {"the text 5", {PanelArg("5")}, 4.95f, 5.05f},
        {"a number", {PanelArg(2.5f)}, 2.45f, 2.55f},
        {"a text that is no number", {PanelArg("abc")}, 0.0f, 0.02f},
        {"no argument", {}, 29.9f, 30.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Panels().OpenPanel(PanelName::Loading, c.args);
        const double opened = engine::Clock::Time();
        if (c.openUntil > 0.0f)
        {
            StepSeconds(c.openUntil);
            EXPECT_TRUE(Panels().PanelIsOpen(PanelName::Loading));
        }
        // The rest is worked out from the clock, not from openUntil, so whatever the first step
        // really advanced is accounted for. For the text "5" about 0.1 s remains after stepping
        // 4.95 s.
        StepSeconds(static_cast<float>(opened + c.closedBy - engine::Clock::Time()));
        EXPECT_FALSE(Panels().PanelIsOpen(PanelName::Loading));
        EXPECT_FALSE(Panels().GetPanel(PanelName::Loading) != nullptr);
    }
}

TEST_F(DialogsTest, ClosingTheLoadingPanelCancelsItsSelfClose)
{
    Panels().OpenPanel(PanelName::Loading, {PanelArg("1")});
    StepSeconds(0.5f);
    Panels().ClosePanel(PanelName::Loading, {});
    Panels().OpenPanel(PanelName::Loading, {PanelArg("3")});
    // The first opening would have ended 0.5 s into the second one. At 2.0 s the panel must still
    // be open, and 1.1 s later, at 3.1 s, its own 3 s are over.
    StepSeconds(2.0f); // past the first opening's time
    EXPECT_TRUE(Panels().PanelIsOpen(PanelName::Loading));
    StepSeconds(1.1f);
    EXPECT_FALSE(Panels().PanelIsOpen(PanelName::Loading));
}
