/*
 * Compares the aspect of the interface root with the reference aspect and applies the resulting
 * factor to the chosen axes, either on the rectangle's size or on the local scale.
 */
#include "presentation/C3ChooseBG.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/InterfaceRoot.h"

#include <algorithm>

float C3ChooseBG::Ratio(float width, float height) const
{
    // A size without area gives the neutral factor and avoids a division by zero.
    if (width <= 0.0f || height <= 0.0f)
    {
        return 1.0f;
    }
    // A 900 x 1200 root has an aspect of 0.75, which gives about 1.33, or 0.75 once inverted.
    float r = (width / height) / kReferenceAspect;
    if (!expand)
    {
        r = 1.0f / r;
    }
    // Max_One caps the factor at 1 and Min_One keeps it from going below 1; with both set it is
    // exactly 1.
    if (Max_One)
    {
        r = std::min(r, 1.0f);
    }
    if (Min_One)
    {
        r = std::max(r, 1.0f);
    }
    return r;
}

void C3ChooseBG::UpdateSize()
{
    const glm::vec2 root = InterfaceRoot::Size();
    if (root.x <= 0.0f || root.y <= 0.0f)
    {
        engine::Log::Info("C3ChooseBG: no interface root yet; size left as it is");
        return;
    }
    const float r = Ratio(root.x, root.y);
    if (is2D)
    {
        if (engine::RectTransform* rect = GetComponent<engine::RectTransform>())
        {
            // The 2D path multiplies the size it finds, while the 3D path below writes an absolute
            // scale.
            glm::vec2 size = rect->SizeDelta();
            size.x *= to_x ? r : 1.0f;
            size.y *= to_y ? r : 1.0f;
            rect->SetSizeDelta(size);
        }
        return;
    }
    transform().SetLocalScale({to_x ? r : 1.0f, to_y ? r : 1.0f, to_z ? r : 1.0f});
}

void RegisterC3ChooseBG()
{
    using C = C3ChooseBG;
    engine::TypeRegistry::Register<C3ChooseBG>("C3ChooseBG")
        .Field("is2D", &C::is2D)
        .Field("to_x", &C::to_x)
        .Field("to_y", &C::to_y)
        .Field("to_z", &C::to_z)
        .Field("Max_One", &C::Max_One)
        .Field("Min_One", &C::Min_One)
        .Field("expand", &C::expand)
        .Method("UpdateSize", &C::UpdateSize);
}
