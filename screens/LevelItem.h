#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine
{
class Graphic;
}
class ConstellationValue;
class LocalisedText;
class NewLevelValue;
class StarItem;

// One level button of the level list: its 1-based number, lock tint and stars. A tap only announces
// itself; the list decides what happens.
class LevelItem : public engine::Component
{
public:
    engine::Handle<LocalisedText> text_levelidx;
    std::vector<engine::Handle<engine::Graphic>> img_color;
    engine::Colour lock_text{0.55f, 0.55f, 0.7f, 1.0f};
    engine::Colour lock_light{0.35f, 0.35f, 0.5f, 1.0f};
    engine::ObjectRef obj_gold;
    int levelIdx = -1;
    NewLevelValue* levelval = nullptr;
    const ConstellationValue* conVal = nullptr;
    bool conIsUnlock = false;
    bool isunlock = false;
    engine::Handle<StarItem> staritem;

    // Arguments: constellation unlocked, level position.
    static inline engine::Event<bool, int> eventChooseLevel;

    void SetValue(int idx, const ConstellationValue* cval, bool conUnlock);
    // Button.
    void OnClickedLevel();
};

// A page dot under the level list.
class LevelPointItem : public engine::Component
{
public:
    engine::ObjectRef obj_lock;
    engine::ObjectRef obj_choose;
    engine::ObjectRef obj_unlock;
    bool IsUnlock = false;

    void SetIsUnlock(bool unlock);
    void SetIsChoose(bool choose);
};

// One constellation page: a button per level of the constellation.
class LevelGroupItem : public engine::Component
{
public:
    int groupidx = 0;
    engine::ObjectRef obj_levelitem;
    std::vector<engine::Handle<LevelItem>> alllevelitem;
    engine::ObjectRef levelparent;
    const ConstellationValue* conVal = nullptr;
    engine::ObjectRef pointItem;
    // Layout of the buttons: a grid of this many columns, centred in the parent, row by row.
    int columns = 5;
    glm::vec2 cellSize{92.0f, 120.0f};

    int GroupIdx() const { return groupidx; }
    void OnEnable() override;
    void SetValue(int idx);
    void UpdateValue();

private:
    void PlaceButton(LevelItem& item, int index, int count) const;
};

void RegisterLevelItems();
