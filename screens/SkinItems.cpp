/*
 * Fills the skin shop's pages with cells and keeps each cell's lock, icon and selection marks in
 * step with the save. A SkinGroupItem takes a shop row, gathers the skins whose type equals the
 * row's id and lays them out in a centred grid, reusing cells from earlier fills. Each
 * SkinBulletItem caches its unlock state, and its marks depend on that cache, so the state must be
 * refreshed before the marks. A click travels outwards through eventChooseSkin with the cell's
 * index and skin data.
 */
#include "screens/SkinItems.h"

#include "data/BulletShopConfig.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "framework/ResourceManager.h"

void SkinBulletItem::SetValue(int idx, const BulletSkinValue& skin, int curchoose)
{
    curidx = idx;
    data = skin;
    if (engine::Image* icon = img_icon.Get())
    {
        std::shared_ptr<engine::Sprite> sprite = ResourceManager::instance().LoadSprite(skin.icon);
        // A reused cell still holds its former sprite; switching the image off keeps the wrong
        // icon from showing when this one fails to load.
        icon->SetEnabled(sprite != nullptr);
        if (sprite != nullptr)
        {
            icon->SetSprite(sprite);
            icon->SetNativeSize();
        }
    }
    // Must come before UpdateChoose, which reads the bulletState that is refreshed here.
    UpdateUnlock();
    UpdateChoose(curchoose == skin.id, false);
}

void SkinBulletItem::UpdateUnlock()
{
    bulletState = PlayerData::instance().SkinIsUnlock_Bullet(data.id);
    const bool owned = bulletState.isUnlock_Skin;
    SetActive(obj_unlock, owned);
    SetActive(obj_lock, !owned);
    if (engine::Image* icon = img_icon.Get())
    {
        // Multiplying by black turns the icon of a skin not yet owned into a silhouette.
        icon->SetColor(owned ? engine::Colour{1, 1, 1, 1} : engine::Colour{0, 0, 0, 1});
    }
    SetActive(obj_effect, owned && bulletState.isUnlock_Effect);
}

// For an owned skin, or with light set, obj_choose_unlock follows the state. For a locked skin
// obj_choose_lock works the other way round: it is shown while the cell is not chosen and hidden
// once it is.
void SkinBulletItem::UpdateChoose(bool state, bool light)
{
    if (light || bulletState.isUnlock_Skin)
    {
        SetActive(obj_choose_lock, false);
        SetActive(obj_choose_unlock, state);
        return;
    }
    SetActive(obj_choose_unlock, false);
    SetActive(obj_choose_lock, !state);
}

void SkinBulletItem::UpdateRandom(bool state)
{
    // Stays on for either state and regardless of ownership; a later UpdateChoose brings back the
    // normal marks.
    SetActive(obj_choose_lock, true);
    SetActive(obj_choose_unlock, state);
}

void SkinBulletItem::OnClicked()
{
    // Marks this cell alone; the neighbours keep their marks until something calls the group's
    // choose or reset methods.
    UpdateChoose(true, false);
    eventChooseSkin.Raise(curidx, data);
}

void SkinGroupItem::OnEnable()
{
    // Ownership or the equipped skin may have changed while the page was hidden, so it is filled
    // afresh; before the first SetValue there is no row to fill from.
    if (groupVal)
    {
        UpdateValue();
    }
}

void SkinGroupItem::SetValue(int idx)
{
    groupidx = idx;
    const BulletShopValue* row = ConfigControl::instance().BulletShopConf().GetValueByIdx(idx);
    // An index without a row clears the group, and UpdateValue then finds no skins and hides all
    // cells.
    groupVal = row != nullptr ? std::optional<BulletShopValue>(*row) : std::nullopt;
    UpdateValue();
}

