// Frame time of the playing field's view against its work: rings of glass arcs (lit, transparent,
// refracting) around a solid centre, with balls in flight, at the 576 x 1024 portrait size,
// offscreen. Arguments: rings, arcs per ring, balls. 5 rings of 12 arcs is the heaviest field.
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
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace
{
constexpr int Width = 576;
constexpr int Height = 1024;
constexpr int MaxRings = 5;

struct Work
{
    int rings = 5;
    int arcsPerRing = 12;
    int balls = 0;
};

struct Field
{
    std::vector<SceneObject*> rings;
    std::vector<SceneObject*> balls;
    Camera* camera = nullptr;
    std::shared_ptr<Material> glass;
};

// Rings from r = 1.2 outwards, each arc leaving a 2 degree gap, coloured by ring; balls fly from
// the launcher below towards the centre.
Field BuildField(const char* shader, bool bloom, const Work& work)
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

    const Colour colours[MaxRings] = {{0.4f, 0.8f, 1.0f, 0.35f}, {0.6f, 0.5f, 1.0f, 0.35f}, {1.0f, 0.5f, 0.7f, 0.35f},
                                   {0.5f, 1.0f, 0.7f, 0.35f}, {1.0f, 0.85f, 0.4f, 0.35f}};
    const float slot = 360.0f / static_cast<float>(std::max(work.arcsPerRing, 1));
    for (int r = 0; r < work.rings; ++r)
    {
        SceneObject* ring = scene.CreateObject("Ring");
        auto material = std::make_shared<Material>(shader);
        material->SetColor("_ColorGlass", colours[r % MaxRings]);
        const float inner = 1.2f + 0.55f * static_cast<float>(r);
        for (int a = 0; a < work.arcsPerRing; ++a)
        {
            SceneObject* arc = scene.CreateObject("Arc", ring);
            auto* renderer = arc->AddComponent<MeshRenderer>();
            renderer->SetMesh(std::make_shared<Mesh>(Primitives::Arc(
                inner, inner + 0.25f, 0.3f, static_cast<float>(a) * slot + 1.0f, slot - 2.0f, 12)));
            renderer->SetSharedMaterial(material);
        }
        field.rings.push_back(ring);
    }
    auto ballMesh = std::make_shared<Mesh>(Primitives::Sphere(0.18f, 12, 24));
    auto ballMaterial = std::make_shared<Material>("Ringshot/Lit");
    ballMaterial->SetColor("_Color", {0.9f, 0.95f, 1.0f, 1.0f});
    for (int b = 0; b < work.balls; ++b)
    {
        SceneObject* ball = scene.CreateObject("Ball");
        auto* renderer = ball->AddComponent<MeshRenderer>();
        renderer->SetMesh(ballMesh);
        renderer->SetSharedMaterial(ballMaterial);
        field.balls.push_back(ball);
    }
    return field;
}

// CPU time of the whole process (the rasteriser's threads included), in milliseconds: the work a
// frame takes, which a loaded machine changes far less than the wall-clock time.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

OffscreenContext& Context()
{
    static OffscreenContext context;
    return context;
}

// The yardstick for the camera's bloom: a lean half-resolution bloom of a similar look drawn after
// the frame: a one-fetch bright pass into a half-size image, a horizontal and a vertical Gaussian
// pass, then the glow added over the whole frame with one fetch; four passes, each waiting on the one
// before.
std::shared_ptr<Shader> HalfBloomShader()
{
    const char* vertex = R"(
out vec2 v_UV;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
    ShaderPassDesc bright;
    bright.vertex = vertex;
    bright.fragment = R"(
out vec4 o_Colour;
in vec2 v_UV;
uniform sampler2D _MainTex;
void main()
{
    vec3 c = texture(_MainTex, v_UV).rgb;
    o_Colour = vec4(c * smoothstep(0.5625, 0.9375, max(c.r, max(c.g, c.b))), 1.0);
}
)";
    bright.cull = CullMode::Off;
    bright.depthTest = false;
    bright.depthWrite = false;
    ShaderPassDesc add = bright;
    add.fragment = R"(
out vec4 o_Colour;
in vec2 v_UV;
uniform sampler2D _BloomTex;
void main()
{
    vec3 glow = texture(_BloomTex, v_UV).rgb;
    if (max(glow.r, max(glow.g, glow.b)) < 0.002)
    {
        discard;
    }
    o_Colour = vec4(glow, 1.0);
}
)";
    add.blend = BlendMode::Additive;
    ShaderDesc desc;
    desc.name = "Bench/HalfResolutionBloom";
    desc.passes = {bright, add};
    desc.properties = {{"_MainTex", PropertyKind::Texture, {}}, {"_BloomTex", PropertyKind::Texture, {}, "black"}};
    return Shader::Register(desc);
}

