#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/TrailRibbon.h"

namespace engine
{

// A ribbon behind the object: points are added in LateUpdate as it moves and fade out after
// `time` seconds. Setting the time to 0 (or less) clears it. Drawn with its first material
// ("Ringshot/Particle" when it has none).
class TrailRenderer : public Renderer
{
public:
    TrailRenderer();

    TrailSettings& Settings() { return ribbon_.settings; }
    const TrailRibbon& Ribbon() const { return ribbon_; }
    void SetTime(float seconds);
    void SetEmitting(bool emitting) { ribbon_.settings.emitting = emitting; }
    void Clear() { ribbon_.Clear(); }

    bool useUnscaledTime = false;

    void OnEnable() override;
    void LateUpdate() override;
    void Submit(const CameraView& view, std::vector<DrawItem>& out) override;

    static void RegisterType();

private:
    double Now() const;

    TrailRibbon ribbon_;
    Mesh mesh_;
    std::shared_ptr<Material> defaultMaterial_;
};

} // namespace engine
