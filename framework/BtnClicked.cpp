/*
 * Plays a configurable effect when the button on the same object is clicked. OnStart hooks the
 * button's click to OnClicked, which turns sound_click into a sound path and plays it as a
 * one-shot; registration lets templates set the name.
 */
#include "framework/BtnClicked.h"

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"

void BtnClicked::OnStart()
{
    engine::Button* button = GetComponent<engine::Button>();
    // On an object without a button nothing is hooked up, and no error is logged.
    if (button == nullptr)
    {
        return;
    }
    // The button may outlive this component: the listener then does nothing.
    engine::Handle<BtnClicked> self(this);
    button->onClick.AddListener([self] {
        if (BtnClicked* clicked = self.Get())
        {
            clicked->OnClicked();
        }
    });
}

void BtnClicked::OnClicked()
{
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_click), SoundLayer::SoundOnce, false);
}

void RegisterBtnClicked()
{
    engine::TypeRegistry::Register<BtnClicked>("BtnClicked")
        .Field("sound_click", &BtnClicked::sound_click)
        .Method("OnClicked", &BtnClicked::OnClicked);
}
