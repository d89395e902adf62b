/*
 * Fills the sign-in calendar from the reward table and handles the claim of a day. The panel
 * redraws on opening and on each sign event, handing every cell its row and then the current day
 * index. A click on a cell's highlight either opens the offer dialog or pays at once through
 * GetSignAward. PlayerData holds the sign-in state; the cells keep only their row and handles to
 * their parts.
 */
#include "screens/DailyRewardPanel.h"

#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "screens/GameGoldPanel.h"

namespace
{
constexpr engine::Colour kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// A missing child or component gives an empty handle, so the code below tests each part before
// using it.
template <typename T> engine::Handle<T> PartAt(engine::SceneObject* root, const char* path)
{
    engine::SceneObject* part = root->FindPath(path);
    return engine::Handle<T>(part != nullptr ? part->GetComponent<T>() : nullptr);
}
} // namespace

// --- one day -----------------------------------------------------------------------------------

void DailyRewardItem::SetValue(const DailyRewardValue& value)
{
    rewardData = value;
    // A found title marks the cell as already filled. Later calls then only replace rewardData,
    // and the click listener below is not added a second time.
    if (text_title.Get() != nullptr)
    {
        return;
    }
    engine::SceneObject* root = GetObject();
    text_title = PartAt<engine::Text>(root, "bg/bg_title/Text_Day");
    text_gold = PartAt<engine::Text>(root, "img_gold/Text_goldnum");
    text_des = PartAt<engine::Text>(root, "Text_des");
    img_icon = PartAt<engine::Image>(root, "img_icon");
    tip_icon = PartAt<engine::Animator>(root, "img_icon");
    obj_gold = engine::ObjectRef(root->FindPath("img_gold"));
    obj_light = engine::ObjectRef(root->FindPath("bg_light"));
    btn_choose = PartAt<engine::Button>(root, "bg_light");
    obj_true = engine::ObjectRef(root->FindPath("finish"));

    if (engine::Text* title = text_title.Get())
    {
        title->SetText(LanguageManager::instance().GetTextById(rewardData.DailyName));
    }
    for (const ItemValue& item : rewardData.allItem())
    {
        const bool gold = item.type == 0;
        if (gold)
        {
            if (engine::Text* amount = text_gold.Get())
            {
                amount->SetText(engine::Format("{0}", item.value));
            }
        }
        // Visibility is set anew for each item, so the last item in the list decides whether the
        // gold block shows.
        SetActive(obj_gold, gold);
        if (engine::Text* des = text_des.Get())
        {
            des->SetEnabled(!gold);
        }
    }
    if (engine::Text* des = text_des.Get())
    {
        des->SetText("");
    }
    if (engine::Button* button = btn_choose.Get())
    {
        button->onClick.AddListener([this] { OnClickedChoose(); });
    }
    if (engine::Image* icon = img_icon.Get())
    {
        // The sprite goes in first because the native size is taken from it.
        icon->SetSprite(rewardData.Icon);
        icon->SetNativeSize();
    }
}

// The tint is applied even when the animator is missing or lacks the state; only the animation is
// skipped then.
void DailyRewardItem::PlayIcon(const char* state, bool white)
{
    if (engine::Image* icon = img_icon.Get())
    {
        icon->SetColor(white ? engine::Colours::White : kGrey);
    }
    if (engine::Animator* animator = tip_icon.Get(); animator != nullptr && animator->HasState(state))
    {
        animator->Play(state);
    }
}

// Compares the cell's day with the current index, so SetValue must have stored the row first. With
// curidx 3 and the claim open, days 1 and 2 are marked finished, day 3 is lit and shakes, and day
// 4 waits in white. Once day 3 is claimed and the index is still 3, it gets the finished mark and
// a grey icon like the days before it.
void DailyRewardItem::SetState(int curidx, bool today)
{
    if (rewardData.ID == curidx)
    {
        SetActive(obj_light, today);
        SetActive(obj_true, !today);
        PlayIcon(today ? kShake : kIdle, today);
        return;
    }
    SetActive(obj_light, false);
    SetActive(obj_true, rewardData.ID < curidx);
    PlayIcon(kIdle, rewardData.ID > curidx);
}

