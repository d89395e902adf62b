#pragma once

#include "data/BulletSkinConfig.h"
#include "data/BulletShopConfig.h"
#include "data/BulletState.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace engine
{
class Image;
}
struct BulletShopValue;

// One skin of the shop: its icon with owned or locked frames, the effect-owned mark and the two
// selection marks. A tap announces the cell; the shop decides.
class SkinBulletItem : public engine::Component
{
public:
    engine::ObjectRef obj_unlock;
    engine::ObjectRef obj_lock;
    engine::ObjectRef obj_effect;
    engine::ObjectRef obj_choose_lock;
    engine::ObjectRef obj_choose_unlock;
    engine::Handle<engine::Image> img_icon;
    engine::ObjectRef obj_newtips;
    BulletSkinValue data;
    int curidx = 0;
    BulletState bulletState;

    // Arguments: cell index, skin.
    static inline engine::Event<int, const BulletSkinValue&> eventChooseSkin;

    const BulletSkinValue& SkinData() const { return data; }
    const BulletState& curBulletState() const { return bulletState; }

    void SetValue(int idx, const BulletSkinValue& skin, int curchoose);
    void UpdateUnlock();
    void UpdateChoose(bool state, bool light);
    void UpdateRandom(bool state);
    // Button.
    void OnClicked();
};

// One page of the shop: the cells of the skins of one shop row.
class SkinGroupItem : public engine::Component
{
public:
    int groupidx = 0;
    engine::ObjectRef obj_item;
    std::vector<engine::Handle<SkinBulletItem>> allitem;
    engine::ObjectRef itemparent;
    std::optional<BulletShopValue> groupVal;
    // Layout of the cells: a grid of this many columns, centred in the parent, row by row.
    int columns = 3;
    glm::vec2 cellSize{128.0f, 128.0f};

    int GroupIdx() const { return groupidx; }
    void OnEnable() override;
    void SetValue(int idx);
    void UpdateValue();
    void UpdateChoose(bool state, int idx);
    void UpdateChoose(bool state);
    void ResetChoose();
    // The shown cells whose skin is still locked, in cell order.
    std::vector<SkinBulletItem*> GetUnlockSkin();
    void UpdateBulletState(int idx);
    void UpdateAllBulletState();
    // The shown cell of a skin (null when the page does not show it).
    SkinBulletItem* CellOf(int skinid);

private:
    std::vector<SkinBulletItem*> Shown();
};

void RegisterSkinItems();
