#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// Fades and gates a whole interface subtree: alpha multiplies everything drawn below it,
// blocksRaycasts off lets pointers pass through it, interactable off makes its widgets inert.
class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }
};

} // namespace engine
