#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/PropBreakType.h"

#include <vector>

namespace engine
{
class Collider;
class Rigidbody;
} // namespace engine

struct BulletSkinValue;

// One ball: the kind of shot it is, whether its one contact is taken, its skin model and bounce
// visuals, and the routing of its contacts (arcs resolve their own hits, anything else retires it).
class BulletEffect;

class C3Ball : public engine::Component
{
public:
    PropBreakType balltype = PropBreakType::None;
    engine::ObjectRef obj_ball;
    engine::ObjectRef trans_skinparent;
    // The plain ball, shown while no skin model is worn.
    engine::ObjectRef obj_defaultModel;
    engine::Handle<engine::Collider> ballCollider;
    std::vector<engine::ObjectRef> obj_boom_false;
    std::vector<engine::ObjectRef> obj_boom_true;

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Rigidbody* BallRigidBody();
    engine::Collider* BallCollider();

    void SetColor(const BulletSkinValue& skinval);
    // The skin model's effect switch (nothing while the ball wears no skin model).
    void SetEffectState(bool isshow, bool state, int count);
    BulletEffect* Effect() const;
    void PlayBoom(bool isboom);
    // Takes the ball's one contact: flag set, collider off.
    void SetCollision();
    bool IsCollision() const { return iscollision; }
    void ResetCollision();
    void IsTrigger(bool state);
    void ResetBallV() {}

private:
    bool iscollision = false;
    engine::Handle<engine::Rigidbody> _ballrigidbody;
};

void RegisterC3Ball();
