// Frame time of the playing field's heaviest view: 5 rings of 12 glass arcs, lit, transparent,
// refracting, with bloom, at the 576 x 1024 portrait size, offscreen.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=8 ./RenderBench
#include "engine/app/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace
{
constexpr int Width = 576;
constexpr int Height = 1024;
constexpr int Rings = 5;
constexpr int ArcsPerRing = 12;

struct Field
{
    std::vector<SceneObject*> rings;
    Camera* camera = nullptr;
    std::shared_ptr<Material> glass;
};

// Rings from r = 1.2 outwards, each arc 28 of its 30 degrees, coloured by ring.
Field BuildField(const char* shader, bool bloom)
{
    Scene& scene = Scene::Current();
    scene.Clear();
    Field field;
    SceneObject* cameraObject = scene.CreateObject("Camera");
    cameraObject->GetTransform().SetPosition({0.0f, -1.5f, 15.0f});
    cameraObject->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    field.camera = cameraObject->AddComponent<Camera>();
    field.camera->fieldOfView = 50.0f;
    field.camera->backgroundColour = {0.07f, 0.09f, 0.16f, 1.0f};
    field.camera->postEffects.enabled = bloom;
    field.camera->postEffects.bloom.enabled = bloom;

    // A solid centre behind the glass, as the field has.
    SceneObject* centre = scene.CreateObject("Centre");
    auto* centreRenderer = centre->AddComponent<MeshRenderer>();
    centreRenderer->SetMesh(std::make_shared<Mesh>(Primitives::Sphere(0.7f, 16, 32)));
    auto solid = std::make_shared<Material>("Ringshot/Lit");
    solid->SetColor("_Color", {1.0f, 0.75f, 0.3f, 1.0f});
    centreRenderer->SetSharedMaterial(solid);

    const Colour colours[Rings] = {{0.4f, 0.8f, 1.0f, 0.35f}, {0.6f, 0.5f, 1.0f, 0.35f}, {1.0f, 0.5f, 0.7f, 0.35f},
                                   {0.5f, 1.0f, 0.7f, 0.35f}, {1.0f, 0.85f, 0.4f, 0.35f}};
    for (int r = 0; r < Rings; ++r)
    {
        SceneObject* ring = scene.CreateObject("Ring");
        auto material = std::make_shared<Material>(shader);
        material->SetColor("_ColorGlass", colours[r]);
        const float inner = 1.2f + 0.55f * static_cast<float>(r);
        for (int a = 0; a < ArcsPerRing; ++a)
        {
            SceneObject* arc = scene.CreateObject("Arc", ring);
            auto* renderer = arc->AddComponent<MeshRenderer>();
            renderer->SetMesh(std::make_shared<Mesh>(
                Primitives::Arc(inner, inner + 0.25f, 0.3f, static_cast<float>(a) * 30.0f + 1.0f, 28.0f, 12)));
            renderer->SetSharedMaterial(material);
        }
        field.rings.push_back(ring);
    }
    return field;
}

OffscreenContext& Context()
{
    static OffscreenContext context;
    return context;
}

void RenderField(benchmark::State& state, const char* name, const char* shader, bool bloom)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!Context().Valid())
    {
        state.SkipWithError(("no GL context: " + Context().Reason()).c_str());
        return;
    }
    static const bool registered = [] {
        RegisterEngineTypes();
        return true;
    }();
    (void)registered;
    Field field = BuildField(shader, bloom);
    float angle = 0.0f;
    auto frame = [&] {
        angle += 0.8f / 60.0f;
        for (std::size_t r = 0; r < field.rings.size(); ++r)
        {
            const float direction = r % 2 == 0 ? 1.0f : -1.0f;
            field.rings[r]->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(angle) * direction});
        }
        RenderSystem::RenderFrame({Width, Height}, false);
        Graphics::Finish();
    };
    // Warm up: shaders compile and Mesa's caches fill on the first frames.
    for (int i = 0; i < 10; ++i)
    {
        frame();
    }
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    const FrameStats stats = RenderSystem::LastStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT"))
    {
        RenderSystem::SaveScreenshotPng(std::string(shot) + "-" + name + ".png");
    }
    Scene::Current().Clear();
    Scene::Current().FlushDestroyed();
}

void HighQualityWithBloom(benchmark::State& state)
{
    RenderField(state, "high-bloom", "Custom/MyGlass", true);
}
void HighQualityNoBloom(benchmark::State& state)
{
    RenderField(state, "high", "Custom/MyGlass", false);
}
void LowQuality(benchmark::State& state)
{
    RenderField(state, "low", "Custom/MyGlassLow", false);
}
} // namespace

BENCHMARK(HighQualityWithBloom)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(HighQualityNoBloom)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LowQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
