#include "gameplay/FieldLookup.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

engine::Component* FieldLookup::Find(std::string_view typeName)
{
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr || root->IsDestroyed())
        {
            continue;
        }
        for (engine::Component* component : root->GetComponentsInChildren<engine::Component>(true))
        {
            if (component->TypeName() == typeName)
            {
                return component;
            }
        }
    }
    return nullptr;
}

bool FieldLookup::IsOpen(std::string_view typeName)
{
    engine::Component* component = Find(typeName);
    return component != nullptr && component->IsActiveAndEnabled();
}

bool FieldLookup::Call(std::string_view typeName, std::string_view method, const engine::MethodArg& arg)
{
    engine::Component* component = Find(typeName);
    return component != nullptr && engine::TypeRegistry::Call(*component, method, arg);
}
