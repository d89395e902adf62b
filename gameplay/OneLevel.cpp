/*
 * Runs a small set of rings that sits inside an arc of a larger ring. While enabled it listens for
 * glass breaks and turns its rings when the stage veers, and after each update it puts its
 * rotation back so that it does not turn with its carrier. CreateCircle opens and fills the rings
 * from row data, ring k taking entry k - 1. The loops over allcircle start at 1 and pass over
 * empty handles.
 */
#include "gameplay/OneLevel.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/ArcItem.h"
#include "gameplay/CircleData.h"
#include "gameplay/CircleItem.h"
#include "gameplay/NewCircleControl.h"

#include <algorithm>

void OneLevel::OnEnable()
{
    breakGlass_ = ArcItem::eventBreakGlass.Connect([this](int circleidx, int count) {
        ArcItem_eventBreakGlass(circleidx, count);
    });
    KeepUpright();
}

void OneLevel::OnDisable()
{
    breakGlass_.Disconnect();
}

void OneLevel::LateUpdate()
{
    KeepUpright();
}

void OneLevel::KeepUpright()
{
    // Upright means not turning with the ring that carries the stage; the stage's own frame (the
    // route point's turn included) still holds, so the nested rings stay in the field's plane.
    glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    engine::SceneObject* arc = GetObject()->Parent();
    engine::SceneObject* ring = arc != nullptr ? arc->Parent() : nullptr;
    if (ring != nullptr && ring->Parent() != nullptr)
    {
        // Taking the rotation from the object above the carrying ring leaves that ring's own turn
        // out. With a shorter parent chain the identity rotation stays.
        upright = ring->Parent()->GetTransform().Rotation();
    }
    GetTransform().SetRotation(upright);
}

void OneLevel::ArcItem_eventBreakGlass(int, int)
{
    // The break's ring and count are not looked at: on a veering stage a break reported from
    // anywhere turns these rings.
    if (!NewCircleControl::HasInstance() || !NewCircleControl::instance().IsVeer())
    {
        return;
    }
    for (std::size_t k = 1; k < allcircle.size(); ++k)
    {
        if (CircleItem* ring = allcircle[k].Get())
        {
            ring->ChangeTurnTo();
        }
    }
}

void OneLevel::CreateCircle(const CircleData& curlevelData)
{
    const auto& rings = curlevelData.AllCircle();
    const int slots = static_cast<int>(allcircle.size()) - 1;
    // The smallest of the three limits wins: a row asking for 6 rings with 6 entries and a list of
    // 6 handles gives 5, as slot 0 is not used. An empty list gives -1, so the loop below does not
    // run and the warning shows 0.
    const int count = std::min({curlevelData.num, static_cast<int>(rings.size()), slots});
    if (count < curlevelData.num)
    {
        engine::Log::Warning(engine::Format("OneLevel: row {0} asks for {1} rings; {2} are built", curlevelData.id,
                                            curlevelData.num, std::max(count, 0)));
    }
    for (int k = count; k >= 1; --k)
    {
        CircleItem* ring = allcircle[static_cast<std::size_t>(k)].Get();
        if (ring == nullptr)
        {
            continue;
        }
        ring->DoOpen();
        ring->CreateNewLevel(k, rings[static_cast<std::size_t>(k - 1)]);
    }
}

void OneLevel::ResetData()
{
    for (std::size_t k = 1; k < allcircle.size(); ++k)
    {
        if (CircleItem* ring = allcircle[k].Get())
        {
            ring->ResetData();
        }
    }
}

std::vector<CircleItem*> OneLevel::GetCircleExisting() const
{
    std::vector<CircleItem*> result;
    for (std::size_t k = 1; k < allcircle.size(); ++k)
    {
        CircleItem* ring = allcircle[k].Get();
        // Rings that are being replaced or have no arc left are not reported as existing.
        if (ring != nullptr && !ring->IsReplace() && !ring->GetCurArcExisting().empty())
        {
            result.push_back(ring);
        }
    }
    return result;
}

glm::vec3 OneLevel::GetEulerAngles(int idx) const
{
    if (idx < 0 || idx >= static_cast<int>(allcircle.size()))
    {
        // An index out of range falls back to slot 0. The empty check has to follow, because slot
        // 0 does not exist in an empty list.
        idx = 0;
    }
    if (allcircle.empty())
    {
        return glm::vec3(0.0f);
    }
    CircleItem* ring = allcircle[static_cast<std::size_t>(idx)].Get();
    return ring != nullptr ? ring->GetTransform().EulerAngles() : glm::vec3(0.0f);
}

void OneLevel::RegisterType()
{
    engine::TypeRegistry::Register<OneLevel>("OneLevel")
        .Field("allcircle", &OneLevel::allcircle)
        .Field("effect_replace", &OneLevel::effect_replace)
        .Field("effect_replace_polygon", &OneLevel::effect_replace_polygon)
        .Method("ResetData", &OneLevel::ResetData);
}

void RegisterOneLevel()
{
    OneLevel::RegisterType();
}
