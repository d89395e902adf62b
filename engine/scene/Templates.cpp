/*
 * Turns JSON documents into trees of scene objects with components, and copies live trees. Both
 * routes create all objects and components first, then set fields, then hand the roots to
 * Scene::CreateTree, so a reference can point at something that comes later in the tree. For
 * documents, Builder makes the objects and queues the component fields, and PathContext resolves
 * the paths in them once the queue is applied. Clone makes a similar passage through CloneContext,
 * whose short-lived JSON tokens carry references from the originals to the copies. Parsed
 * documents are shared through one cache keyed by asset path, and there is no locking around it.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

using nlohmann::json;

namespace
{
std::unordered_map<std::string, std::shared_ptr<const json>>& Cache()
{
    // Allocated once and not freed, so the map is still usable by code that runs during static
    // destruction at exit.
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<const json>>();
    return *cache;
}

// Null when missing or broken, after one error line. Parsed documents are kept.
std::shared_ptr<const json> LoadDocument(const std::string& assetPath, const std::string& displayName)
{
    // The key is the asset path as given, so two spellings of one path are parsed and kept
    // separately.
    auto& cache = Cache();
    auto cached = cache.find(assetPath);
    if (cached != cache.end())
    {
        return cached->second;
    }
    std::optional<std::string> file = AppFolders::ResolveAsset(assetPath);
    // An unresolved path and an unreadable file both end as an empty text and share one error
    // branch.
    std::optional<std::string> text = file ? Files::ReadAllText(*file) : std::nullopt;
    if (!text)
    {
        Log::Error(displayName + " asset == null pls check the path");
        return nullptr;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing, and
    // the check below catches it.
    json document = json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Log::Error(Format("{0}: not a JSON object, the template is not used", assetPath));
        return nullptr;
    }
    auto shared = std::make_shared<const json>(std::move(document));
    // Failures return before this point and are not remembered, so a file that is added or
    // repaired later loads on the next call.
    cache[assetPath] = shared;
    return shared;
}

// The result is also the cache key: "Ring" gives "Prefab/Ring.json", so direct use, nested
// instances and Exists share one entry.
std::string TemplatePath(const std::string& name)
{
    return "Prefab/" + name + ".json";
}

// Accepts a list of exactly three numbers, integers included. On failure out may be partly
// written: [1, "a", 3] sets the first value and then returns false, so callers use out only after
// true.
bool ReadVec3(const json& value, glm::vec3& out)
{
    if (!value.is_array() || value.size() != 3)
    {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!value[i].is_number())
        {
            return false;
        }
        out[static_cast<int>(i)] = value[i].get<float>();
    }
    return true;
}

// References in templates are paths from the root of the template they are written in; one that
// starts with "/" goes from the document's own roots ("/PanelParent/Panel"), so an object of one
// root of the scene can point into another.
class PathContext : public ReferenceContext
{
public:
    PathContext(SceneObject& root, const std::vector<SceneObject*>& documentRoots, const std::string& source)
        : root_(root), documentRoots_(documentRoots), source_(source)
    {
    }

    // Null is a valid empty reference and gives no warning. A "#Type" suffix is cut off before the
    // search, so "Arcs#ArcGroup" finds the object "Arcs"; without a "#", substr takes the whole
    // text.
    SceneObject* ResolveObject(const json& value) const override
    {
        if (value.is_null())
        {
            return nullptr;
        }
        if (!value.is_string())
        {
            Log::Warning(Format("{0}: a reference must be a path text, got {1}", source_, detail::DescribeJson(value)));
            return nullptr;
        }
        const std::string text = value.get<std::string>();
        return Resolve(text.substr(0, text.find('#')), text);
    }

    // Splits the text at the first "#": "Arcs#ArcGroup" gives the object at "Arcs" and the type
    // name "ArcGroup". Without a "#" the type name stays empty and only the object is set.
    ComponentTarget ResolveComponent(const json& value) const override
    {
        ComponentTarget target;
        if (value.is_null())
        {
            return target;
        }
        if (!value.is_string())
        {
            Log::Warning(Format("{0}: a reference must be a path text, got {1}", source_, detail::DescribeJson(value)));
            return target;
        }
        const std::string text = value.get<std::string>();
        const std::size_t hash = text.find('#');
        target.object = Resolve(text.substr(0, hash), text);
        if (hash != std::string::npos)
        {
            target.typeName = text.substr(hash + 1);
            // A missing component is only logged here; the target keeps its object and type name.
            if (target.object != nullptr && target.object->GetComponent(target.typeName) == nullptr)
            {
                Log::Warning(Format("{0}: no {1} on \"{2}\"", source_, target.typeName, text.substr(0, hash)));
            }
        }
        return target;
    }

    // The inverse of ResolveObject for paths below the root. The root itself gives "", and an
    // object outside the tree gives null because no relative path reaches it.
    json WriteObject(const SceneObject* object) const override
    {
        if (object == nullptr || (object != &root_ && !object->IsChildOf(root_)))
        {
            return nullptr;
        }
        std::string path;
        // Walks upwards and puts each name in front: for Arc1 under Arcs the path is first "Arc1",
        // then "Arcs/Arc1". The IsChildOf check above ensures that the walk meets the root and
        // does not run past the top.
        for (const SceneObject* at = object; at != &root_; at = at->Parent())
        {
            path = path.empty() ? at->Name() : at->Name() + "/" + path;
        }
        return path;
    }

    json WriteComponent(const Component* component) const override
    {
        if (component == nullptr)
        {
            return nullptr;
        }
        // A null path means the owner is outside the tree, so there is nothing to put before the
        // "#".
        json path = WriteObject(component->GetObject());
        if (path.is_null())
        {
            return nullptr;
        }
        return path.get<std::string>() + "#" + component->TypeName();
    }

private:
    // The path is what gets searched; written is the full original text, kept so that the warning
    // shows the reference as the template has it.
    SceneObject* Resolve(const std::string& path, const std::string& written) const
    {
        SceneObject* found = path.starts_with('/') ? FromDocumentRoots(path.substr(1)) : root_.FindPath(path);
        if (found == nullptr)
        {
            Log::Warning(Format("{0}: no object at \"{1}\" for a reference", source_, written));
        }
        return found;
    }

    // Takes the path without its leading slash: "PanelParent/Panel" splits into the root name
    // "PanelParent" and the rest "Panel". With no further slash the rest is empty and means the
    // root itself.
    SceneObject* FromDocumentRoots(std::string_view path) const
    {
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (SceneObject* root : documentRoots_)
        {
            // When roots share a name, the first one that is not destroyed wins, even if the rest
            // of the path exists only under a later one.
            if (root->Name() == rootName && !root->IsDestroyed())
            {
                return root->FindPath(rest);
            }
        }
        return nullptr;
    }

    SceneObject& root_;
    // Refers to the Builder's own list, so a context must not outlive its Builder. ApplyFields
    // makes one for each entry and drops it straight away.
    const std::vector<SceneObject*>& documentRoots_;
    std::string source_;
};

// One postponed ReadFields call. The pointers own nothing: fields points into a JSON document that
// must stay alive until ApplyFields has run, and referenceRoot is the object that relative paths
// start from.
struct PendingFields
{
    Component* component;
    const json* fields;
    SceneObject* referenceRoot;
    std::string source;
};

} // namespace

// Serves one document. Call Build and AddDocumentRoot for each root, then ApplyFields once;
// applying earlier would leave references to later roots unresolved.
class Templates::Builder
{
public:
    // Seeding the stack with the outermost template's name lets a template that contains itself be
    // caught at the first nested instance. Documents that are not loaded by template name pass an
    // empty string and start with an empty stack.
    explicit Builder(Scene& scene, const std::string& templateName) : scene_(scene)
    {
        if (!templateName.empty())
        {
            stack_.push_back(templateName);
        }
    }

    // Builds one node (an object or a template instance) below parent. Null when nothing was built.
    SceneObject* Build(const json& node, SceneObject* parent, SceneObject* referenceRoot, const std::string& source)
    {
        if (!node.is_object())
        {
            Log::Error(Format("{0}: an object must be a JSON object, got {1}", source, detail::DescribeJson(node)));
            return nullptr;
        }
        auto templateName = node.find("template");
        if (templateName != node.end())
        {
            return BuildInstance(node, *templateName, parent, referenceRoot, source);
        }
        std::string name = "Object";
        if (auto value = node.find("name"); value != node.end() && value->is_string())
        {
            name = value->get<std::string>();
        }
        SceneObject* object = scene_.NewObject(name, parent, false);
        // A null referenceRoot marks the top of a document, where the new object becomes the root
        // for relative paths. Children receive that same root, so their paths do not start from
        // their own parent.
        SceneObject* root = referenceRoot != nullptr ? referenceRoot : object;
        // Sets the name a second time, which is harmless, and is also where a name of the wrong
        // form gets its warning.
        ApplyObjectKeys(*object, node, source);
        if (auto components = node.find("components"); components != node.end())
        {
            if (!components->is_array())
            {
                Log::Error(Format("{0}: \"components\" of \"{1}\" must be a list", source, name));
            }
            else
            {
                for (const json& entry : *components)
                {
                    AddComponent(*object, entry, root, source);
                }
            }
        }
        BuildChildren(node, *object, root, source);
        return object;
    }

    // Entries run in the order they were queued. A template's own fields are queued before the
    // overrides of its instance, so with "size" 1 in the template and 2 in the instance, both are
    // read and 2 remains.
    void ApplyFields()
    {
        for (const PendingFields& pending : pending_)
        {
            // Reading fields can run a component's own hooks, so a component may be gone by the
            // time its entry comes up.
            if (pending.component->IsDestroyed())
            {
                continue;
            }
            PathContext context(*pending.referenceRoot, documentRoots_, pending.source);
            TypeRegistry::ReadFields(*pending.component, *pending.fields, context);
        }
        pending_.clear();
    }

    // The top-level objects of the document being built, which "/" references start from.
    void AddDocumentRoot(SceneObject& root) { documentRoots_.push_back(&root); }

private:
    // Builds the named template as an ordinary tree, then lays the keys of the instance node over
    // its root. The template's inner references start at its own root, while the instance's fields
    // and added children use the root of the outer document.
    SceneObject* BuildInstance(const json& node, const json& templateName, SceneObject* parent,
                               SceneObject* referenceRoot, const std::string& source)
    {
        if (!templateName.is_string())
        {
            Log::Error(Format("{0}: \"template\" must be a name", source));
            return nullptr;
        }
        const std::string name = templateName.get<std::string>();
        // The stack holds the templates being expanded right now. If A contains B and B contains
        // A, it is [A, B] when A comes up again, and that instance is refused instead of recursing
        // forever. Two instances of B side by side are fine, since the first is popped before the
        // second starts.
        if (std::find(stack_.begin(), stack_.end(), name) != stack_.end())
        {
            Log::Error(Format("{0}: template \"{1}\" includes itself; the instance is left out", source, name));
            return nullptr;
        }
        std::shared_ptr<const json> document = LoadDocument(TemplatePath(name), "Prefab/" + name);
        if (!document)
        {
            return nullptr;
        }
        // Queued fields point into this document. Holding a share here keeps them valid until
        // ApplyFields even if the cache is cleared in between.
        documents_.push_back(document);
        stack_.push_back(name);
        // The null referenceRoot makes the template's root the start of its own paths.
        SceneObject* object = Build(*document, parent, nullptr, TemplatePath(name));
        // Popped before the null check, so a failed build cannot leave the name behind and block
        // later instances.
        stack_.pop_back();
        if (object == nullptr)
        {
            return nullptr;
        }
        // An instance at the top of a document has no outer object, so its own root takes that
        // part.
        SceneObject* outerRoot = referenceRoot != nullptr ? referenceRoot : object;
        ApplyObjectKeys(*object, node, source);
        if (auto fields = node.find("fields"); fields != node.end())
        {
            if (!fields->is_object())
            {
                Log::Error(Format("{0}: \"fields\" of an instance of \"{1}\" must map type names to fields", source, name));
            }
            else
            {
                for (auto it = fields->begin(); it != fields->end(); ++it)
                {
                    // Looks on the instance root alone; components on deeper objects of the
                    // template cannot be set from here.
                    Component* component = object->GetComponent(it.key());
                    if (component == nullptr)
                    {
                        Log::Warning(Format("{0}: the instance of \"{1}\" has no {2} to set fields on", source, name, it.key()));
                        continue;
                    }
                    pending_.push_back(PendingFields{component, &it.value(), outerRoot, source});
                }
            }
        }
        // These come after the template's own children, which Build has already added.
        BuildChildren(node, *object, outerRoot, source);
        return object;
    }

    void BuildChildren(const json& node, SceneObject& object, SceneObject* root, const std::string& source)
    {
        auto children = node.find("children");
        if (children == node.end())
        {
            return;
        }
        if (!children->is_array())
        {
            Log::Error(Format("{0}: \"children\" of \"{1}\" must be a list", source, object.Name()));
            return;
        }
        for (const json& child : *children)
        {
            // A child that fails to build is skipped after its log line, and its siblings are
            // still built.
            Build(child, &object, root, source);
        }
    }

    // Creates the component at once but only queues its fields, because the objects they refer to
    // may not exist yet. An entry with an unknown type is logged and skipped, and the object keeps
    // its other components.
    void AddComponent(SceneObject& object, const json& entry, SceneObject* root, const std::string& source)
    {
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string())
        {
            Log::Error(Format("{0}: a component of \"{1}\" needs a \"type\" name", source, object.Name()));
            return;
        }
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (info == nullptr || !info->factory)
        {
            Log::Error(Format("{0}: component type \"{1}\" on \"{2}\" is not registered", source, typeName, object.Name()));
            return;
        }
        Component* component = object.Attach(std::unique_ptr<Component>(info->factory()), false);
        if (auto enabled = entry.find("enabled"); enabled != entry.end() && enabled->is_boolean())
        {
            component->SetEnabled(enabled->get<bool>());
        }
        // Static because the queue stores a pointer to it that is used after this call has
        // returned. A component without "fields" is queued with this empty object, so ReadFields
        // runs for it too.
        static const json empty = json::object();
        auto fields = entry.find("fields");
        pending_.push_back(PendingFields{component, fields != entry.end() ? &*fields : &empty, root, source});
    }

    // Touches only the keys that are present, and a key of the wrong form keeps the current value.
    // This lets an instance run it over a finished template root: with just "position" given, the
    // template's rotation and scale stay.
    void ApplyObjectKeys(SceneObject& object, const json& node, const std::string& source)
    {
        auto warn = [&](const char* key) {
            Log::Warning(Format("{0}: \"{1}\" of \"{2}\" has the wrong form; ignored", source, key, object.Name()));
        };
        if (auto value = node.find("name"); value != node.end())
        {
            value->is_string() ? object.SetName(value->get<std::string>()) : warn("name");
        }
        if (auto value = node.find("active"); value != node.end())
        {
            value->is_boolean() ? object.SetActive(value->get<bool>()) : warn("active");
        }
        if (auto value = node.find("layer"); value != node.end())
        {
            value->is_number_integer() ? object.SetLayer(value->get<int>()) : warn("layer");
        }
        Transform& transform = object.GetTransform();
        // Has no usable value until ReadVec3 has returned true.
        glm::vec3 vector;
        if (auto value = node.find("position"); value != node.end())
        {
            ReadVec3(*value, vector) ? transform.SetLocalPosition(vector) : warn("position");
        }
        if (auto value = node.find("rotation"); value != node.end())
        {
            ReadVec3(*value, vector) ? transform.SetLocalEulerAngles(vector) : warn("rotation");
        }
        if (auto value = node.find("scale"); value != node.end())
        {
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (value->is_number())
            {
                transform.SetLocalScale(glm::vec3(value->get<float>()));
            }
            else
            {
                ReadVec3(*value, vector) ? transform.SetLocalScale(vector) : warn("scale");
            }
        }
    }

    Scene& scene_;
    std::vector<PendingFields> pending_;
    std::vector<SceneObject*> documentRoots_;
    std::vector<std::string> stack_;
    std::vector<std::shared_ptr<const json>> documents_; // keeps pending field objects alive
};

// References inside a cloned tree point at the copies; others stay as they are.
class Templates::CloneContext : public ReferenceContext
{
public:
    // Runs parallel to copies: the same index gives an original and its copy, and objectIndex maps
    // an original to that index. Clone must add to all three together.
    std::vector<const SceneObject*> originals;
    std::vector<SceneObject*> copies;
    std::unordered_map<const SceneObject*, std::size_t> objectIndex;
    // Must be complete before the first WriteFields call, since WriteComponent turns a component
    // of the tree that has no entry here into null.
    std::unordered_map<const Component*, Component*> componentCopies;
    SceneObject* copyRoot = nullptr;

    // Reads back what WriteObject wrote: {"$clone": 3} gives copies[3], and {"$object": [index,
    // generation]} is looked up in the handle table. An index out of range or any other form gives
    // null without a warning.
    SceneObject* ResolveObject(const json& value) const override
    {
        if (value.is_object())
        {
            if (auto index = value.find("$clone"); index != value.end() && index->is_number_unsigned())
            {
                const std::size_t i = index->get<std::size_t>();
                return i < copies.size() ? copies[i] : nullptr;
            }
            if (auto handle = value.find("$object"); handle != value.end())
            {
                return static_cast<SceneObject*>(HandleTable::Find(ReadHandle(*handle)));
            }
        }
        if (value.is_string() && copyRoot != nullptr)
        {
            // Serialize hooks may write template-style paths.
            const std::string text = value.get<std::string>();
            return copyRoot->FindPath(text.substr(0, text.find('#')));
        }
        return nullptr;
    }

    // Both tokens carry a handle and are resolved the same way; the choice between original and
    // copy was already made in WriteComponent. A path text sets the object and type name instead
    // of the component.
    ComponentTarget ResolveComponent(const json& value) const override
    {
        ComponentTarget target;
        if (value.is_object())
        {
            if (auto handle = value.find("$component"); handle != value.end())
            {
                void* raw = HandleTable::Find(ReadHandle(*handle));
                target.component = static_cast<Component*>(raw);
                target.object = target.component != nullptr ? target.component->GetObject() : nullptr;
            }
            else if (auto handle = value.find("$clonedComponent"); handle != value.end())
            {
                target.component = static_cast<Component*>(HandleTable::Find(ReadHandle(*handle)));
                target.object = target.component != nullptr ? target.component->GetObject() : nullptr;
            }
        }
        else if (value.is_string() && copyRoot != nullptr)
        {
            const std::string text = value.get<std::string>();
            const std::size_t hash = text.find('#');
            target.object = copyRoot->FindPath(text.substr(0, hash));
            if (hash != std::string::npos)
            {
                target.typeName = text.substr(hash + 1);
            }
        }
        return target;
    }

    json WriteObject(const SceneObject* object) const override
    {
        if (object == nullptr)
        {
            return nullptr;
        }
        // An object inside the tree is written as its index, which is what redirects the reference
        // to the copy. One outside is written by handle and so still means the same live object.
        auto inside = objectIndex.find(object);
        if (inside != objectIndex.end())
        {
            return json{{"$clone", inside->second}};
        }
        return json{{"$object", WriteHandle(object->GetHandleId())}};
    }

    json WriteComponent(const Component* component) const override
    {
        if (component == nullptr)
        {
            return nullptr;
        }
        // Has to come before the test on the owner below, which is also true for components that
        // do have a copy and would turn their references into null.
        auto copy = componentCopies.find(component);
        if (copy != componentCopies.end())
        {
            return json{{"$clonedComponent", WriteHandle(copy->second->GetHandleId())}};
        }
        if (objectIndex.contains(component->GetObject()))
        {
            // A component of the copied tree that could not be copied.
            return nullptr;
        }
        return json{{"$component", WriteHandle(component->GetHandleId())}};
    }

private:
    static json WriteHandle(HandleId id) { return json::array({id.index, id.generation}); }
    // Anything but a pair of unsigned numbers gives a default HandleId.
    static HandleId ReadHandle(const json& value)
    {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_unsigned() || !value[1].is_number_unsigned())
        {
            return HandleId{};
        }
        return HandleId{value[0].get<std::uint32_t>(), value[1].get<std::uint32_t>()};
    }
};

SceneObject* Templates::Instantiate(const std::string& name, SceneObject* parent)
{
    std::shared_ptr<const json> document = LoadDocument(TemplatePath(name), "Prefab/" + name);
    if (!document)
    {
        return nullptr;
    }
    // The local document pointer keeps the JSON alive for the whole build, whatever happens to the
    // cache.
    return Build(*document, parent, TemplatePath(name), name);
}

SceneObject* Templates::InstantiateAsset(const std::string& assetPath, SceneObject* parent)
{
    // Shortens "Scene/main.json" to "Scene/main", the form used in the log line for a missing
    // file.
    std::string display = assetPath;
    if (display.size() > 5 && display.ends_with(".json"))
    {
        display.resize(display.size() - 5);
    }
    std::shared_ptr<const json> document = LoadDocument(assetPath, display);
    if (!document)
    {
        return nullptr;
    }
    return InstantiateJson(*document, parent, assetPath);
}

SceneObject* Templates::InstantiateJson(const json& document, SceneObject* parent, const std::string& sourceName)
{
    return Build(document, parent, sourceName, "");
}

// The common end of all the document entry points. It builds every root, then sets fields, then
// calls CreateTree, so OnCreate code can rely on the complete document, other roots included.
SceneObject* Templates::Build(const json& document, SceneObject* parent, const std::string& sourceName,
                              const std::string& templateName)
{
    Scene& scene = Scene::Current();
    if (parent != nullptr && parent->IsDestroyed())
    {
        Log::Warning(Format("{0}: not instantiated under a destroyed object", sourceName));
        return nullptr;
    }
    std::vector<const json*> roots;
    // Without an "objects" key the document itself is the single root.
    if (auto objects = document.find("objects"); document.is_object() && objects != document.end())
    {
        if (!objects->is_array())
        {
            Log::Error(Format("{0}: \"objects\" must be a list", sourceName));
            return nullptr;
        }
        for (const json& root : *objects)
        {
            roots.push_back(&root);
        }
    }
    else
    {
        roots.push_back(&document);
    }
    // One Builder for all roots, so "/" references can cross between them and the fields wait for
    // the last root.
    Builder builder(scene, templateName);
    std::vector<SceneObject*> built;
    for (const json* root : roots)
    {
        if (SceneObject* object = builder.Build(*root, parent, nullptr, sourceName))
        {
            built.push_back(object);
            // Only roots that were built are added, in document order, which decides which one a
            // shared name picks.
            builder.AddDocumentRoot(*object);
        }
    }
    builder.ApplyFields();
    for (SceneObject* object : built)
    {
        // Setting fields or creating an earlier root may have destroyed this one, so the test is
        // made just before each call.
        if (!object->IsDestroyed())
        {
            scene.CreateTree(*object);
        }
    }
    return built.empty() ? nullptr : built.front();
}

// Works in passes: copy the objects, attach empty components, transfer the fields, then create the
// tree. Each pass relies on the tables that the one before it filled in CloneContext.
SceneObject* Templates::Clone(const SceneObject& original, SceneObject* parent)
{
    if (original.IsDestroyed())
    {
        Log::Warning(Format("\"{0}\" is destroyed and cannot be cloned", original.Name()));
        return nullptr;
    }
    if (parent != nullptr && parent->IsDestroyed())
    {
        Log::Warning(Format("\"{0}\" is not cloned under a destroyed object", original.Name()));
        return nullptr;
    }
    Scene& scene = Scene::Current();
    CloneContext context;
    // Objects first, in depth-first order, so every reference inside the tree has its copy.
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, parent}};
    while (!stack.empty())
    {
        // Copies the pair out, because pop_back destroys the element on the stack.
        auto [source, copyParent] = stack.back();
        stack.pop_back();
        SceneObject* copy = scene.NewObject(source->Name(), copyParent, false);
        copy->activeSelf_ = source->ActiveSelf();
        copy->layer_ = source->Layer();
        const Transform& from = source->GetTransform();
        copy->GetTransform().SetLocal(from.LocalPosition(), from.LocalRotation(), from.LocalScale());
        context.objectIndex[source] = context.originals.size();
        context.originals.push_back(source);
        context.copies.push_back(copy);
        // Pushed last to first, so the first child is popped first. For children B and C the stack
        // receives C, then B, and the copies are made as B, C, which keeps the sibling order.
        for (int i = source->ChildCount() - 1; i >= 0; --i)
        {
            stack.emplace_back(source->GetChild(i), copy);
        }
    }
    // The original is the first entry popped, so the front is its copy and the list is not empty.
    context.copyRoot = context.copies.front();

    std::vector<std::pair<const Component*, Component*>> pairs;
    for (std::size_t i = 0; i < context.originals.size(); ++i)
    {
        const SceneObject& source = *context.originals[i];
        for (int c = 0; c < source.ComponentCount(); ++c)
        {
            const Component* component = source.GetComponentAt(c);
            if (component->IsDestroyed())
            {
                continue;
            }
            // The component's own factory is tried first; the registry, searched by the object's
            // dynamic type, is the fallback.
            Component* (*factory)() = component->factory_;
            Component* made = factory != nullptr ? factory() : nullptr;
            if (made == nullptr)
            {
                const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*component)));
                made = info != nullptr && info->factory ? info->factory() : nullptr;
            }
            // The clone goes on without this component, and references to it from inside the tree
            // become null.
            if (made == nullptr)
            {
                Log::Warning(Format("{0} on \"{1}\" cannot be copied and is left out of the clone",
                                    component->TypeName(), source.Name()));
                continue;
            }
            Component* copy = context.copies[i]->Attach(std::unique_ptr<Component>(made), false);
            copy->enabled_ = component->Enabled();
            context.componentCopies[component] = copy;
            pairs.emplace_back(component, copy);
        }
    }
    // A separate pass because components may refer to one another. If A points at B and fields
    // were copied while attaching, B would have no copy yet and A's reference would be lost.
    for (const auto& [component, copy] : pairs)
    {
        // The same context writes and reads: writing looks up the originals and emits tokens, and
        // reading turns the tokens into copies or outside objects.
        const json fields = TypeRegistry::WriteFields(*component, context);
        TypeRegistry::ReadFields(*copy, fields, context);
    }
    // Comes last, so that OnCreate sees the copied fields and the whole tree.
    scene.CreateTree(*context.copyRoot);
    return context.copyRoot;
}

bool Templates::Exists(const std::string& name)
{
    // A cached document is known to have parsed, so the disk is not consulted.
    if (Cache().contains(TemplatePath(name)))
    {
        return true;
    }
    std::optional<std::string> file = AppFolders::ResolveAsset(TemplatePath(name));
    return file && Files::Exists(*file);
}

// Drops only the cache's share. A build in progress holds its own, so its documents stay valid,
// and the next load reads the file again.
void Templates::ClearCache()
{
    Cache().clear();
}

} // namespace engine
