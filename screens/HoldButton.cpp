/*
 * Turns pointer events into one onDown at a press and one onUp at its end, with held_ remembering
 * whether a press is open. Release and disabling can both end a press; whichever comes first
 * clears held_, so the other raises nothing.
 */
#include "screens/HoldButton.h"

#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

void HoldButton::OnPointerDown(engine::PointerEventData& /*data*/)
{
    held_ = true;
    onDown.Invoke();
}

void HoldButton::OnPointerUp(engine::PointerEventData& /*data*/)
{
    if (!held_)
    {
        return;
    }
    // Cleared before the handlers run, so a handler that disables this button does not raise onUp
    // again through OnDisable.
    held_ = false;
    onUp.Invoke();
}

void HoldButton::OnDisable()
{
    if (held_)
    {
        held_ = false;
        onUp.Invoke();
    }
}

namespace
{
// Capturing the member pointer lets one reader and writer pair serve both events.
void EventField(engine::TypeBuilder<HoldButton>& builder, const std::string& name, engine::UIEvent<> HoldButton::*member)
{
    builder.Field(
        name, engine::FieldKind::List,
        [member](HoldButton& target, const nlohmann::json& value, const engine::ReferenceContext& context) {
            return engine::detail::ReadPersistentCalls(value, (target.*member).PersistentCalls(), context);
        },
        [member](const HoldButton& target, const engine::ReferenceContext& context) {
            return engine::detail::WritePersistentCalls((target.*member).PersistentCalls(), context);
        });
}
} // namespace

void RegisterHoldButton()
{
    auto builder = engine::TypeRegistry::Register<HoldButton>("HoldButton");
    EventField(builder, "onDown", &HoldButton::onDown);
    EventField(builder, "onUp", &HoldButton::onUp);
}
