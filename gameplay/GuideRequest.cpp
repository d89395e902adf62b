#include "gameplay/GuideRequest.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace
{
engine::Handle<engine::Component>& Queue()
{
    static engine::Handle<engine::Component> queue;
    return queue;
}

// Looks the queue up at most once a frame, so arcs opening in a stage without one cost nothing.
engine::Component* FindQueue()
{
    static std::uint64_t lastSearch = ~0ull;
    if (engine::Component* found = Queue().Get())
    {
        return found;
    }
    if (lastSearch == engine::Clock::FrameCount())
    {
        return nullptr;
    }
    lastSearch = engine::Clock::FrameCount();
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr)
        {
            continue;
        }
        for (engine::Component* component : root->GetComponentsInChildren<engine::Component>(true))
        {
            if (component->TypeName() == "GuideManager")
            {
                Queue() = component;
                return component;
            }
        }
    }
    return nullptr;
}
} // namespace

void GuideRequest::Show(int guideId)
{
    if (engine::Component* queue = FindQueue())
    {
        engine::TypeRegistry::Call(*queue, "ShowGuide", engine::MethodArg(guideId));
    }
}
