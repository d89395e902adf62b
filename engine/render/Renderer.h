#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Material;

// What a camera sees from, as renderers need it to face or sort their geometry.
struct CameraView
{
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};

// One mesh draw a renderer hands to the render system.
struct DrawItem
{
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int queue = 0;
    float distance = 0.0f; // along the camera's forward, for sorting
    int sortingOrder = 0;
};

// Base of everything the cameras draw: materials (shared, or a per-renderer copy made on first
// GetMaterial) and the draws for a camera.
class Renderer : public Component
{
public:
    // Materials in submesh order. The shared ones may be used by other renderers too.
    const std::shared_ptr<Material>& GetSharedMaterial(int index = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, int index = 0);
    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy: made from the shared material on the first call, the same copy after.
    std::shared_ptr<Material> GetMaterial(int index = 0);
    std::vector<std::shared_ptr<Material>> GetMaterials();
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    int sortingOrder = 0; // among draws of the same queue and distance, higher draws later

    virtual void Submit(const CameraView& view, std::vector<DrawItem>& out) = 0;

    // Template fields of every renderer: "material" (one name) and "materials" (a list of names).
    static void RegisterType();

protected:
    // Reads "material" (a name) or "materials" (a list of names) for templates.
    static bool ReadMaterials(Renderer& renderer, const nlohmann::json& value);
    static nlohmann::json WriteMaterials(const Renderer& renderer);
    void AddDraw(const CameraView& view, std::vector<DrawItem>& out, const Mesh& mesh, int submesh,
                 const Material& material, const glm::mat4& model, const glm::vec3& centre) const;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
};

} // namespace engine
