/*
 * Fills one constellation page of the level list with its buttons and shows on each what the save
 * holds for that level. LevelGroupItem::SetValue picks the constellation by index, and UpdateValue
 * then clones or reuses a button per level, places it and hands it its data. The button reads its
 * lock and stars from PlayerData, and a tap goes out through the static eventChooseLevel. The page
 * dots hold no data beyond their lock flag and switch their objects when told to.
 */
#include "screens/LevelItem.h"

#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "data/NewLevelConfig.h"
#include "data/PlayerData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "framework/LocalisedText.h"
#include "screens/StarItem.h"

#include <string>

namespace
{
// A reference that yields no object is skipped, and an object already in the wanted state is left
// alone, since the dots are refreshed on every page change.
void SetActiveIfChanged(const engine::ObjectRef& ref, bool state)
{
    if (engine::SceneObject* object = ref.Get(); object != nullptr && object->ActiveSelf() != state)
    {
        object->SetActive(state);
    }
}
} // namespace

void LevelItem::SetValue(int idx, const ConstellationValue* cval, bool conUnlock)
{
    levelIdx = idx;
    conVal = cval;
    conIsUnlock = conUnlock;
    if (cval == nullptr)
    {
        return;
    }
    const std::vector<int>& ids = cval->LevelIDs();
    // A position outside the list looks up id 0. The row found may be null, which the star count
    // below allows for.
    const int levelId = idx >= 0 && idx < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(idx)] : 0;
    levelval = ConfigControl::instance().NewLevelConf().GetValueById(levelId);
    if (LocalisedText* label = text_levelidx.Get())
    {
        label->SetText(std::to_string(idx + 1));
    }
    PlayerData& save = PlayerData::instance();
    // Levels open in order: with a saved position of 3, positions 0 to 3 are open, which are the
    // buttons numbered 1 to 4.
    isunlock = conUnlock && save.GetCurLevelID(cval->id) >= idx;
    for (const engine::Handle<engine::Graphic>& image : img_color)
    {
        if (engine::Graphic* graphic = image.Get())
        {
            graphic->SetColor(isunlock ? engine::Colours::White : lock_light);
        }
    }
    if (LocalisedText* label = text_levelidx.Get())
    {
        label->SetColor(isunlock ? engine::Colours::White : lock_text);
    }
    if (engine::SceneObject* gold = obj_gold.Get())
    {
        gold->SetActive(false);
    }
    std::optional<PlayerLevelValue> record = save.GetLevelState(cval->id, idx);
    // An open level with no record, or one not yet passed, gets a reset record; a passed record is
    // left as it is.
    if (isunlock && (!record || record->ispass == 0))
    {
        record = save.ResetLevelState(cval->id, idx, levelId);
    }
    const bool passed = record && record->ispass != 0;
    // A passed record of a level the table no longer has shows no stars rather than reading a missing row.
    const int stars = levelval != nullptr && record ? CommonFunc::GetStarNum(passed, record->maxscore, levelval) : 0;
    if (StarItem* row = staritem.Get())
    {
        row->SetValue(stars, 0.0f);
    }
}

void LevelItem::OnClickedLevel()
{
    // Sends the constellation's lock, not the level's own isunlock, so the listener can tell a
    // locked constellation from a level not reached yet.
    eventChooseLevel.Raise(conIsUnlock, levelIdx);
}

void LevelPointItem::SetIsUnlock(bool unlock)
{
    IsUnlock = unlock;
    SetActiveIfChanged(obj_lock, !unlock);
    SetActiveIfChanged(obj_unlock, unlock);
}

void LevelPointItem::SetIsChoose(bool choose)
{
    SetActiveIfChanged(obj_choose, choose);
}

void LevelGroupItem::OnEnable()
{
    // Stars and locks stay current after a game.
    if (conVal != nullptr)
    {
        UpdateValue();
    }
}

