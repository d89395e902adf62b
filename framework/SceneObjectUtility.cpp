#include "framework/SceneObjectUtility.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <string>

engine::SceneObject* SceneObjectUtility::FindOrNew(std::string_view name, bool dontDestroyOnLoad)
{
    // A name with a slash would be read as a path; service objects are plain names.
    if (name.find('/') == std::string_view::npos)
    {
        if (engine::SceneObject* found = engine::SceneObject::Find(name))
        {
            return found;
        }
    }
    return engine::Scene::Current().CreateObject(std::string(name));
}

engine::SceneObject* SceneObjectUtility::FindChild(engine::SceneObject* object, std::string_view childname)
{
    if (object == nullptr || childname.empty())
    {
        return nullptr;
    }
    return object->FindPath(childname);
}
