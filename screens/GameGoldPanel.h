#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine
{
class Animator;
class Text;
} // namespace engine

// The gold counter at the top left: opened once at start-up and open for the whole run, drawn above
// every other panel. A gold change paid with the delay flag is stored at once but shown only when a
// coin flight or a gold-break piece tells the counter to count up.
class GameGoldPanel : public BasePanel
{
public:
    // Where the gold bar rests (its hop and the counter clips start and end there).
    static constexpr glm::vec3 kGoldBarRest{30.0f, -47.0f, 0.0f};
    static constexpr float kShortCount = 0.6f;
    static constexpr float kLongCount = 1.1f;

    // Set when the counter is created: the targets of every coin flight and gold-break piece. Both
    // transforms are the child "top_left/gold"; centerTrans is "center", the start of flights that
    // have no button of their own.
    static inline engine::ObjectRef GoldBarTrans;
    static inline engine::ObjectRef GoldIconTrans;
    static inline engine::Handle<engine::Text> GoldText;
    static inline engine::ObjectRef centerTrans;

    // The figure (counted by a TweenNumber) and a second text that always shows the total.
    engine::Handle<engine::Text> text_goldnum;
    engine::Handle<engine::Text> text_tempNum;
    engine::ObjectRef obj_add;
    engine::ObjectRef obj_gift;
    engine::Handle<engine::Animator> animator_state;
    // The last gold change not yet counted up; 0 when none.
    int LastChangeGold = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& obj) override;

    // Shows the stored total at once.
    void UpdateGold();
    // A change of the save's gold: with the flag, the figure waits for a flight.
    void UpdateGoldNum(int num, bool needNumAnim);
    // Counts from the total less the last change to the total, starting after delay seconds.
    void ShowGoldNumAnim(float delay);
    void UpdateGift();
    // Puts the gold bar back at rest and returns that position.
    static glm::vec3 ResetTransBar();
    // A coin flight of count coins from origin to the counter; from the counter's centre when the
    // origin is gone, so a delayed credit always gets the flight that shows it.
    static void FlyGoldToCounter(int count, engine::SceneObject* origin);

    // Event handlers.
    void GoldFlyPanel_eventGoldUpdateNum();
    void GoldFlyPanel_eventGoldUpdateNum_Clip();
    void StorePanel_eventUpdateAddBtnState(bool state);
    void NewGamePanel_eventUpdateAddBtnState(bool state);
    void NewGamePanel_eventUpdateGameGoldState(bool state);
    void NewGamePanel_eventUpdateGameGoldImmediately();
    void PlayerData_eventUpdateAdCount() { UpdateGift(); }
    void PlayerData_eventUpdateShareCount() { UpdateGift(); }
    void GameADManager_eventAwardADCountDown() { UpdateGift(); }

private:
    static bool RewardedOffersOn();
    void SetAddShown(bool shown);
    void PlayState(const char* state);
    void ShowTotal(engine::Text* text, int total);

    std::vector<engine::Connection> subscriptions_;
};

void RegisterGameGoldPanel();
