/*
 * Routes a ball's contacts and keeps its collider, body and skin model in step with its trips
 * through the launcher's pool. A contact goes to the arc above the struck object, or else to
 * C3PlayerControl::CloseBall, which decides how the ball is retired; other balls and prop cubes
 * are passed over. Deactivating the ball makes its body kinematic and activating it turns the
 * collider back on, so C3PlayerControl::FireBall has to release the body before a launch.
 */
#include "gameplay/C3Ball.h"

#include "data/BulletSkinConfig.h"
#include "data/PlayerData.h"
#include "data/ConfigControl.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "framework/CommonFunc.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/BulletEffect.h"
#include "engine/core/Log.h"

#include <set>

#include <string>

namespace
{
bool NameHas(const engine::SceneObject* obj, const char* part)
{
    return obj != nullptr && obj->Name().find(part) != std::string::npos;
}

// Searches by registered type name from the struck object up through its parents, so touching a
// child of the cube counts as touching the cube.
bool IsPropCube(const engine::SceneObject* obj)
{
    for (const engine::SceneObject* o = obj; o != nullptr; o = o->Parent())
    {
        if (o->GetComponent("GamePropCubeItem") != nullptr)
        {
            return true;
        }
    }
    return false;
}
} // namespace

void C3Ball::OnEnable()
{
    // Undoes SetCollision from the last flight: ReturnToReady deactivates the ball, so its next
    // activation gives it a live collider again.
    ResetCollision();
}

void C3Ball::OnDisable()
{
    if (engine::Rigidbody* body = BallRigidBody())
    {
        body->SetKinematic(true);
    }
}

engine::Rigidbody* C3Ball::BallRigidBody()
{
    // Looked up again whenever the handle is empty; callers must accept null when the object has
    // no body.
    if (_ballrigidbody.IsNull())
    {
        _ballrigidbody = GetComponent<engine::Rigidbody>();
    }
    return _ballrigidbody.Get();
}

engine::Collider* C3Ball::BallCollider()
{
    if (ballCollider.IsNull())
    {
        ballCollider = GetComponent<engine::Collider>();
    }
    return ballCollider.Get();
}

void C3Ball::OnCollisionEnter(const engine::Collision& collision)
{
    engine::SceneObject* other = collision.other;
    // Comes first because a contact between two balls would otherwise fall through to CloseBall
    // and retire one of them.
    if (other == nullptr || NameHas(other, "ball"))
    {
        return;
    }
    if (ArcItem* arc = other->GetComponentInParent<ArcItem>())
    {
        arc->CollisionEnter(gameObject());
        return;
    }
    if (IsPropCube(other))
    {
        // The ball stays in play after touching a prop cube; falling through would retire it.
        return;
    }
    C3PlayerControl::instance().CloseBall(this, other);
}

void C3Ball::SetCollision()
{
    iscollision = true;
    if (engine::Collider* collider = BallCollider())
    {
        collider->SetEnabled(false);
    }
}

void C3Ball::ResetCollision()
{
    iscollision = false;
    if (engine::Collider* collider = BallCollider())
    {
        collider->SetEnabled(true);
    }
}

void C3Ball::IsTrigger(bool state)
{
    if (engine::Collider* collider = BallCollider())
    {
        collider->SetTrigger(state);
    }
}

void C3Ball::SetColor(const BulletSkinValue& skinval)
{
    // The model's object name is compared with the skin's res, so asking for the skin already worn
    // keeps the model and only a change destroys it.
    if (engine::SceneObject* model = obj_ball.Get(); model != nullptr && model->Name() != skinval.res)
    {
        model->GetScene().Destroy(model);
        obj_ball.Reset();
    }
    if (obj_ball.IsNull() && !skinval.res.empty())
    {
        const std::string name = engine::Format("effect/{0}_distance", skinval.res);
        engine::SceneObject* parent = trans_skinparent ? trans_skinparent.Get() : gameObject();
        engine::SceneObject* model = engine::Templates::Exists(name) ? engine::Templates::Instantiate(name, parent) : nullptr;
        if (model != nullptr)
        {
            // This name is what the next SetColor call compares; without it the same model would
            // be destroyed and rebuilt each time. A res of "fire" loads effect/fire_distance, but
            // the model is named just "fire".
            model->SetName(skinval.res);
            CommonFunc::SetLayer(&model->GetTransform(), FieldLayers::Ball);
            obj_ball = model->Ref();
            SetEffectState(true, true, BulletEffect::ComboCount);
        }
        else
        {
            // One line per missing model, not one per ball of the pool.
            static std::set<std::string> reported;
            if (reported.insert(skinval.res).second)
            {
                engine::Log::Error(engine::Format("Ball skin {0}: no model {1}; the plain ball is shown", skinval.id, name));
            }
        }
    }
    // Never an invisible ball: the plain one stands in while no skin model is worn.
    if (engine::SceneObject* plain = obj_defaultModel.Get())
    {
        plain->SetActive(obj_ball.IsNull());
    }
}

BulletEffect* C3Ball::Effect() const
{
    engine::SceneObject* model = obj_ball.Get();
    return model != nullptr ? model->GetComponent<BulletEffect>() : nullptr;
}

void C3Ball::SetEffectState(bool isshow, bool state, int count)
{
    if (BulletEffect* effect = Effect())
    {
        effect->SetEffectState(isshow, state, count);
    }
}

// False is the resting state, which FireBall and ResetAllBallState ask for to undo an earlier
// burst. True swaps the two lists of parts and also spawns the skin's burst effect.
void C3Ball::PlayBoom(bool isboom)
{
    for (const engine::ObjectRef& ref : obj_boom_false)
    {
        if (engine::SceneObject* obj = ref.Get())
        {
            obj->SetActive(!isboom);
        }
    }
    for (const engine::ObjectRef& ref : obj_boom_true)
    {
        if (engine::SceneObject* obj = ref.Get())
        {
            obj->SetActive(isboom);
        }
    }
    if (!isboom)
    {
        return;
    }
    // The burst follows the skin chosen in PlayerData, not the model this ball happens to wear.
    const BulletSkinValue* skin = ConfigControl::instance().BulletSkinConf().GetValueById(PlayerData::instance().GetSkinBullet());
    if (skin == nullptr || skin->resboom.empty())
    {
        return;
    }
    const std::string name = engine::Format("effect/{0}", skin->resboom);
    if (!engine::Templates::Exists(name))
    {
        return;
    }
    // The effect goes beside the ring control and not under the ball, which is deactivated when it
    // returns to the pool.
    engine::SceneObject* parent = NewCircleControl::HasInstance() ? NewCircleControl::instance().gameObject()->Parent() : nullptr;
    if (engine::SceneObject* boom = engine::Templates::Instantiate(name, nullptr))
    {
        boom->GetTransform().SetPosition(GetTransform().Position());
        boom->SetParent(parent, true);
    }
}

void RegisterC3Ball()
{
    engine::TypeRegistry::Register<C3Ball>("C3Ball")
        .Field("obj_ball", &C3Ball::obj_ball)
        .Field("trans_skinparent", &C3Ball::trans_skinparent)
        .Field("obj_defaultModel", &C3Ball::obj_defaultModel)
        .Field("ballCollider", &C3Ball::ballCollider)
        .Field("obj_boom_false", &C3Ball::obj_boom_false)
        .Field("obj_boom_true", &C3Ball::obj_boom_true);
}
