#pragma once

#include "engine/scene/Component.h"

// Developer buttons that switch the scene's grids on and off.
class TestShader : public engine::Component
{
public:
    void SetGrid(bool state);
    void SetGridG(bool state);
    void SetShaderOld() {}
    void SetShaderNew() {}
    // Buttons pass their flag as 0 or 1.
    void SetGridByName(int state) { SetGrid(state != 0); }
    void SetGridGByName(int state) { SetGridG(state != 0); }
};

void RegisterTestShader();
