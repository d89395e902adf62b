#pragma once

#include "engine/render/Bloom.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine
{

class Material;
class RenderTexture;

enum class ProjectionKind
{
    Perspective,
    Orthographic,
};

enum class ClearMode
{
    SolidColour,
    Skybox,
    DepthOnly, // keeps what earlier cameras drew
    Nothing,
};

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The camera's own post effects, run on what it drew (only for cameras that cover their whole target).
struct PostEffects
{
    bool enabled = false; // the stack as a whole
    BloomSettings bloom;
};

// A view of the scene: the objects on its layers, drawn after cameras of lower depth. It looks down
// its object's -Z. Screen points are pixels of its target with the origin at the top left, as
// Touch::windowPosition gives them; z is the distance in front of the camera.
class Camera : public Component
{
public:
    ProjectionKind projection = ProjectionKind::Perspective;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n: layer n
    ClearMode clearMode = ClearMode::SolidColour;
    Colour backgroundColour{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<Material> skybox; // "Ringshot/Skybox" or any full-screen sky shader
    float depth = 0.0f;
    Rect viewportRect{0.0f, 0.0f, 1.0f, 1.0f}; // share of the target, origin bottom left
    RenderTexture* targetTexture = nullptr;    // null: the frame
    PostEffects postEffects;
    bool isMain = false;

    // The enabled camera marked isMain, else the enabled one of lowest depth; null when none.
    static Camera* Main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    float Aspect() const;
    // Pixels of the view: the viewport share of the target (or of the screen).
    glm::vec2 PixelSize() const;
    // Whole target size in pixels: targetTexture, else the screen (576 x 1024 when there is none).
    glm::vec2 TargetSize() const;
    CameraView View() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

    // After the next frame (post effects included), what this camera shows is copied into target.
    void CaptureNextFrame(RenderTexture* target) { capture_ = target; }
    bool CaptureAsked() const { return capture_ != nullptr; }
    RenderTexture* TakeCapture()
    {
        RenderTexture* target = capture_;
        capture_ = nullptr;
        return target;
    }

    static void RegisterType();

private:
    // Screen pixel (top-left origin) to normalised device x, y.
    glm::vec2 ScreenToNdc(const glm::vec2& screen) const;

    RenderTexture* capture_ = nullptr;
};

} // namespace engine
