/*
 * Scrolls and tints the main texture of a renderer's material. OnEnable fetches the material and
 * seeds m_offset, Update writes colour, tiling and offset each frame, and OnDisable puts the
 * tiling and a zero offset back.
 */
#include "presentation/UVAnimation.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace
{
constexpr const char* kTexture = "_MainTex";

// Corrects by one at most, so 1.25 becomes 0.25 but 2.5 becomes 1.5. The range holds as long as
// one frame's step stays below 1.
float Wrap(float value)
{
    if (value > 1.0f)
    {
        return value - 1.0f;
    }
    if (value < -1.0f)
    {
        return value + 1.0f;
    }
    return value;
}
} // namespace

void UVAnimation::OnEnable()
{
    _renderer = GetComponent<engine::Renderer>();
    // GetMaterial needs at least one material, so the component switches itself off here.
    if (_renderer == nullptr || _renderer->MaterialCount() == 0)
    {
        engine::Log::Warning(engine::Format("UVAnimation on {0}: no renderer with a material; switched off",
                                            gameObject()->Name()));
        SetEnabled(false);
        return;
    }
    _mat = _renderer->GetMaterial();
    _mat->SetColor("_TintColor", matDefaultColor);
    m_offset = uvDefaultOffset;
    m_tiling = uvDefaultTiling;
    _mat->SetTextureOffset(kTexture, m_offset);
    _mat->SetTextureScale(kTexture, m_tiling);
    _mat->SetTextureScale(kTexture, uvDefaultTiling);
    _mat->SetTextureOffset(kTexture, {0.0f, 0.0f});
}

void UVAnimation::Update()
{
    if (!_mat)
    {
        return;
    }
    // Written every frame, even at zero speed, so that changes to the public colour and tiling
    // show without a new enable.
    _mat->SetColor("_TintColor", matDefaultColor);
    _mat->SetTextureScale(kTexture, uvDefaultTiling);
    _mat->SetTextureOffset(kTexture, m_offset);
    if (uvOffsetSpeed == glm::vec2(0.0f))
    {
        return;
    }
    // Scaled time stops with a paused clock, while unscaled time keeps the texture moving.
    const float dt = pauseTimer ? engine::Clock::DeltaTime() : engine::Clock::UnscaledDeltaTime();
    m_offset.x = Wrap(m_offset.x + uvOffsetSpeed.x * dt);
    m_offset.y = Wrap(m_offset.y + uvOffsetSpeed.y * dt);
    _mat->SetTextureOffset(kTexture, m_offset);
}

void UVAnimation::OnDisable()
{
    if (_mat)
    {
        // m_offset keeps its value here; the next OnEnable starts it again from uvDefaultOffset.
        _mat->SetTextureScale(kTexture, uvDefaultTiling);
        _mat->SetTextureOffset(kTexture, {0.0f, 0.0f});
    }
}

void UVAnimation::OnDestroy()
{
    _mat.reset();
    _renderer = nullptr;
}

void RegisterUVAnimation()
{
    using C = UVAnimation;
    engine::TypeRegistry::Register<UVAnimation>("UVAnimation")
        .Field("pauseTimer", &C::pauseTimer)
        .Field("uvDefaultTiling", &C::uvDefaultTiling)
        .Field("uvDefaultOffset", &C::uvDefaultOffset)
        .Field("uvOffsetSpeed", &C::uvOffsetSpeed)
        .Field("matDefaultColor", &C::matDefaultColor);
}