void DailyRewardItem::OnClickedChoose()
{
    int gold = 0;
    PlayerData& player = PlayerData::instance();
    for (const ItemValue& item : rewardData.allItem())
    {
        if (item.type == 0)
        {
            // Gold is assigned, not summed: of several gold items the last one counts.
            gold = item.value;
        }
        else if (item.type == 1)
        {
            player.FreeAddBullet(item.value);
        }
    }
    GameADManager& ads = GameADManager::instance();
    // A day without gold has nothing to double or to fly, so the sign-in is recorded directly.
    if (gold <= 0)
    {
        player.ReceiveAward();
    }
    else if (ads.IncludeAD() && ads.IncentiveAd())
    {
        // This branch records no sign-in itself; the arguments give the dialog the amount and icon
        // it needs to pay later.
        UIPanelManager::instance().OpenPanel(PanelName::GetMorePanel, {"signin", gold, rewardData.Icon});
    }
    else
    {
        engine::Image* icon = img_icon.Get();
        GetSignAward(gold, icon != nullptr ? &icon->GetObject()->GetTransform() : nullptr, 1);
    }
}

void DailyRewardItem::GetSignAward(int goldnum, engine::Transform* trans_goldFly, int doublenum)
{
    // Recording comes before paying, so a call that ReceiveAward refuses adds no gold and flies no
    // coins. When it succeeds, 50 gold with a factor of 2 pays 100.
    if (!PlayerData::instance().ReceiveAward())
    {
        return;
    }
    const int gold = goldnum * doublenum;
    PlayerData::instance().SetPlayerGold(gold, true);
    GameGoldPanel::FlyGoldToCounter(gold, trans_goldFly != nullptr ? &trans_goldFly->GetObject() : nullptr);
}

// --- the calendar ------------------------------------------------------------------------------

void DailyRewardPanel::OnEnable()
{
    subscriptions_.push_back(PlayerData::eventUpdateSign.Connect([this] { UpdateShow(); }));
}

void DailyRewardPanel::OnDisable()
{
    // Emptying the list keeps connections from piling up when the panel is enabled again.
    subscriptions_.clear();
}

void DailyRewardPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    UpdateShow();
}

void DailyRewardPanel::UpdateShow()
{
    PlayerData& player = PlayerData::instance();
    const int curidx = player.GetSignDayIdx();
    const bool today = player.CanGetSign();
    const auto& rows = ConfigControl::instance().DailyRewardConf().GetAllValue();
    // Rows and cells are paired by position and the shorter list ends the loop, so surplus cells
    // keep their look.
    for (std::size_t i = 0; i < rows.size() && i < AllDailyReward.size(); ++i)
    {
        if (DailyRewardItem* cell = AllDailyReward[i].Get())
        {
            // SetValue has to come before SetState, which reads the day's ID from the stored row.
            cell->SetValue(rows[i]);
            cell->SetState(curidx, today);
        }
    }
}

void DailyReward::OnClickedDailyAward()
{
    UIPanelManager::instance().OpenPanel(PanelName::DailyRewardPanel);
}

void RegisterDailyRewardPanel()
{
    engine::TypeRegistry::Register<DailyRewardItem>("DailyRewardItem")
        .Method("OnClickedChoose", &DailyRewardItem::OnClickedChoose);
    engine::TypeRegistry::Register<DailyRewardPanel>("DailyRewardPanel")
        .Base<BasePanel>()
        .Field("AllDailyReward", &DailyRewardPanel::AllDailyReward);
    engine::TypeRegistry::Register<DailyReward>("DailyReward")
        .Method("OnClickedDailyAward", &DailyReward::OnClickedDailyAward);
}
