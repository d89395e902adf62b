/*
 * Flies a burst of coins along curved paths to the gold icon and makes the bar hop as they land.
 * OnOpenPanel unpacks its arguments for ShowFlyGoldAnimation, which stores the targets, raises
 * eventGoldUpdateNum and starts a routine that launches the coins one after another. A coin is
 * listed in flying_ while under way and goes back to CacheFlyGolds on arrival, ready for a later
 * flight.
 */
#include "screens/GoldFlyPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "screens/GameGoldPanel.h"
#include "screens/InterfacePoint.h"

#include <algorithm>

void GoldFlyPanel::OnStart()
{
    BasePanel::OnStart();
    // Coins draw above every panel, the gold counter included.
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void GoldFlyPanel::OnOpenPanel(const PanelArgs& content)
{
    // Needs the count, start, bar, icon and figure, in that order; with fewer, nothing is played
    // or raised.
    if (content.size() < 5)
    {
        return;
    }
    constexpr const char* kReceiver = "GoldFlyPanel";
    ShowFlyGoldAnimation(GetArg<int>(content, 0, kReceiver), GetArg<engine::Transform*>(content, 1, kReceiver),
                         GetArg<engine::Transform*>(content, 2, kReceiver),
                         GetArg<engine::Transform*>(content, 3, kReceiver),
                         GetArg<engine::Component*>(content, 4, kReceiver));
}

void GoldFlyPanel::ShowFlyGoldAnimation(int count, engine::Transform* originalTrans, engine::Transform* goldBarTrans,
                                        engine::Transform* goldIconTrans, engine::Component* goldTxt)
{
    // Stored as references, not raw pointers, because coins land later, when the counter's objects
    // may be gone.
    _goldTarget = engine::ObjectRef(goldBarTrans != nullptr ? &goldBarTrans->GetObject() : nullptr);
    _goldIconTrans = engine::ObjectRef(goldIconTrans != nullptr ? &goldIconTrans->GetObject() : nullptr);
    _goldTxt = engine::Handle<engine::Component>(goldTxt);
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_fly_gold_start), SoundLayer::SoundOnce, false);
    // Raised even when no coin can fly, so that a held-back change is still counted up.
    eventGoldUpdateNum.Raise();
    if (originalTrans == nullptr || goldIconTrans == nullptr)
    {
        engine::Log::Warning("GoldFlyPanel: a coin flight needs its start and the gold icon; no coins fly");
        return;
    }
    const glm::vec3 origin = GetRelativeLocalPosition(*originalTrans);
    StartRoutine(FlyGoldAnimation(GetFlyGoldList(count), origin), "FlyGoldAnimation");
}

std::vector<GoldFlyPanel::IconTransform> GoldFlyPanel::GetFlyGoldList(int count)
{
    // The number of coins is a matter of looks and not the amount: 99 gives 5 coins, 100 gives 10.
    const int coins = count < 100 ? 5 : 10;
    std::vector<IconTransform> golds;
    golds.reserve(coins);
    while (static_cast<int>(golds.size()) < coins)
    {
        if (!CacheFlyGolds.empty())
        {
            IconTransform idle = CacheFlyGolds.front();
            // Taken out before the check, so a coin destroyed while idle leaves the cache and the
            // loop moves on.
            CacheFlyGolds.pop_front();
            if (!idle.transform.IsNull())
            {
                golds.push_back(idle);
            }
            continue;
        }
        engine::SceneObject* clone = CommonFunc::CreateObject(&GetTransform(), Gobj_GoldIcon.Get());
        if (clone == nullptr)
        {
            // Trying again could loop without end, so the flight makes do with the coins gathered
            // so far.
            break;
        }
        // Hidden until FlySingleTrans has put it at the start position.
        clone->SetActive(false);
        golds.push_back({clone->Ref(), engine::Handle<engine::Image>(clone->GetComponent<engine::Image>())});
    }
    return golds;
}

glm::vec3 GoldFlyPanel::GetRelativeLocalPosition(const engine::Transform& trans) const
{
    if (const engine::RectTransform* rect = GetComponent<engine::RectTransform>())
    {
        return InterfacePoint::LocalPointOf(trans, *rect);
    }
    const glm::vec3 local = GetTransform().InverseTransformPoint(trans.Position());
    // The depth is dropped so that start and target lie in the panel's own plane.
    return {local.x, local.y, 0.0f};
}

