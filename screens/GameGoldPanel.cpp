/*
 * Keeps the gold counter, its add button and its gift mark in step with the player's data. Events
 * connected while the panel is enabled drive it: a gold change is either shown at once or
 * remembered in LastChangeGold until a coin event starts the count. Other screens send coins here
 * through the static FlyGoldToCounter, which relies on the transforms OnCreate stored. The add
 * button follows payment and rewarded-offer availability, and the game panel's events play the
 * bar's opening and closing states.
 */
#include "screens/GameGoldPanel.h"

#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/TweenNumber.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/GameGoldBreakEff.h"
#include "screens/GoldFlyPanel.h"
#include "screens/NewGamePanel.h"
#include "screens/StorePanel.h"

void GameGoldPanel::OnCreate()
{
    BasePanel::OnCreate();
    engine::SceneObject* bar = GetObject()->FindPath("top_left/gold");
    engine::SceneObject* center = GetObject()->FindChild("center");
    // A missing child is only logged: the references below stay empty and the rest of the panel
    // still works.
    if (bar == nullptr || center == nullptr)
    {
        engine::Log::Error("GameGoldPanel: the counter needs the children top_left/gold and center; coins cannot land");
    }
    // Bar and icon are the same object here, so FlyGoldToCounter passes one transform for both.
    GoldBarTrans = engine::ObjectRef(bar);
    GoldIconTrans = engine::ObjectRef(bar);
    GoldText = text_goldnum;
    centerTrans = engine::ObjectRef(center);
}

void GameGoldPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

// Each connection captures this, so they are held in subscriptions_ and dropped together in
// OnDisable.
void GameGoldPanel::OnEnable()
{
    subscriptions_.push_back(
        PlayerData::eventUpdateGold.Connect([this](int num, bool delay) { UpdateGoldNum(num, delay); }));
    subscriptions_.push_back(
        GameGoldBreakEff::eventUpdateGold.Connect([this] { GoldFlyPanel_eventGoldUpdateNum_Clip(); }));
    subscriptions_.push_back(StorePanel::eventUpdateAddBtnState.Connect(
        [this](bool state) { StorePanel_eventUpdateAddBtnState(state); }));
    subscriptions_.push_back(NewGamePanel::eventUpdateAddBtnState.Connect(
        [this](bool state) { NewGamePanel_eventUpdateAddBtnState(state); }));
    subscriptions_.push_back(NewGamePanel::eventUpdateGameGoldState.Connect(
        [this](bool state) { NewGamePanel_eventUpdateGameGoldState(state); }));
    subscriptions_.push_back(
        GoldFlyPanel::eventGoldUpdateNum.Connect([this] { GoldFlyPanel_eventGoldUpdateNum(); }));
    subscriptions_.push_back(NewGamePanel::eventUpdateGameGoldImmediately.Connect(
        [this] { NewGamePanel_eventUpdateGameGoldImmediately(); }));
    subscriptions_.push_back(
        PlayerData::eventUpdateAdCount.Connect([this] { PlayerData_eventUpdateAdCount(); }));
    subscriptions_.push_back(
        PlayerData::eventUpdateShareCount.Connect([this] { PlayerData_eventUpdateShareCount(); }));
    subscriptions_.push_back(
        GameADManager::eventAwardADCountDown.Connect([this] { GameADManager_eventAwardADCountDown(); }));
}

void GameGoldPanel::OnDisable()
{
    subscriptions_.clear();
}

void GameGoldPanel::OnOpenPanel(const PanelArgs& obj)
{
    UpdateGold();
    UpdateGift();
    SetAddShown(CommonFunc::PayState() || RewardedOffersOn());
}

// Shows the saved total without animation. A running count is retargeted from total to total with
// no duration, so it cannot overwrite the figure afterwards.
void GameGoldPanel::UpdateGold()
{
    const int total = PlayerData::instance().GetPlayerGold();
    // A count still running (or waiting for its flight) would finish later on an older total.
    if (engine::Text* text = text_goldnum.Get())
    {
        if (TweenNumber* number = text->GetComponent<TweenNumber>(); number != nullptr && number->IsCounting())
        {
            number->TweenTo(total, total, 0.0f, 0.0f);
        }
    }
    ShowTotal(text_goldnum.Get(), total);
    ShowTotal(text_tempNum.Get(), total);
}

// When an animation is wanted the text stays on the old figure. The change is kept because
// ShowGoldNumAnim needs it to work out where the count begins.
void GameGoldPanel::UpdateGoldNum(int num, bool needNumAnim)
{
    LastChangeGold = num;
    if (!needNumAnim)
    {
        UpdateGold();
    }
}

// Counts up from the total before the change, since the saved total already includes it. With a
// total of 350 and a change of 120 the count runs from 230 to 350 and takes the long duration; a
// change of 99 or less takes the short one.
void GameGoldPanel::ShowGoldNumAnim(float delay)
{
    const int total = PlayerData::instance().GetPlayerGold();
    if (engine::Text* text = text_goldnum.Get())
    {
        TweenNumber* number = text->GetComponent<TweenNumber>();
        // The counter component is added and bound to the text only once; later counts reuse it.
        if (number == nullptr)
        {
            number = text->GetObject()->AddComponent<TweenNumber>();
            number->BindText([text] { return text->GetText(); },
                             [text](const std::string& value) { text->SetText(value); });
        }
        number->TweenTo(total - LastChangeGold, total, LastChangeGold > 99 ? kLongCount : kShortCount, delay);
    }
    // The second text does not take part in the animation and gets the final total straight away.
    ShowTotal(text_tempNum.Get(), total);
}

