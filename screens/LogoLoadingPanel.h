#pragma once

#include "framework/BasePanel.h"

// The first screen: the logo with its animation. The animation's closing event calls LoadMain,
// which starts the music and opens the home screen, the gold counter and, when due, the daily
// sign-in; the animation then fades the logo out and closes it.
class LogoLoadingPanel : public BasePanel
{
public:
    // Turns on its own sorting, so it draws above the panels LoadMain opens.
    void OnStart() override;
    // Reached only from the logo animation's event.
    void LoadMain();
};

void RegisterLogoLoadingPanel();