// Takes both parameters by value: the routine suspends between coins, and references to the
// caller's temporaries would dangle by then.
engine::Routine GoldFlyPanel::FlyGoldAnimation(std::vector<IconTransform> golds, glm::vec3 origin)
{
    // If the icon is gone by now, the coins end where they began.
    glm::vec3 target = origin;
    if (engine::SceneObject* icon = _goldIconTrans.Get())
    {
        target = GetRelativeLocalPosition(icon->GetTransform());
    }
    for (const IconTransform& gold : golds)
    {
        engine::SceneObject* coin = gold.transform.Get();
        if (coin == nullptr)
        {
            continue;
        }
        coin->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (engine::Image* image = gold.image.Get(); image != nullptr && image->SpriteName() != kCoinSprite)
        {
            // The native size depends on the sprite, so it is set again only when the sprite
            // changes.
            image->SetSprite(kCoinSprite);
            image->SetNativeSize();
        }
        // The callback copies the coin, because the list goes away with the routine, which can end
        // before the last coin lands.
        FlySingleTrans(gold, origin, target, [this, gold] { OnGoldArrived(gold); });
        co_await engine::WaitSeconds{_GoldFlyAtt.flyInterval};
    }
}

void GoldFlyPanel::FlySingleTrans(const IconTransform& item, glm::vec3 startPos, glm::vec3 endPos,
                                  std::function<void()> callback)
{
    engine::SceneObject* coin = item.transform.Get();
    if (coin == nullptr)
    {
        return;
    }
    // Later coins draw above earlier ones, so the first one leaves from under the pile.
    coin->SetAsFirstSibling();
    coin->GetTransform().SetLocalPosition(startPos);
    coin->SetActive(true);
    flying_.push_back(item.transform);
    const GoldFlyAtt& att = _GoldFlyAtt;
    // A random waypoint near the start, drawn anew for each coin, so the paths spread out.
    const glm::vec3 middle = startPos + glm::vec3(engine::Random::Range(att.minX, att.maxX),
                                                  engine::Random::Range(att.minY, att.maxY), 0.0f);
    engine::Tween::Path(coin, {middle, endPos}, att.flyTimer, engine::PathType::CatmullRom, true, 10)
        .SetEase(att.easeType)
        .OnComplete(std::move(callback));
}

void GoldFlyPanel::OnGoldArrived(const IconTransform& item)
{
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_fly_gold_end), SoundLayer::SoundOnce, false);
    if (engine::SceneObject* target = _goldTarget.Get())
    {
        // The counter's bar hops back to its fixed rest rather than to its current place, so a
        // displaced bar does not settle off its mark.
        const glm::vec3 end = target == GameGoldPanel::GoldBarTrans.Get() ? GameGoldPanel::kGoldBarRest
                                                                           : target->GetTransform().LocalPosition();
        // Coins that land during a hop do not start another. The flag is set again once the hop is
        // over and the bar has been reset.
        if (canjump)
        {
            canjump = false;
            const GoldFlyAtt& att = _GoldFlyAtt;
            // This completion callback captures nothing, so it does not depend on the panel still
            // existing.
            engine::Tween::Jump(target, end, att.jump_power, 1, att.jump_time, true).OnComplete([] {
                GameGoldPanel::ResetTransBar();
                canjump = true;
            });
        }
    }
    // Runs whether or not there was a bar to move, or the coin would stay visible and never be
    // reused.
    RecycleGold(item);
}

void GoldFlyPanel::RecycleGold(const IconTransform& item)
{
    // Also sweeps out coins that were destroyed in flight and so had no arrival to remove them.
    std::erase_if(flying_, [&item](const engine::ObjectRef& coin) { return coin == item.transform || coin.IsNull(); });
    if (engine::SceneObject* coin = item.transform.Get())
    {
        // Hidden before it is cached, as GetFlyGoldList hands out cached coins without hiding
        // them.
        coin->SetActive(false);
        CacheFlyGolds.push_back(item);
    }
}

void RegisterGoldFlyPanel()
{
    engine::TypeRegistry::Register<GoldFlyPanel>("GoldFlyPanel")
        .Base<BasePanel>()
        .Field("sound_fly_gold_start", &GoldFlyPanel::sound_fly_gold_start)
        .Field("sound_fly_gold_end", &GoldFlyPanel::sound_fly_gold_end)
        .Field("Gobj_GoldIcon", &GoldFlyPanel::Gobj_GoldIcon);
}
