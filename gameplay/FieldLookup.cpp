#include "gameplay/FieldLookup.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <typeindex>
#include <typeinfo>

namespace
{
// Depth first, as GetComponentsInChildren orders them, without gathering the whole scene: the field
// asks once per arc it builds, and the scene holds every panel.
engine::Component* FindIn(const engine::SceneObject& object, const engine::TypeInfo* wanted, std::string_view typeName)
{
    if (object.IsDestroyed())
    {
        return nullptr;
    }
    for (int i = 0; i < object.ComponentCount(); ++i)
    {
        engine::Component* component = object.GetComponentAt(i);
        if (component == nullptr || component->IsDestroyed())
        {
            continue;
        }
        // A registered name belongs to exactly one class: comparing the class is what TypeName()
        // would tell, without building the name of every component.
        if (wanted != nullptr ? std::type_index(typeid(*component)) == wanted->type : component->TypeName() == typeName)
        {
            return component;
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i)
    {
        if (engine::Component* found = FindIn(*object.GetChild(i), wanted, typeName))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

engine::Component* FieldLookup::Find(std::string_view typeName)
{
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(typeName);
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr)
        {
            continue;
        }
        if (engine::Component* found = FindIn(*root, wanted, typeName))
        {
            return found;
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
