#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine
{

class SceneObject;

// Templates are JSON trees of objects under assets/Prefab/<Name>.json (the scene: assets/Scene/main.json):
//
//   { "name": "Ring", "active": true, "layer": 0, "position": [0, 0, 0], "rotation": [0, 0, 90],
//     "scale": [1, 1, 1],
//     "components": [ { "type": "ArcItem", "fields": { "speed": 2.0, "target": "Arcs/Arc1",
//                                                     "owner": "Arcs#ArcGroup", "self": "" } } ],
//     "children": [ { "name": "Arcs", ... },
//                   { "template": "Glow", "name": "Glow", "position": [0, 1, 0],
//                     "fields": { "GlowItem": { "size": 2 } }, "children": [ ... ] } ] }
//
// Rotation is Euler degrees. References are paths relative to the template root ("" is the root;
// "path#Type" picks a component); one starting with "/" is a path from the document's roots, whose
// first name picks the root ("/PanelParent/Panel#Type"), so one root of a scene can point into
// another. An unresolved reference logs a warning and stays null. A child
// {"template": ...} is an instance of another template; its keys override the instance root's name,
// active flag, layer, position, rotation and scale, "fields" sets fields of the instance root's
// components by type (paths there are relative to the outer template), and "children" are added to
// the instance root. A scene document may instead hold {"objects": [ ...roots... ]}.
// Keys of a component's "fields" that are not registered fields stay available to its Deserialize.
//
// Lifecycle: the whole tree is built and every field set before any OnCreate; then OnCreate runs on
// every component (depth first), then OnEnable on the active ones.
class Templates
{
public:
    // "Prefab/<name>.json". A missing or broken template logs an error and gives null.
    static SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);
    // Any template document by its asset path, e.g. "Scene/main.json". A scene document with
    // several roots gives the first.
    static SceneObject* InstantiateAsset(const std::string& assetPath, SceneObject* parent = nullptr);
    // A document already in memory; `sourceName` names it in log lines.
    static SceneObject* InstantiateJson(const nlohmann::json& document, SceneObject* parent,
                                        const std::string& sourceName);
    // A copy of a live object with its children and components, fields copied through the registry
    // (and the Serialize/Deserialize hooks). References to objects and components inside the copied
    // tree point at their copies; references outside it stay as they are. The copy keeps the
    // original's local values; its parent is `parent` (a root when null).
    static SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);

    // True when the template file resolves and parses.
    static bool Exists(const std::string& name);
    // Drops the parsed documents (they are kept after the first use).
    static void ClearCache();

private:
    static SceneObject* Build(const nlohmann::json& document, SceneObject* parent, const std::string& sourceName,
                              const std::string& templateName);
    class Builder;
    class CloneContext;
};

} // namespace engine
