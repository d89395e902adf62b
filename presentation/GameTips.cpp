/*
 * Shows short floating tips for hits, using pools of reusable items. While enabled it listens to
 * gameplay events; a handler takes an item from the pool of its kind, fills it with text and a
 * callback, and activates it, and the callback puts the item back. Gold and bullet tips are placed
 * over a marker object from the field, which goes back to C3SegmentPool once its position has been
 * used. Combo word tips have no marker.
 */
#include "presentation/GameTips.h"

#include "data/ConstData.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "framework/LanguageManager.h"
#include "framework/SpriteControl.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CenterItem.h"
#include "gameplay/GamePropCubeItem.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameTipsItem.h"

#include <algorithm>

void GameTips::OnStart()
{
    CreatePools();
}

// Runs once, guarded by pooled_. The Open methods call it too, so a tip asked for before OnStart
// still finds its pool. A missing template adds nothing, since CreateItem then gives null and
// GiveBack ignores null.
void GameTips::CreatePools()
{
    if (pooled_)
    {
        return;
    }
    pooled_ = true;
    for (int i = 0; i < kStartPool; ++i)
    {
        GiveBack(energylist, CreateItem(obj_energy));
    }
    for (int i = 0; i < kStartPool; ++i)
    {
        GiveBack(colorlist, CreateItem(obj_color));
    }
    for (int i = 0; i < kStartPool; ++i)
    {
        GiveBack(wordlist, CreateItem(obj_word));
    }
}

void GameTips::OnEnable()
{
    enabledSubscriptions.push_back(
        NewCircleControl::eventContinueHit.Connect([this](HitType type) { NewCircleControl_eventContinueHit(type); }));
    // Arcs and prop cubes share the same handlers. The lambdas capture this, so the connections
    // are kept in enabledSubscriptions and dropped in OnDisable; enabling again connects each of
    // them afresh.
    auto gold = [this](engine::SceneObject* marker, const std::string& text) { ArcItem_eventHitGold(marker, text); };
    auto ball = [this](engine::SceneObject* marker, const std::string& text) { ArcItem_eventHitBullet(marker, text); };
    auto energy = [this](engine::SceneObject* marker) { ArcItem_eventHitEnergy(marker); };
    enabledSubscriptions.push_back(ArcItem::eventHitGold.Connect(gold));
    enabledSubscriptions.push_back(GamePropCubeItem::eventHitGold.Connect(gold));
    enabledSubscriptions.push_back(ArcItem::eventHitBullet.Connect(ball));
    enabledSubscriptions.push_back(GamePropCubeItem::eventHitBullet.Connect(ball));
    enabledSubscriptions.push_back(ArcItem::eventHitEnergy.Connect(energy));
    enabledSubscriptions.push_back(CenterItem::eventHitEnergy.Connect(energy));
}

void GameTips::OnDisable()
{
    enabledSubscriptions.clear();
}

void GameTips::NewCircleControl_eventContinueHit(HitType type)
{
    int textId = 0;
    int score = 0;
    switch (type)
    {
    case HitType::Perfect:
        textId = 106;
        score = ConstData::SCORE_PREFECT();
        break;
    case HitType::Cool:
        textId = 107;
        score = ConstData::SCORE_COOL();
        break;
    case HitType::Good:
        textId = 108;
        score = ConstData::SCORE_GOOD();
        break;
    // A hit of type None shows no tip at all.
    case HitType::None:
        return;
    }
    OpenWord(engine::Format("{0} +{1}", LanguageManager::instance().GetTextById(textId), score));
}

void GameTips::ArcItem_eventHitGold(engine::SceneObject* marker, const std::string& text)
{
    OpenColor(false, text, marker);
}

void GameTips::ArcItem_eventHitBullet(engine::SceneObject* marker, const std::string& text)
{
    OpenColor(true, text, marker);
}

// No tip is shown for energy, but the marker was handed over with the event and still has to go
// back to the pool.
void GameTips::ArcItem_eventHitEnergy(engine::SceneObject* marker)
{
    OpenEnergy(marker);
    ReturnMarker(marker);
}

void GameTips::OpenColor(bool isbullt, const std::string& word, engine::SceneObject* marker)
{
    CreatePools();
    if (GameTipsItem* item = Take(colorlist, obj_color))
    {
        item->SetValue(SpriteControl::instance().GetIconByName(isbullt ? spr_bullet : spr_gold), word,
                       [this](GameTipsItem* tip) { CallBackColor(tip); });
        // The item is filled and placed before it is activated, so it does not appear with the
        // text of its last use.
        PlaceOverMarker(*item, marker);
        item->GetObject()->SetActive(true);
    }
    // Comes after the placing, because a returned marker may be reused elsewhere. It also runs
    // when no item could be taken, so the marker is not lost to its pool.
    ReturnMarker(marker);
}

