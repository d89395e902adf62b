/*
 * Shows hit tips from three separate lists, for words, colours and energy, each with its own Open
 * method and its own callback. Take is handed a list together with an object reference, and
 * GiveBack a list together with the item, so one pair of helpers can serve all three. The
 * callbacks have the shape GameTipsItem stores as its return handler, which is how a finished tip
 * can find its way back to the list it came from.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/HitType.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class RectTransform;
class Sprite;
} // namespace engine

// A forward declaration is enough for the handles and pointers here; code that calls into an item
// needs its full header.
class GameTipsItem;

// The overlay of hit tips during play: streak words with their score, and coin or ball pay-outs
// shown where the arc or cube paid. Three pools of tips that only grow.
class GameTips : public engine::Component
{
public:
    static constexpr int kStartPool = 5;

    engine::ObjectRef obj_word;
    engine::ObjectRef obj_color;
    engine::ObjectRef obj_energy;
    std::vector<engine::Handle<GameTipsItem>> wordlist;
    std::vector<engine::Handle<GameTipsItem>> colorlist;
    std::vector<engine::Handle<GameTipsItem>> energylist;
    std::string spr_gold = "common/coin";
    std::string spr_bullet = "common/ball";
    engine::Handle<engine::RectTransform> rectTrans;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void NewCircleControl_eventContinueHit(HitType type);
    void ArcItem_eventHitGold(engine::SceneObject* marker, const std::string& text);
    void ArcItem_eventHitBullet(engine::SceneObject* marker, const std::string& text);
    void ArcItem_eventHitEnergy(engine::SceneObject* marker);

    void OpenColor(bool isbullt, const std::string& word, engine::SceneObject* marker);
    void OpenWord(const std::string& word);
    void OpenEnergy(engine::SceneObject* marker);
    // An item must come back through the callback of its own kind, since the three lists are
    // separate and the item carries no mark of its kind.
    void CallBackColor(GameTipsItem* item);
    void CallBackWord(GameTipsItem* item);
    void CallBackeEnergy(GameTipsItem* item);

private:
    void CreatePools();
    GameTipsItem* Take(std::vector<engine::Handle<GameTipsItem>>& list, const engine::ObjectRef& templ);
    // Static, like GiveBack and ReturnMarker: these work on their arguments alone and cannot reach
    // the lists or pooled_ by themselves.
    static GameTipsItem* CreateItem(const engine::ObjectRef& templ);
    static void GiveBack(std::vector<engine::Handle<GameTipsItem>>& list, GameTipsItem* item);
    void PlaceOverMarker(GameTipsItem& item, engine::SceneObject* marker) const;
    static void ReturnMarker(engine::SceneObject* marker);

    bool pooled_ = false;
    std::vector<engine::Connection> enabledSubscriptions;
};

void RegisterGameTips();
