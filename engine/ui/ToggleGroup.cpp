/*
 * Keeps at most one toggle on by switching the others off when one reports that it went on.
 * Toggles join and leave as they are enabled and disabled, so disabled ones are not considered.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine
{

void ToggleGroup::Register(Toggle& toggle)
{
    std::erase_if(toggles_, [](const Handle<Toggle>& t) { return t.IsNull(); });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Handle<Toggle>& t) { return t.Get() == &toggle; }))
    {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return t.IsNull() || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle)
{
    // Iterates over a copy: SetIsOn runs event handlers, which may enable or disable toggles and
    // so change toggles_ during the loop.
    const std::vector<Handle<Toggle>> toggles = toggles_;
    for (const Handle<Toggle>& other : toggles)
    {
        if (Toggle* t = other.Get(); t != nullptr && t != &toggle && t->IsOn())
        {
            // Switching off does not call back into the group, so this cannot recurse.
            t->SetIsOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const
{
    // If several are on, the one registered first is returned.
    for (const Handle<Toggle>& toggle : toggles_)
    {
        if (Toggle* t = toggle.Get(); t != nullptr && t->IsOn())
        {
            return t;
        }
    }
    return nullptr;
}

} // namespace engine
