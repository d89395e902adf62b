/*
 * Tweens an object in a straight line to a target, runs a callback and destroys the object. The
 * end point is worked out once, in the parent's local space, so the flight follows a moving parent
 * but not a target moving within it.
 */
#include "gameplay/MoveToTranform.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

#include <glm/geometric.hpp>

void MoveToTranform::SetValue(engine::SceneObject* trans, std::function<void()> callback)
{
    trans_target = trans;
    startpos = GetTransform().Position();
    // Despite its name this holds the distance at the start; movetime alone sets the pace.
    speed = trans != nullptr ? glm::distance(startpos, trans->GetTransform().Position()) : 0.0f;
    curtime = 0.0f;
    CallBack = std::move(callback);

    // Without a target the path ends where it begins, so the callback still comes after movetime.
    glm::vec3 end = GetTransform().LocalPosition();
    if (trans != nullptr)
    {
        // The target's place in the flyer's parent space, so a turned holder between them cannot skew it.
        engine::Transform* parent = GetTransform().Parent();
        glm::vec3 world = trans->GetTransform().Position();
        end = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    }
    std::vector<glm::vec3> path{GetTransform().LocalPosition(), end};
    engine::Handle<MoveToTranform> self(this);
    engine::Tween::Path(gameObject(), path, movetime, engine::PathType::CatmullRom, true, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            MoveToTranform* mover = self.Get();
            if (mover == nullptr)
            {
                return;
            }
            // Moved out first, so a callback that starts a new flight or destroys this mover does
            // not disturb the function being run.
            std::function<void()> done = std::move(mover->CallBack);
            mover->CallBack = nullptr;
            if (done)
            {
                done();
            }
            // Asked again because the callback may have destroyed the mover.
            if (MoveToTranform* still = self.Get())
            {
                still->gameObject()->GetScene().Destroy(still->gameObject());
            }
        });
}

void MoveToTranform::SetValue(engine::SceneObject* trans, float time, std::function<void()> callback)
{
    // Has to be set first, as the other overload reads movetime when it starts the tween.
    movetime = time;
    SetValue(trans, std::move(callback));
}

void RegisterMoveToTranform()
{
    engine::TypeRegistry::Register<MoveToTranform>("MoveToTranform")
        .Field("movetime", &MoveToTranform::movetime)
        .Field("trans_target", &MoveToTranform::trans_target);
}
