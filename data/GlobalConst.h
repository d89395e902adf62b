#pragma once

// Resource folders the loaders put in front of a resource name.
struct GlobalConst
{
    static constexpr const char* PATH_UI = "Prefab";
    static constexpr const char* PATH_IMAGE = "Image/";
    static constexpr const char* PATH_CONFIG = "Config/";
    static constexpr const char* PATH_EFFECT = "effect/";
    static constexpr const char* PATH_SOUND = "Sound/";
};
