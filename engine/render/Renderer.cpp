/*
 * Holds the materials of a drawable component and turns its parts into draw items. Materials start
 * out shared between renderers; GetMaterial swaps a slot to a private copy the first time it is
 * asked, so that changes stay with this renderer. A flag per slot in instanced_ records that, and
 * it must keep the same length as materials_. The rest translates the slots to and from JSON and
 * fills in the values that draws are later sorted by.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace engine
{

const std::shared_ptr<Material>& Renderer::GetSharedMaterial(int index) const
{
    // A static empty pointer, so that a bad index can still return a valid reference.
    static const std::shared_ptr<Material> none;
    if (index < 0 || index >= MaterialCount())
    {
        return none;
    }
    return materials_[static_cast<std::size_t>(index)];
}

// Setting a slot past the end grows the list: index 3 on a renderer with one material makes four
// slots, with 1 and 2 empty. A negative index is ignored.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, int index)
{
    if (index < 0)
    {
        return;
    }
    if (index >= MaterialCount())
    {
        materials_.resize(static_cast<std::size_t>(index) + 1);
        instanced_.resize(materials_.size(), false);
    }
    materials_[static_cast<std::size_t>(index)] = std::move(material);
    // The new material is a shared one, so the next GetMaterial has to copy it again.
    instanced_[static_cast<std::size_t>(index)] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

// Returns null for a bad index or an empty slot. From the first call on, GetSharedMaterial returns
// the private copy as well, because it takes the place of the original in the slot.
std::shared_ptr<Material> Renderer::GetMaterial(int index)
{
    if (index < 0 || index >= MaterialCount() || !materials_[static_cast<std::size_t>(index)])
    {
        return nullptr;
    }
    auto& material = materials_[static_cast<std::size_t>(index)];
    if (!instanced_[static_cast<std::size_t>(index)])
    {
        auto copy = std::make_shared<Material>(*material);
        copy->SetName(material->Name() + " (Instance)");
        material = std::move(copy);
        instanced_[static_cast<std::size_t>(index)] = true;
    }
    return material;
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials()
{
    std::vector<std::shared_ptr<Material>> result;
    for (int i = 0; i < MaterialCount(); ++i)
    {
        // Empty slots yield null entries, so positions in the result match the slot indices.
        result.push_back(GetMaterial(i));
    }
    return result;
}

// Accepts one name, null, or a list of both. Everything is gathered in a local list first, so a
// wrong entry leaves the renderer's materials as they were.
bool Renderer::ReadMaterials(Renderer& renderer, const nlohmann::json& value)
{
    std::vector<std::shared_ptr<Material>> materials;
    auto readOne = [&](const nlohmann::json& item) {
        if (item.is_null())
        {
            materials.push_back(nullptr);
            return true;
        }
        if (!item.is_string())
        {
            return false;
        }
        materials.push_back(Material::Load(item.get<std::string>()));
        return true;
    };
    bool ok = true;
    if (value.is_array())
    {
        for (const auto& item : value)
        {
            // readOne stands before && so that the remaining entries are still read after a bad
            // one.
            ok = readOne(item) && ok;
        }
    }
    else
    {
        ok = readOne(value);
    }
    if (!ok)
    {
        Log::Warning("Renderer: materials are given by name (a text or a list of texts)");
        return false;
    }
    renderer.SetSharedMaterials(std::move(materials));
    return true;
}

nlohmann::json Renderer::WriteMaterials(const Renderer& renderer)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& material : renderer.materials_)
    {
        // An empty slot is written as null to keep its place, and ReadMaterials turns it back into
        // an empty slot.
        list.push_back(material ? nlohmann::json(Material::ReferenceName(material)) : nlohmann::json());
    }
    return list;
}

void Renderer::RegisterType()
{
    // Both material fields replace the whole list when read: a single name under "material" leaves
    // the renderer with exactly one slot.
    TypeRegistry::Register<Renderer>("Renderer")
        .Field("material", FieldKind::String,
               [](Renderer& renderer, const nlohmann::json& value, const ReferenceContext&) {
                   return ReadMaterials(renderer, value);
               },
               [](const Renderer& renderer, const ReferenceContext&) {
                   const auto& first = renderer.GetSharedMaterial();
                   return first ? nlohmann::json(Material::ReferenceName(first)) : nlohmann::json();
               })
        .Field("materials", FieldKind::List,
               [](Renderer& renderer, const nlohmann::json& value, const ReferenceContext&) {
                   return ReadMaterials(renderer, value);
               },
               [](const Renderer& renderer, const ReferenceContext&) { return WriteMaterials(renderer); })
        .Field("sortingOrder", &Renderer::sortingOrder);
}

// Stores the addresses of mesh and material, not copies, so both must live until the camera has
// issued its draws.
void Renderer::AddDraw(const CameraView& view, std::vector<DrawItem>& out, const Mesh& mesh, int submesh,
                       const Material& material, const glm::mat4& model, const glm::vec3& centre) const
{
    DrawItem item;
    item.mesh = &mesh;
    item.submesh = submesh;
    item.material = &material;
    item.model = model;
    item.queue = material.GetRenderQueue();
    // Depth along the viewing direction, not the straight-line distance: from the origin looking
    // down -Z, a centre at (3, 0, -10) gives 10. Points behind the camera come out negative.
    item.distance = glm::dot(centre - view.position, view.forward);
    item.sortingOrder = sortingOrder;
    out.push_back(item);
}

} // namespace engine