void SkinGroupItem::UpdateValue()
{
    std::vector<const BulletSkinValue*> skins;
    if (groupVal)
    {
        for (const BulletSkinValue& skin : ConfigControl::instance().BulletSkinConf().GetAllValue())
        {
            if (skin.type == groupVal->id)
            {
                skins.push_back(&skin);
            }
        }
    }
    const int equipped = PlayerData::instance().GetSkinBullet();
    engine::SceneObject* parent = itemparent.Get();
    const engine::SceneObject* templ = obj_item.Get();
    // Rounds up: 7 skins in 3 columns give (7 + 2) / 3 = 3 rows. With no columns the division is
    // avoided and the cells keep their own positions.
    const int rows = columns > 0 ? (static_cast<int>(skins.size()) + columns - 1) / columns : 1;
    for (std::size_t i = 0; i < skins.size(); ++i)
    {
        // Covers both a list that is still too short and a cell destroyed in the meantime; the
        // latter is replaced in its old slot so that indices keep matching.
        if (i >= allitem.size() || allitem[i].IsNull())
        {
            engine::SceneObject* clone =
                parent != nullptr && templ != nullptr ? CommonFunc::CreateObject(&parent->GetTransform(), templ) : nullptr;
            SkinBulletItem* item = clone != nullptr ? clone->GetComponent<SkinBulletItem>() : nullptr;
            if (item == nullptr)
            {
                break;
            }
            if (i >= allitem.size())
            {
                allitem.emplace_back(item);
            }
            else
            {
                allitem[i] = engine::Handle<SkinBulletItem>(item);
            }
        }
        SkinBulletItem* item = allitem[i].Get();
        if (auto* rect = item->GetObject()->GetComponent<engine::RectTransform>(); rect != nullptr && columns > 0)
        {
            const int row = static_cast<int>(i) / columns;
            const int column = static_cast<int>(i) % columns;
            // Centres the grid on the parent's anchor. With 7 skins in 3 columns, index 5 falls in
            // row 1, column 2, one cell width right of the middle and at height 0. A part-filled
            // last row starts at the left, not in the middle.
            rect->SetAnchoredPosition({(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * cellSize.x,
                                       (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cellSize.y});
        }
        item->GetObject()->SetActive(true);
        item->SetValue(static_cast<int>(i), *skins[i], equipped);
    }
    // A page reused for a row with fewer (or no) skins keeps none of the old cells, so its lottery
    // can never sell another page's skins.
    for (std::size_t i = skins.size(); i < allitem.size(); ++i)
    {
        if (SkinBulletItem* item = allitem[i].Get())
        {
            item->GetObject()->SetActive(false);
        }
    }
}

std::vector<SkinBulletItem*> SkinGroupItem::Shown()
{
    std::vector<SkinBulletItem*> out;
    for (const auto& handle : allitem)
    {
        // Surplus cells are kept but inactive, so the cell's own active flag tells which ones
        // belong to the current row. The other group methods go through this list and so pass over
        // leftovers.
        if (SkinBulletItem* item = handle.Get(); item != nullptr && item->GetObject()->ActiveSelf())
        {
            out.push_back(item);
        }
    }
    return out;
}

void SkinGroupItem::UpdateChoose(bool state, int idx)
{
    const int equipped = PlayerData::instance().GetSkinBullet();
    for (SkinBulletItem* item : Shown())
    {
        // With state true two cells can be marked at once, the one at idx and the equipped one;
        // with state false every mark is cleared.
        item->UpdateChoose(state && (item->curidx == idx || item->data.id == equipped), false);
    }
}

void SkinGroupItem::UpdateChoose(bool state)
{
    const int equipped = PlayerData::instance().GetSkinBullet();
    for (SkinBulletItem* item : Shown())
    {
        item->UpdateChoose(state && item->data.id == equipped, false);
    }
}

void SkinGroupItem::ResetChoose()
{
    for (SkinBulletItem* item : Shown())
    {
        item->UpdateChoose(false, false);
    }
}

// Returns the cells whose skin is still locked, despite the name. It asks the save and not the
// cell's cached bulletState, so a skin won a moment ago is already left out.
std::vector<SkinBulletItem*> SkinGroupItem::GetUnlockSkin()
{
    std::vector<SkinBulletItem*> out;
    for (SkinBulletItem* item : Shown())
    {
        if (!PlayerData::instance().SkinIsUnlock_Bullet(item->data.id).isUnlock_Skin)
        {
            out.push_back(item);
        }
    }
    return out;
}

void SkinGroupItem::UpdateBulletState(int idx)
{
    for (SkinBulletItem* item : Shown())
    {
        if (item->curidx == idx)
        {
            // Refreshes lock, tint and effect but not the selection marks; after an unlock these
            // need an UpdateChoose call as well.
            item->UpdateUnlock();
        }
    }
}

void SkinGroupItem::UpdateAllBulletState()
{
    for (SkinBulletItem* item : Shown())
    {
        item->UpdateUnlock();
    }
}

// Searches by skin id, whereas curidx is the position within the page; null means the skin is not
// on this page.
SkinBulletItem* SkinGroupItem::CellOf(int skinid)
{
    for (SkinBulletItem* item : Shown())
    {
        if (item->data.id == skinid)
        {
            return item;
        }
    }
    return nullptr;
}

void RegisterSkinItems()
{
    engine::TypeRegistry::Register<SkinBulletItem>("SkinBulletItem")
        .Field("obj_unlock", &SkinBulletItem::obj_unlock)
        .Field("obj_lock", &SkinBulletItem::obj_lock)
        .Field("obj_effect", &SkinBulletItem::obj_effect)
        .Field("obj_choose_lock", &SkinBulletItem::obj_choose_lock)
        .Field("obj_choose_unlock", &SkinBulletItem::obj_choose_unlock)
        .Field("img_icon", &SkinBulletItem::img_icon)
        .Field("obj_newtips", &SkinBulletItem::obj_newtips)
        .Method("OnClicked", &SkinBulletItem::OnClicked);
    engine::TypeRegistry::Register<SkinGroupItem>("SkinGroupItem")
        .Field("obj_item", &SkinGroupItem::obj_item)
        .Field("itemparent", &SkinGroupItem::itemparent)
        .Field("columns", &SkinGroupItem::columns)
        .Field("cellSize", &SkinGroupItem::cellSize);
}
