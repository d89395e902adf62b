#include "gameplay/GuideRequest.h"

#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"
#include "gameplay/FieldLookup.h"

namespace
{
// Looks the queue up at most once a frame: a stage opening dozens of arcs in a scene without a queue
// would otherwise search the scene once per arc.
engine::Component* FindQueue()
{
    static engine::Handle<engine::Component> queue;
    static std::uint64_t lastSearch = ~0ull;
    if (engine::Component* found = queue.Get())
    {
        return found;
    }
    if (lastSearch == engine::Clock::FrameCount())
    {
        return nullptr;
    }
    lastSearch = engine::Clock::FrameCount();
    queue = FieldLookup::Find("GuideManager");
    return queue.Get();
}
} // namespace

void GuideRequest::Show(int guideId)
{
    if (engine::Component* queue = FindQueue())
    {
        engine::TypeRegistry::Call(*queue, "ShowGuide", engine::MethodArg(guideId));
    }
}