void GameGoldPanel::GoldFlyPanel_eventGoldUpdateNum()
{
    if (LastChangeGold != 0)
    {
        // The figure starts when the first coin lands.
        ShowGoldNumAnim(GoldFlyPanel::_GoldFlyAtt.flyTimer);
    }
    // Cleared after use, because ShowGoldNumAnim reads it, and so that another coin event without
    // a new change does not replay the count.
    LastChangeGold = 0;
}

void GameGoldPanel::GoldFlyPanel_eventGoldUpdateNum_Clip()
{
    if (LastChangeGold != 0)
    {
        // No flight has to be waited for on this event, so the count starts without delay.
        ShowGoldNumAnim(0.0f);
    }
    LastChangeGold = 0;
}

void GameGoldPanel::UpdateGift()
{
    engine::SceneObject* gift = obj_gift.Get();
    if (gift == nullptr)
    {
        return;
    }
    PlayerData& save = PlayerData::instance();
    // The gift mark shows if either way of earning is open. Sharing needs both its switch and a
    // remaining share gift; a video needs rewarded offers on, a remaining ad gift and a wait time
    // that has run down to zero.
    const bool share = InlandSdkTools::instance().ShowState("share") && save.CanGetShareGift();
    const bool video =
        RewardedOffersOn() && save.CanGetAdGift() && GameADManager::instance().AwardADWaitTime() <= 0;
    gift->SetActive(share || video);
}

// Returns the rest position even when the bar is missing, so the result does not tell whether
// anything moved.
glm::vec3 GameGoldPanel::ResetTransBar()
{
    if (engine::SceneObject* bar = GoldBarTrans.Get())
    {
        bar->GetTransform().SetLocalPosition(kGoldBarRest);
    }
    return kGoldBarRest;
}

// Without an origin the coins start from the panel's center child. Empty references are passed on
// as null, and before OnCreate has run all of them are empty.
void GameGoldPanel::FlyGoldToCounter(int count, engine::SceneObject* origin)
{
    auto transformOf = [](engine::SceneObject* object) { return object != nullptr ? &object->GetTransform() : nullptr; };
    CommonFunc::ShowFlyGold(count, transformOf(origin != nullptr ? origin : centerTrans.Get()),
                            transformOf(GoldIconTrans.Get()), transformOf(GoldBarTrans.Get()), GoldText.Get());
}

void GameGoldPanel::StorePanel_eventUpdateAddBtnState(bool state)
{
    // While the game panel is open, a request to show the button hides it instead. A request with
    // state false falls through to the other branch, where rewarded offers alone can still keep it
    // visible.
    if (state && UIPanelManager::instance().PanelIsOpen(PanelName::NewGamePanel))
    {
        SetAddShown(false);
    }
    else
    {
        SetAddShown((state && CommonFunc::PayState()) || RewardedOffersOn());
    }
}

void GameGoldPanel::NewGamePanel_eventUpdateAddBtnState(bool state)
{
    // The state only gates the payment half of the test: with rewarded offers on, the button shows
    // whether state is true or false.
    SetAddShown((state && CommonFunc::PayState()) || RewardedOffersOn());
}

void GameGoldPanel::NewGamePanel_eventUpdateGameGoldState(bool state)
{
    if (state)
    {
        PlayState("GameGold_Open");
        // The bar is put back to its rest position on opening and on the immediate state, but not
        // on closing.
        ResetTransBar();
    }
    else
    {
        PlayState("GameGold_Close");
    }
}

void GameGoldPanel::NewGamePanel_eventUpdateGameGoldImmediately()
{
    PlayState("GameGold_Immediately");
    ResetTransBar();
}

// Both checks must pass; the add button and the video gift share this test so that they agree.
bool GameGoldPanel::RewardedOffersOn()
{
    GameADManager& ads = GameADManager::instance();
    return ads.IncludeAD() && ads.IncentiveAd();
}

void GameGoldPanel::SetAddShown(bool shown)
{
    if (engine::SceneObject* add = obj_add.Get())
    {
        add->SetActive(shown);
    }
}

void GameGoldPanel::PlayState(const char* state)
{
    if (engine::Animator* animator = animator_state.Get())
    {
        animator->Play(state);
    }
}

void GameGoldPanel::ShowTotal(engine::Text* text, int total)
{
    if (text != nullptr)
    {
        text->SetText(engine::Format("{0}", total));
    }
}

void RegisterGameGoldPanel()
{
    // UpdateGold and UpdateGift are registered by name alongside the fields, so the strings must
    // follow any renaming.
    engine::TypeRegistry::Register<GameGoldPanel>("GameGoldPanel")
        .Base<BasePanel>()
        .Field("text_goldnum", &GameGoldPanel::text_goldnum)
        .Field("text_tempNum", &GameGoldPanel::text_tempNum)
        .Field("obj_add", &GameGoldPanel::obj_add)
        .Field("obj_gift", &GameGoldPanel::obj_gift)
        .Field("animator_state", &GameGoldPanel::animator_state)
        .Method("UpdateGold", &GameGoldPanel::UpdateGold)
        .Method("UpdateGift", &GameGoldPanel::UpdateGift);
}