void LevelGroupItem::SetValue(int idx)
{
    groupidx = idx;
    conVal = ConfigControl::instance().ConstellationConf().GetValueByIdx(idx);
    UpdateValue();
}

void LevelGroupItem::PlaceButton(LevelItem& item, int index, int count) const
{
    auto* rect = item.GetObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr || columns <= 0)
    {
        return;
    }
    // Rounds up, so a part-filled row counts. With 12 levels, 5 columns and cells of 92 by 120
    // there are (12 + 4) / 5 = 3 rows: index 0 lands at (-184, 120) and index 7, in row 1 and
    // column 2, at (0, 0). A short last row stays left-aligned.
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns;
    const int column = index % columns;
    rect->SetAnchoredPosition({(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * cellSize.x,
                               (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cellSize.y});
}

// Slot i of alllevelitem belongs to level position i. A null conVal gives an empty list, so no
// button is made and the last loop hides those left over.
void LevelGroupItem::UpdateValue()
{
    const std::vector<int> none;
    const std::vector<int>& ids = conVal != nullptr ? conVal->LevelIDs() : none;
    const bool unlock = conVal != nullptr && PlayerData::instance().ConstellationIsOpen(conVal->id);
    engine::SceneObject* parent = levelparent.Get();
    const engine::SceneObject* templ = obj_levelitem.Get();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        if (i >= alllevelitem.size() || alllevelitem[i].IsNull())
        {
            if (parent == nullptr || templ == nullptr)
            {
                break;
            }
            engine::SceneObject* clone = CommonFunc::CreateObject(&parent->GetTransform(), templ);
            LevelItem* item = clone != nullptr ? clone->GetComponent<LevelItem>() : nullptr;
            if (item == nullptr)
            {
                break;
            }
            // Since i rises one at a time, a missing slot is the next one at the end, so
            // emplace_back keeps slot and position equal. Otherwise the slot exists but its button
            // is gone, and it is refilled in place.
            if (i >= alllevelitem.size())
            {
                alllevelitem.emplace_back(item);
            }
            else
            {
                alllevelitem[i] = engine::Handle<LevelItem>(item);
            }
        }
        LevelItem* item = alllevelitem[i].Get();
        PlaceButton(*item, static_cast<int>(i), static_cast<int>(ids.size()));
        // Brings back a button that a shorter constellation had hidden.
        item->GetObject()->SetActive(true);
        item->SetValue(static_cast<int>(i), conVal, unlock);
    }
    // A page reused for a constellation with fewer (or no) levels keeps none of the old buttons.
    for (std::size_t i = ids.size(); i < alllevelitem.size(); ++i)
    {
        if (LevelItem* item = alllevelitem[i].Get())
        {
            item->GetObject()->SetActive(false);
        }
    }
}

void RegisterLevelItems()
{
    engine::TypeRegistry::Register<LevelItem>("LevelItem")
        .Field("text_levelidx", &LevelItem::text_levelidx)
        .Field("img_color", &LevelItem::img_color)
        .Field("lock_text", &LevelItem::lock_text)
        .Field("lock_light", &LevelItem::lock_light)
        .Field("obj_gold", &LevelItem::obj_gold)
        .Field("staritem", &LevelItem::staritem)
        .Method("OnClickedLevel", &LevelItem::OnClickedLevel);
    engine::TypeRegistry::Register<LevelPointItem>("LevelPointItem")
        .Field("obj_lock", &LevelPointItem::obj_lock)
        .Field("obj_choose", &LevelPointItem::obj_choose)
        .Field("obj_unlock", &LevelPointItem::obj_unlock);
    engine::TypeRegistry::Register<LevelGroupItem>("LevelGroupItem")
        .Field("obj_levelitem", &LevelGroupItem::obj_levelitem)
        .Field("levelparent", &LevelGroupItem::levelparent)
        .Field("pointItem", &LevelGroupItem::pointItem)
        .Field("columns", &LevelGroupItem::columns)
        .Field("cellSize", &LevelGroupItem::cellSize);
}
