/*
 * Shows and steps the ball speed held by C3PlayerControl, keeping no copy of its own and rewriting
 * the label at start and after each step.
 */
#include "gameplay/SetBallSpeed.h"

#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "gameplay/C3PlayerControl.h"

void SetBallSpeed::OnStart()
{
    UpdateSpeed();
}

void SetBallSpeed::UpdateSpeed()
{
    // A missing label object or text component skips only the display; the speed change has
    // already been made.
    if (engine::SceneObject* obj = text_speed.Get())
    {
        if (auto* text = obj->GetComponent<engine::Text>())
        {
            text->SetText(engine::Format("{0}", C3PlayerControl::instance().GetNomalBllSpeed()));
        }
    }
}

void SetBallSpeed::Add()
{
    C3PlayerControl& launcher = C3PlayerControl::instance();
    launcher.SetNomalBallSpeed(launcher.GetNomalBllSpeed() + 1.0f);
    // The label reads the speed back from the launcher, so it shows the kept value.
    UpdateSpeed();
}

void SetBallSpeed::Subtract()
{
    C3PlayerControl& launcher = C3PlayerControl::instance();
    launcher.SetNomalBallSpeed(launcher.GetNomalBllSpeed() - 1.0f);
    UpdateSpeed();
}

void RegisterSetBallSpeed()
{
    engine::TypeRegistry::Register<SetBallSpeed>("SetBallSpeed")
        .Field("text_speed", &SetBallSpeed::text_speed)
        .Method("UpdateSpeed", &SetBallSpeed::UpdateSpeed)
        .Method("Add", &SetBallSpeed::Add)
        .Method("Subtract", &SetBallSpeed::Subtract);
}