void HalfResolutionBloom(RenderTexture& frame)
{
    static Material bloom(HalfBloomShader());
    static Material blur(Shader::Find("Hidden/Blur"));
    const int w = frame.Width() / 2;
    const int h = frame.Height() / 2;
    RenderTexture* bright = RenderTexture::GetTemporary(w, h);
    RenderTexture* across = RenderTexture::GetTemporary(w, h);
    Graphics::Blit(&frame, bright, &bloom, 0);
    blur.SetFloat("_BlurIntensity", 1.5f);
    Graphics::Blit(bright, across, &blur, 0);
    Graphics::Blit(across, bright, &blur, 1);
    bloom.SetTexture("_BloomTex", static_cast<const Texture*>(bright));
    Graphics::SetRenderTarget(&frame);
    Graphics::DrawFullScreen(bloom, 1);
    bloom.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));
    RenderTexture::ReleaseTemporary(bright);
    RenderTexture::ReleaseTemporary(across);
}

enum class Post
{
    None,
    CameraBloom,
    HalfResolutionReference,
};

void RenderField(benchmark::State& state, const char* name, const char* shader, Post post)
{
    const bool bloom = post == Post::CameraBloom;
    const Work work{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2))};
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
    Field field = BuildField(shader, bloom, work);
    float angle = 0.0f;
    int tick = 0;
    auto frame = [&] {
        angle += 0.8f / 60.0f;
        ++tick;
        for (std::size_t b = 0; b < field.balls.size(); ++b)
        {
            // Evenly spaced along the launcher-to-centre path, looping every second.
            const float along = std::fmod(static_cast<float>(tick) / 60.0f + static_cast<float>(b) /
                                                                              static_cast<float>(field.balls.size()),
                                          1.0f);
            field.balls[b]->GetTransform().SetPosition({0.0f, -7.0f + 7.0f * along, 0.0f});
        }
        for (std::size_t r = 0; r < field.rings.size(); ++r)
        {
            const float direction = r % 2 == 0 ? 1.0f : -1.0f;
            field.rings[r]->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(angle) * direction});
        }
        RenderSystem::RenderFrame({Width, Height}, false);
        if (post == Post::HalfResolutionReference)
        {
            HalfResolutionBloom(*RenderSystem::LastFrame());
        }
        Graphics::Finish();
    };
    // Warm up: shaders compile and Mesa's caches fill on the first frames.
    for (int i = 0; i < 10; ++i)
    {
        frame();
    }
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const FrameStats stats = RenderSystem::LastStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT"))
    {
        // The same frame whatever the number of iterations, so shots of two builds compare.
        angle = 0.0f;
        tick = 0;
        frame();
        RenderSystem::SaveScreenshotPng(std::string(shot) + "-" + name + "-" + std::to_string(work.rings) + "x" +
                                        std::to_string(work.arcsPerRing) + "-" + std::to_string(work.balls) +
                                        ".png");
    }
    Scene::Current().Clear();
    Scene::Current().FlushDestroyed();
}

void HighQualityWithBloom(benchmark::State& state)
{
    RenderField(state, "high-bloom", "Custom/MyGlass", Post::CameraBloom);
}
void HighQualityHalfResolutionBloom(benchmark::State& state)
{
    RenderField(state, "high-halfbloom", "Custom/MyGlass", Post::HalfResolutionReference);
}
void HighQualityNoBloom(benchmark::State& state)
{
    RenderField(state, "high", "Custom/MyGlass", Post::None);
}
void LowQuality(benchmark::State& state)
{
    RenderField(state, "low", "Custom/MyGlassLow", Post::None);
}

// Rings, arcs per ring, balls: growth along each, from the heaviest field (5 x 12, 3 balls).
void WorkRanges(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"rings", "arcs", "balls"});
    for (int rings : {1, 3, 5})
    {
        b->Args({rings, 12, 3});
    }
    for (int arcs : {4, 24})
    {
        b->Args({5, arcs, 3});
    }
    for (int balls : {0, 10})
    {
        b->Args({5, 12, balls});
    }
}
} // namespace

BENCHMARK(HighQualityWithBloom)->Apply(WorkRanges)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);
BENCHMARK(HighQualityHalfResolutionBloom)->Apply(WorkRanges)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);
BENCHMARK(HighQualityNoBloom)->Apply(WorkRanges)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);
BENCHMARK(LowQuality)->Apply(WorkRanges)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);

BENCHMARK_MAIN();
