#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>

// Scene-object lookups the singleton bases need.
class SceneObjectUtility
{
public:
    // The active scene object with that name, or a new empty root object of that name. The game
    // has one scene that is never reloaded, so every object already lives as long as the game; the
    // flag is kept for callers that state the intent.
    static engine::SceneObject* FindOrNew(std::string_view name, bool dontDestroyOnLoad);
    // The child found by name, or by a path "a/b/c", under the object; null when absent.
    static engine::SceneObject* FindChild(engine::SceneObject* object, std::string_view childname);
    // The T on the object, or a new one added to it; null without an object.
    template <typename T> static T* GetComponentOrAdd(engine::SceneObject* self)
    {
        if (self == nullptr)
        {
            return nullptr;
        }
        if (T* found = self->GetComponent<T>())
        {
            return found;
        }
        return self->AddComponent<T>();
    }
};