void GameTips::OpenWord(const std::string& word)
{
    CreatePools();
    if (GameTipsItem* item = Take(wordlist, obj_word))
    {
        item->SetValue(nullptr, word, [this](GameTipsItem* tip) { CallBackWord(tip); });
        item->GetObject()->SetActive(true);
    }
}

void GameTips::OpenEnergy(engine::SceneObject*)
{
    // Energy hits charge the power bar, which shows them itself.
}

void GameTips::CallBackColor(GameTipsItem* item)
{
    GiveBack(colorlist, item);
}

void GameTips::CallBackWord(GameTipsItem* item)
{
    GiveBack(wordlist, item);
}

void GameTips::CallBackeEnergy(GameTipsItem* item)
{
    GiveBack(energylist, item);
}

// The copy goes under the template's own parent and starts inactive. Null comes back when the
// template is gone or cannot be cloned.
GameTipsItem* GameTips::CreateItem(const engine::ObjectRef& templ)
{
    engine::SceneObject* original = templ.Get();
    if (original == nullptr)
    {
        return nullptr;
    }
    engine::SceneObject* clone = CommonFunc::CreateObject(original->GetTransform().Parent(), original);
    if (clone == nullptr)
    {
        return nullptr;
    }
    clone->SetActive(false);
    return clone->GetComponent<GameTipsItem>();
}

// Drops dead handles, then tops up the pool before it runs dry: with one item left a second is
// made, the front one is handed out and one remains. Items leave at the front and return at the
// back, so the longest idle goes first. Null means the pool was empty and no new item could be
// made.
GameTipsItem* GameTips::Take(std::vector<engine::Handle<GameTipsItem>>& list, const engine::ObjectRef& templ)
{
    std::erase_if(list, [](const engine::Handle<GameTipsItem>& h) { return !h; });
    if (list.size() <= 1)
    {
        GiveBack(list, CreateItem(templ));
    }
    if (list.empty())
    {
        return nullptr;
    }
    GameTipsItem* item = list.front().Get();
    list.erase(list.begin());
    return item;
}

void GameTips::GiveBack(std::vector<engine::Handle<GameTipsItem>>& list, GameTipsItem* item)
{
    if (item == nullptr)
    {
        return;
    }
    // An item may be listed only once; a second entry would let Take hand the same item to two
    // tips at a time.
    const bool listed = std::any_of(list.begin(), list.end(), [item](const auto& h) { return h.Get() == item; });
    if (listed)
    {
        return;
    }
    item->GetObject()->SetActive(false);
    list.emplace_back(item);
}

// The marker lives in the 3D field and the item on a canvas, so the point is projected through the
// 3D camera to canvas coordinates and from there to a world position on the canvas. If a part is
// missing, the item stays where it was.
void GameTips::PlaceOverMarker(GameTipsItem& item, engine::SceneObject* marker) const
{
    engine::RectTransform* rect = rectTrans.Get();
    if (marker == nullptr || rect == nullptr || !C3CameraControl::HasInstance())
    {
        return;
    }
    engine::Camera* camera = C3CameraControl::instance().camera3d();
    engine::Canvas* canvas = rect->RootCanvas();
    if (camera == nullptr || canvas == nullptr)
    {
        return;
    }
    const glm::vec2 point = canvas->CameraWorldToCanvas(*camera, marker->GetTransform().Position());
    item.GetTransform().SetPosition(canvas->CanvasToWorld(point));
}

void GameTips::ReturnMarker(engine::SceneObject* marker)
{
    if (marker != nullptr && C3SegmentPool::HasInstance())
    {
        C3SegmentPool::instance().BackNullObj(marker);
    }
}

// OpenWord is the one method registered by name, so a word tip can be shown without a hit event.
void RegisterGameTips()
{
    engine::TypeRegistry::Register<GameTips>("GameTips")
        .Field("obj_word", &GameTips::obj_word)
        .Field("obj_color", &GameTips::obj_color)
        .Field("obj_energy", &GameTips::obj_energy)
        .Field("spr_gold", &GameTips::spr_gold)
        .Field("spr_bullet", &GameTips::spr_bullet)
        .Field("rectTrans", &GameTips::rectTrans)
        .Method("OpenWord", &GameTips::OpenWord);
}
