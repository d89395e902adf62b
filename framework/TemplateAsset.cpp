/*
 * Stores the asset path and gives it to the engine at each instantiation; construction loads
 * nothing.
 */
#include "framework/TemplateAsset.h"

#include "engine/scene/Templates.h"

TemplateAsset::TemplateAsset(std::string assetPath) : assetPath_(std::move(assetPath)) {}

engine::SceneObject* TemplateAsset::Instantiate(engine::SceneObject* parent) const
{
    return engine::Templates::InstantiateAsset(assetPath_, parent);
}
