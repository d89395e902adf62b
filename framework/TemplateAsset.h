#pragma once

#include <string>

namespace engine
{
class SceneObject;
}

// A template resource found under the assets folder; instantiating builds its object tree.
class TemplateAsset
{
public:
    // The asset path of the template file, for example "Prefab/Alert.json".
    explicit TemplateAsset(std::string assetPath);

    const std::string& AssetPath() const { return assetPath_; }
    // The new tree's root, or null (with an error line) when the template does not build.
    engine::SceneObject* Instantiate(engine::SceneObject* parent = nullptr) const;

private:
    std::string assetPath_;
};
