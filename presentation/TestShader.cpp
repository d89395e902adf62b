/*
 * Passes grid switches from buttons on to the shared colour control and keeps no state of its own.
 */
#include "presentation/TestShader.h"

#include "engine/core/TypeRegistry.h"
#include "presentation/C3ColorControl.h"

void TestShader::SetGrid(bool state)
{
    C3ColorControl::instance().SetGridState(state);
}

void TestShader::SetGridG(bool state)
{
    C3ColorControl::instance().SetGridGState(state);
}

void RegisterTestShader()
{
    using C = TestShader;
    // The public name SetGrid leads to SetGridByName, which takes an int; any value but 0 switches
    // on.
    engine::TypeRegistry::Register<TestShader>("TestShader")
        .Method("SetGrid", &C::SetGridByName)
        .Method("SetGridG", &C::SetGridGByName)
        .Method("SetShaderOld", &C::SetShaderOld)
        .Method("SetShaderNew", &C::SetShaderNew);
}
