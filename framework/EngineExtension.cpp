/*
 * Finds transforms by name, makes data assets from their type descriptions, and copies whole
 * graphs of assets. The copy runs in two passes over parallel lists: the first clones each asset
 * found from the source, the second redirects the clones' members from originals to copies. Both
 * passes rely on the TypeRegistry description of a class, so an asset whose class has no clone
 * function makes the whole copy fail. The remaining functions reset a transform and write the log
 * lines for the list templates in the header.
 */
#include "framework/EngineExtension.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/ReflectionUtility.h"

#include <algorithm>

namespace EngineExtension
{

namespace
{
using engine::DataAsset;
using engine::TypeDescription;
using engine::TypeRegistry;
using engine::TypeShape;

const std::type_index kAsset(typeid(DataAsset));

// The class a pointer (or a list of pointers) member points at, when it is one.
std::optional<std::type_index> PointeeOf(std::type_index type, TypeShape container)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    if (container == TypeShape::List)
    {
        if (d == nullptr || d->shape != TypeShape::List || !d->element)
        {
            return std::nullopt;
        }
        // Steps from the list to its element, so the pointer check below serves both shapes: a
        // list of pointers to X ends in X, just as a plain pointer to X does.
        d = TypeRegistry::DescriptionOf(*d->element);
    }
    if (d == nullptr || d->shape != TypeShape::Pointer || !d->element)
    {
        return std::nullopt;
    }
    return *d->element;
}
} // namespace

engine::Transform* TransformUtility::FindChildByName(engine::Transform* trans, std::string_view name)
{
    if (trans == nullptr)
    {
        return nullptr;
    }
    engine::SceneObject& object = trans->GetObject();
    if (object.Name() == name)
    {
        return trans;
    }
    for (int i = 0; i < object.ChildCount(); ++i)
    {
        // Searches the child's whole subtree before the next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (engine::Transform* found = FindChildByName(&object.GetChild(i)->GetTransform(), name))
        {
            return found;
        }
    }
    return nullptr;
}

std::string DataAssetUtility::SimpleName(std::type_index tp)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(tp);
    // An undescribed type falls back to the name from typeid, whose spelling depends on the
    // compiler.
    return d != nullptr ? d->name : std::string(tp.name());
}

std::shared_ptr<engine::DataAsset> DataAssetUtility::Create(std::type_index tp)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(tp);
    if (d == nullptr || !d->factory)
    {
        engine::Log::Error(engine::Format("data asset class {0} cannot be made", SimpleName(tp)));
        return nullptr;
    }
    std::unique_ptr<engine::Reflected> made = d->factory();
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (asset == nullptr)
    {
        engine::Log::Error(engine::Format("class {0} is not a data asset", d->name));
        return nullptr;
    }
    // Ownership leaves the unique_ptr only after the cast has succeeded; on the error path above,
    // made still owns the object and deletes it.
    made.release();
    std::shared_ptr<DataAsset> shared(asset);
    shared->name = d->name;
    return shared;
}

std::shared_ptr<engine::DataAsset> DataAssetUtility::Instantiate0(const engine::DataAsset& source)
{
    auto* root = const_cast<DataAsset*>(&source);
    // The source goes in first, and copies[i] is the copy of listed[i] from here on; the remapping
    // and the returned copies[0] depend on that order.
    std::vector<engine::Reflected*> listed = {root};
    ReflectionUtility::GetAllReferenceInstance(kAsset, &listed, root, true);

    std::vector<std::shared_ptr<DataAsset>> copies;
    for (engine::Reflected* item : listed)
    {
        const TypeDescription* d = ReflectionUtility::ClassOf(*item);
        // A class with no description or no clone function gives null here, which the cast below
        // carries into the error branch. Copies made so far are freed on that return.
        std::unique_ptr<engine::Reflected> copy = d != nullptr && d->clone ? d->clone(*item) : nullptr;
        auto* asset = dynamic_cast<DataAsset*>(copy.get());
        if (asset == nullptr)
        {
            engine::Log::Error(engine::Format("data asset {0} cannot be copied", static_cast<DataAsset*>(item)->name));
            return nullptr;
        }
        copy.release();
        copies.emplace_back(asset);
        // Drops companions that came along from the original; the root copy gets its own set at
        // the end.
        copies.back()->companions.clear();
    }
    // An object outside the list is returned as it is, so the copy goes on sharing it with the
    // original.
    const auto copyOf = [&](engine::Reflected* original) -> engine::Reflected* {
        auto found = std::find(listed.begin(), listed.end(), original);
        return found == listed.end() ? original : copies[static_cast<std::size_t>(found - listed.begin())].get();
    };
    // Runs after all copies exist, so references in either direction resolve, even a cycle where A
    // points to B and B back to A.
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        for (const engine::MemberDescription* field : ReflectionUtility::GetSerializeFields(*copies[i], true))
        {
            if (!field->objects)
            {
                continue;
            }
            if (auto pointee = PointeeOf(field->type, TypeShape::Pointer);
                pointee && TypeRegistry::DerivesFrom(*pointee, kAsset) && field->setObject)
            {
                // The value is read from the original and written to the copy. A null pointer
                // leaves the member as the clone made it.
                if (engine::Reflected* value = field->objects(listed[i]).front())
                {
                    field->setObject(copies[i].get(), copyOf(value));
                }
            }
            else if (auto element = PointeeOf(field->type, TypeShape::List);
                     element && TypeRegistry::DerivesFrom(*element, kAsset) && field->setObjects)
            {
                // Null entries are dropped, so {A, null, B} becomes a list of two copies and later
                // positions shift down.
                std::vector<engine::Reflected*> remapped;
                for (engine::Reflected* value : field->objects(listed[i]))
                {
                    if (value != nullptr)
                    {
                        remapped.push_back(copyOf(value));
                    }
                }
                field->setObjects(copies[i].get(), remapped);
            }
            // Arrays keep what the member copy gave them.
        }
        copies[i]->name = static_cast<DataAsset*>(listed[i])->name;
    }
    // The members were set from raw pointers and the local vector ends with this call, so the
    // other copies are handed to the root copy. For a source reaching A and B, companions holds
    // the copies of A and B.
    copies[0]->companions.assign(copies.begin() + 1, copies.end());
    return copies[0];
}

} // namespace EngineExtension

void CustomExtensionMethods::ResetTransformation(engine::Transform& trans)
{
    trans.SetPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    trans.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    trans.SetLocalScale(glm::vec3(1.0f));
}

// The log functions are defined here, outside the templates, so the header needs neither the log
// nor the format include.
void CustomExtensionMethods::LogEmptyRandomItem()
{
    engine::Log::Error("Cannot select a random item from an empty list");
}

void CustomExtensionMethods::LogBadSwap(int a, int b, std::size_t count)
{
    engine::Log::Warning(engine::Format("Swap: positions {0} and {1} do not both fit a list of {2}; nothing swapped", a, b, count));
}

void CustomExtensionMethods::LogBadChunkSize(int min, int max)
{
    // DivideList passes its one size as both bounds, so a size of 0 is logged as 0 to 0. An empty
    // list gives no chunks even then.
    engine::Log::Warning(engine::Format("list chunk sizes {0} to {1} cannot divide a list; it stays one chunk", min, max));
}
