/*
 * Scales the component's object between size_open and size_close. Open and Close both clear the
 * object's earlier tweens first, so a late one cannot pull the scale back to the other size.
 */
#include "screens/GameSuccessful.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

void GameSuccessful::Open(float time)
{
    engine::SceneObject* object = GetObject();
    engine::Tweens::KillTarget(object);
    // Collapsed at once, as the growing tween waits kOpenDelay before it starts.
    object->GetTransform().SetLocalScale(size_close);
    engine::Tween::ScaleLocal(object, size_open, time).SetDelay(kOpenDelay);
}

void GameSuccessful::Close(float time)
{
    engine::SceneObject* object = GetObject();
    engine::Tweens::KillTarget(object);
    engine::Tween::ScaleLocal(object, size_close, time);
}

void RegisterGameSuccessful()
{
    engine::TypeRegistry::Register<GameSuccessful>("GameSuccessful")
        .Field("size_open", &GameSuccessful::size_open)
        .Field("size_close", &GameSuccessful::size_close)
        .Method("Open", &GameSuccessful::Open)
        .Method("Close", &GameSuccessful::Close);
}
