/*
 * Keeps the engine's GLSL as string constants and hands it to Shader, packed into pass and shader
 * descriptions. RegisterBuiltinShaders runs four group functions, and each fills in descriptions,
 * often by copying an earlier one and changing a few fields, then registers them. Fragment() puts
 * the common helpers ahead of each fragment body, and FullScreenPass() does the same for
 * screen-wide effects. Variants come from #define lines set in front of a body or from keywords
 * that the text tests. The texts use u_ uniforms and a_ attributes without declaring them, so
 * those declarations have to be put ahead when a shader is compiled.
 */
#include "engine/render/BuiltinShaders.h"

#include "engine/render/Shader.h"

#include <string>

namespace engine
{
namespace
{
// ---- shared GLSL pieces -------------------------------------------------------------------------

constexpr const char* MeshVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Colour;
uniform vec4 _MainTex_ST;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Colour = a_Colour;
    gl_Position = u_ViewProj * world;
}
)";

// Particles and trails are built in world space on the CPU.
constexpr const char* WorldVertex = R"(
out vec3 v_WorldPos;
out vec2 v_UV;
out vec4 v_Colour;
uniform vec4 _MainTex_ST;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Colour = a_Colour;
    gl_Position = u_ViewProj * world;
}
)";

// Makes one oversized triangle from the vertex number alone, so it reads no vertex attributes.
// Numbers 0, 1 and 2 give p = (0,0), (2,0) and (0,2), thus the corners (-1,-1), (3,-1) and (-1,3).
// The triangle covers the whole screen without a diagonal seam, and v_UV runs from 0 to 1 across
// the visible part. The draw has to supply exactly these three numbers, starting at 0.
constexpr const char* FullScreenVertex = R"(
out vec2 v_UV;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Declares o_Colour, so the bodies must not declare it again. Without the keyword CLIP_RECT
// expands to nothing, which lets bodies call it unconditionally; it carries its own semicolon. In
// SkyColour a larger blur widens the gradient and makes the window of light broader and fainter.
// At blur 0 the top colour is reached at y = 0.55; at blur 1 the ramp ends at 1.6, beyond what y
// can reach, so straight up still keeps about 32% of the horizon colour.
constexpr const char* FragmentHelpers = R"(
out vec4 o_Colour;
#ifdef ENABLE_CLIP_RECT
uniform vec4 _ClipRect;
#define CLIP_RECT(p) if (p.x < _ClipRect.x || p.y < _ClipRect.y || p.x > _ClipRect.z || p.y > _ClipRect.w) discard;
#else
#define CLIP_RECT(p)
#endif

// The sky the reflective shaders mirror: a three-colour gradient with a soft window of light.
vec3 SkyColour(vec3 dir, float blur)
{
    float y = clamp(dir.y, -1.0, 1.0);
    vec3 up = mix(u_SkyHorizon.rgb, u_SkyTop.rgb, smoothstep(0.0, mix(0.55, 1.6, blur), y));
    vec3 down = mix(u_SkyHorizon.rgb, u_SkyBottom.rgb, smoothstep(0.0, mix(0.45, 1.4, blur), -y));
    vec3 sky = y >= 0.0 ? up : down;
    float across = dir.x * 0.6 + dir.y * 0.8 - 0.45;
    float window = exp(-across * across * mix(40.0, 4.0, blur));
    return sky + vec3(window) * mix(0.9, 0.25, blur);
}
)";

std::string Fragment(const char* body)
{
    // The helpers go first because GLSL needs a macro, function or output declared before its use.
    // A #define at the head of the body therefore comes after the helpers and affects the body
    // alone.
    return std::string(FragmentHelpers) + body;
}

// Has to match the name tested by #ifdef in FragmentHelpers letter for letter; otherwise switching
// the keyword on would leave CLIP_RECT empty.
constexpr const char* KeywordClip = "ENABLE_CLIP_RECT";

// ---- glass ------------------------------------------------------------------------------------

constexpr const char* GlassFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _ColorGlass;
uniform float _EmissiveIntensity;
uniform vec4 _SpecColor;
uniform float _SpecularIntensity;
uniform float _FresnelStrength;
uniform float _Glossiness;
uniform float _NormalIntensity;
uniform float _ReflectionIntensity;
uniform float _BlurReflection;
uniform float _Refraction;
uniform float _Transparency;
uniform float _RefractionOffsetX;
uniform float _RefractionOffsetY;
#ifdef GLASS_REFRACT
uniform sampler2D _GrabTexture;
#endif

void main()
{
    CLIP_RECT(v_WorldPos)
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing)
    {
        n = -n;
    }
    // A faint ripple, so the faces catch the light unevenly as real glass does.
    vec3 p = v_WorldPos;
    vec3 ripple = vec3(sin(p.y * 9.0 + p.x * 3.0), sin(p.x * 11.0 - p.z * 5.0), sin(p.z * 7.0 + p.y * 4.0));
    n = normalize(n + ripple * 0.06 * _NormalIntensity);

    vec3 v = normalize(u_CameraPos - v_WorldPos);
    vec3 l = -u_LightDir;
    vec3 h = normalize(l + v);
    float ndv = clamp(abs(dot(n, v)), 0.0, 1.0);
    float wrap = max(dot(n, l), 0.0) * 0.6 + 0.4;
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float shininess = exp2(mix(3.0, 11.0, gloss));
    float spec = pow(max(dot(n, h), 0.0), shininess) * _SpecularIntensity * mix(1.0, 4.0, gloss);
    float fresnel = clamp(_FresnelStrength * pow(1.0 - ndv, 2.5), 0.0, 1.0);

    vec3 tint = _ColorGlass.rgb * v_Colour.rgb;
    float blur = clamp(_BlurReflection, 0.0, 1.0);
    vec3 reflection = SkyColour(reflect(-v, n), blur) * _ReflectionIntensity;
    // The rim lights up in the colour of the sky it reflects, so clear glass takes the scene's tint.
    vec3 rim = mix(tint, u_SkyHorizon.rgb, 0.6) * 1.25;

    vec3 colour = tint * (u_Ambient.rgb + u_LightColor.rgb * wrap) * 0.75
                + tint * _EmissiveIntensity
                + reflection * (0.18 + 0.82 * fresnel)
                + rim * fresnel
                + _SpecColor.rgb * spec;
    float body = clamp(_ColorGlass.a * v_Colour.a, 0.0, 1.0);
    float alpha = clamp(body + fresnel * 0.8 + spec * 0.5, 0.0, 1.0);
    float fade = clamp(_Transparency, 0.0, 1.0);

#ifdef GLASS_REFRACT
    // What lies behind, seen through the glass: bent by the normal and tinted by the body colour.
    vec2 uv = gl_FragCoord.xy * u_ScreenParams.zw;
    uv += n.xy * _Refraction * 0.04 + vec2(_RefractionOffsetX, _RefractionOffsetY) * 0.01;
    vec3 behind = texture(_GrabTexture, clamp(uv, vec2(0.001), vec2(0.999))).rgb;
    vec3 through = behind * mix(vec3(1.0), tint, clamp(body * 1.5, 0.0, 1.0));
    colour = mix(through, colour, alpha);
    alpha = mix(alpha, 1.0, 0.6);
#endif
    o_Colour = vec4(colour, alpha * fade);
}
)";

// Gives both glass qualities one set of names and defaults, so a material can change quality and
// keep its values. The low quality accepts "_Refraction" and the two offsets too, but they change
// nothing there, as GlassFragment reads them only under GLASS_REFRACT.
std::vector<ShaderProperty> GlassProperties()
{
    // A Float entry holds its value in the first component and leaves the other three at zero.
    // "_ClipRect" is min x, min y, max x, max y; the huge default keeps the glass visible when the
    // clip keyword is on but no rect was set.
    return {
        {"_ColorGlass", PropertyKind::Vector, {0.45f, 0.75f, 1.0f, 0.35f}},
        {"_EmissiveIntensity", PropertyKind::Float, {0.15f, 0, 0, 0}},
        {"_SpecColor", PropertyKind::Vector, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"_SpecularIntensity", PropertyKind::Float, {1.0f, 0, 0, 0}},
        {"_FresnelStrength", PropertyKind::Float, {1.2f, 0, 0, 0}},
        {"_Glossiness", PropertyKind::Float, {0.8f, 0, 0, 0}},
        {"_NormalIntensity", PropertyKind::Float, {0.3f, 0, 0, 0}},
        {"_ReflectionIntensity", PropertyKind::Float, {0.6f, 0, 0, 0}},
        {"_BlurReflection", PropertyKind::Float, {0.2f, 0, 0, 0}},
        {"_Refraction", PropertyKind::Float, {0.5f, 0, 0, 0}},
        {"_Transparency", PropertyKind::Float, {1.0f, 0, 0, 0}},
        {"_RefractionOffsetX", PropertyKind::Float, {0.0f, 0, 0, 0}},
        {"_RefractionOffsetY", PropertyKind::Float, {0.0f, 0, 0, 0}},
        {"_ClipRect", PropertyKind::Vector, {-1e9f, -1e9f, 1e9f, 1e9f}},
    };
}

// Builds two passes from one GLSL body: a plain front pass for the low quality, and a copy of it
// with refraction switched on for the high one. Changes to the blend, cull or depth fields of the
// plain pass reach both, as long as they are made before the copy is taken.
void RegisterGlass()
{
    ShaderPassDesc front;
    front.vertex = MeshVertex;
    front.fragment = Fragment(GlassFragment);
    front.blend = BlendMode::Alpha;
    front.cull = CullMode::Back;
    // Glass blends over what is behind it. Writing depth would make it hide transparent things
    // drawn later but lying further back.
    front.depthWrite = false;

    // The high quality sees what lies behind through the front faces; its back faces would be
    // almost hidden by that, so they are not drawn (they cost a third of the frame on a software
    // rasteriser).
    ShaderPassDesc refractingFront = front;
    // The newline ends the #define, so it must stay. With refraction the shader mixes the bent
    // background in by itself and then raises alpha to 0.6 + 0.4 * alpha, so the sharp background
    // hardly shows through a second time. A body alpha of 0.35 without rim or highlight comes out
    // as 0.74, before "_Transparency" scales it.
    refractingFront.fragment = "#define GLASS_REFRACT\n" + Fragment(GlassFragment);

    ShaderDesc high;
    high.name = "Custom/MyGlass";
    high.passes = {refractingFront};
    high.properties = GlassProperties();
    high.keywords = {KeywordClip};
    high.renderQueue = RenderQueue::Transparent;
    // Goes together with GLASS_REFRACT: the refracting pass samples "_GrabTexture", which is
    // declared only under that define.
    high.grabTexture = true;
    Shader::Register(high);

    // Copies properties, keywords and queue from the high quality. The name, the pass list and the
    // grab flag must all be replaced, or the low quality would still ask for the scene copy it
    // never samples.
    ShaderDesc low = high;
    low.name = "Custom/MyGlassLow";
    low.passes = {front};
    low.grabTexture = false;
    Shader::Register(low);

    Shader::RegisterAlias("Ringshot/Glass", "Custom/MyGlass");
    Shader::RegisterAlias("Ringshot/GlassLow", "Custom/MyGlassLow");
}

// ---- plain surfaces ---------------------------------------------------------------------------

constexpr const char* UnlitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main()
{
    CLIP_RECT(v_WorldPos)
    o_Colour = texture(_MainTex, v_UV) * _Color * v_Colour;
}
)";

// Diffuse light plus a half-vector highlight, a mirrored sky and emission. The alpha of
// "_SpecColor" and "_ReflectColor" is the strength of that term, not an opacity. Glossiness sets
// the highlight exponent as a power of two: 0 gives 4, 0.5 gives 64 and 1 gives 1024, and it also
// sharpens the reflected sky. The normal is turned round on back faces so that they are lit from
// the side being seen.
constexpr const char* LitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _SpecColor;
uniform vec4 _ReflectColor;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
void main()
{
    CLIP_RECT(v_WorldPos)
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing)
    {
        n = -n;
    }
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    vec3 l = -u_LightDir;
    vec3 h = normalize(l + v);
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Colour;
    float diffuse = max(dot(n, l), 0.0);
    float shininess = exp2(mix(2.0, 10.0, clamp(_Glossiness, 0.0, 1.0)));
    float spec = pow(max(dot(n, h), 0.0), shininess);
    vec3 colour = albedo.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse)
                + _SpecColor.rgb * _SpecColor.a * spec
                + _ReflectColor.rgb * _ReflectColor.a * SkyColour(reflect(-v, n), 1.0 - _Glossiness)
                + _EmissionColor.rgb;
    o_Colour = vec4(colour, albedo.a);
}
)";

// Also clipped by the world rect "_MinX" .. "_MaxY" that particles inside interface masks get per
// renderer (open by default).
constexpr const char* TintFragment = R"(
in vec3 v_WorldPos;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
uniform float _MinX;
uniform float _MinY;
uniform float _MaxX;
uniform float _MaxY;
void main()
{
    CLIP_RECT(v_WorldPos)
    if (v_WorldPos.x < _MinX || v_WorldPos.y < _MinY || v_WorldPos.x > _MaxX || v_WorldPos.y > _MaxY)
    {
        discard;
    }
    o_Colour = texture(_MainTex, v_UV) * _TintColor * v_Colour;
}
)";

// Puts the rim into alpha only and leaves the colour even. A surface facing the camera gets 0 and
// one seen edge-on gets 1; with power 2, a dot product of 0.5 gives 0.25. The floor of 0.01 keeps
// the exponent above zero, because GLSL leaves pow(0, 0) undefined.
constexpr const char* FresnelFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _FresnelTint;
uniform float _FresnelPower;
void main()
{
    CLIP_RECT(v_WorldPos)
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float rim = pow(1.0 - clamp(abs(dot(n, v)), 0.0, 1.0), max(_FresnelPower, 0.01));
    o_Colour = vec4(_FresnelTint.rgb * v_Colour.rgb, _FresnelTint.a * rim * v_Colour.a);
}
)";

// Drops the pixels whose noise lies under "_Amount". The two noise layers are weighted 0.7 and
// 0.3, so n stays within 0 to 1: an amount of 0 removes nothing and 1 removes practically
// everything. The next 0.06 of noise above the cut fades from the edge colour back to the surface;
// at amount 0.5, n = 0.53 is half edge colour. The step() switches the edge off at amount 0, where
// low-noise spots would otherwise glow on an intact surface.
constexpr const char* DissolveFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Colour;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Amount;
uniform vec4 _EdgeColor;
float Hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}
float Noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), f.x), f.y);
}
void main()
{
    CLIP_RECT(v_WorldPos)
    float n = Noise(v_UV * 24.0) * 0.7 + Noise(v_UV * 61.0) * 0.3;
    if (n < _Amount)
    {
        discard;
    }
    vec4 colour = texture(_MainTex, v_UV) * _Color * v_Colour;
    float edge = 1.0 - smoothstep(_Amount, _Amount + 0.06, n);
    o_Colour = vec4(mix(colour.rgb, _EdgeColor.rgb, edge * step(0.001, _Amount)), colour.a);
}
)";

// Works by copying descriptions: the opaque pass is the base of the lit and dissolve shaders, the
// additive pass that of the fresnel one, and the particle shaders derive from the additive shader.
// A change to a base also reaches the copies taken after it, so check those before editing one.
void RegisterSurfaces()
{
    ShaderPassDesc opaque;
    opaque.vertex = MeshVertex;
    opaque.fragment = Fragment(UnlitFragment);

    ShaderDesc unlit;
    unlit.name = "Ringshot/Unlit";
    unlit.passes = {opaque};
    unlit.properties = {{"_Color", PropertyKind::Vector, {1, 1, 1, 1}}, {"_MainTex", PropertyKind::Texture, {}}};
    unlit.keywords = {KeywordClip};
    Shader::Register(unlit);

    // Takes over the texts and properties of the opaque shader; only how the pass is drawn
    // differs. The copy has its own pass list, so the edits below leave the opaque description as
    // it was.
    ShaderDesc unlitTransparent = unlit;
    unlitTransparent.name = "Ringshot/UnlitTransparent";
    unlitTransparent.passes[0].blend = BlendMode::Alpha;
    unlitTransparent.passes[0].depthWrite = false;
    // Both sides are drawn, so a flat quad stays visible from behind.
    unlitTransparent.passes[0].cull = CullMode::Off;
    unlitTransparent.renderQueue = RenderQueue::Transparent;
    Shader::Register(unlitTransparent);

    ShaderDesc lit;
    lit.name = "Ringshot/Lit";
    lit.passes = {opaque};
    lit.passes[0].fragment = Fragment(LitFragment);
    // "_ReflectColor" starts with zero colour and alpha, so a material mirrors no sky until it
    // sets both. "_EmissionColor" starts black and adds nothing; its alpha is not read.
    lit.properties = {{"_Color", PropertyKind::Vector, {1, 1, 1, 1}},
                      {"_MainTex", PropertyKind::Texture, {}},
                      {"_SpecColor", PropertyKind::Vector, {0.5f, 0.5f, 0.5f, 1}},
                      {"_ReflectColor", PropertyKind::Vector, {0, 0, 0, 0}},
                      {"_EmissionColor", PropertyKind::Vector, {0, 0, 0, 1}},
                      {"_Glossiness", PropertyKind::Float, {0.5f, 0, 0, 0}}};
    lit.keywords = {KeywordClip};
    Shader::Register(lit);

    ShaderPassDesc additivePass;
    // This vertex text writes no normal, so only fragments that do not read v_Normal can be paired
    // with it.
    additivePass.vertex = WorldVertex;
    additivePass.fragment = Fragment(TintFragment);
    additivePass.blend = BlendMode::Additive;
    // Additive layers sum to the same result in whichever order they are drawn, so they need no
    // depth of their own.
    additivePass.depthWrite = false;
    additivePass.cull = CullMode::Off;

    ShaderDesc additive;
    additive.name = "Ringshot/Additive";
    additive.passes = {additivePass};
    // TintFragment tests this rect at every pixel, whatever the keywords, so the wide defaults are
    // what keeps unmasked particles visible. The list order matters too: the particle shader below
    // finds "_MainTex" by its position.
    additive.properties = {{"_TintColor", PropertyKind::Vector, {1, 1, 1, 1}},
                           {"_MainTex", PropertyKind::Texture, {}},
                           {"_MinX", PropertyKind::Float, {-1e9f, 0, 0, 0}},
                           {"_MinY", PropertyKind::Float, {-1e9f, 0, 0, 0}},
                           {"_MaxX", PropertyKind::Float, {1e9f, 0, 0, 0}},
                           {"_MaxY", PropertyKind::Float, {1e9f, 0, 0, 0}}};
    additive.keywords = {KeywordClip};
    additive.renderQueue = RenderQueue::Transparent;
    Shader::Register(additive);

    ShaderDesc particle = additive;
    particle.name = "Ringshot/Particle";
    // Index 1 is "_MainTex" in the list copied from the additive shader. If an entry is put ahead
    // of it there, this index has to move along.
    particle.properties[1].defaultTexture = "particle";
    Shader::Register(particle);

    // Copied after the default texture was set, so it keeps the soft dot and changes only the
    // blending. Unlike with the additive version, the drawing order of overlapping particles now
    // shows in the picture.
    ShaderDesc particleAlpha = particle;
    particleAlpha.name = "Ringshot/ParticleAlpha";
    particleAlpha.passes[0].blend = BlendMode::Alpha;
    Shader::Register(particleAlpha);

    ShaderDesc fresnel;
    fresnel.name = "Ringshot/Fresnel";
    fresnel.passes = {additivePass};
    // FresnelFragment reads v_Normal, which WorldVertex does not write, so the pass copied from
    // the additive shader needs the mesh vertex text instead.
    fresnel.passes[0].vertex = MeshVertex;
    fresnel.passes[0].fragment = Fragment(FresnelFragment);
    // The rim uses the absolute dot product, so back faces would glow just like front faces and
    // add a second rim on closed meshes.
    fresnel.passes[0].cull = CullMode::Back;
    fresnel.properties = {{"_FresnelTint", PropertyKind::Vector, {0.5f, 0.8f, 1.0f, 1.0f}},
                          {"_FresnelPower", PropertyKind::Float, {2.0f, 0, 0, 0}}};
    fresnel.keywords = {KeywordClip};
    fresnel.renderQueue = RenderQueue::Transparent;
    Shader::Register(fresnel);

    ShaderDesc dissolve;
    dissolve.name = "Ringshot/Dissolve";
    dissolve.passes = {opaque};
    dissolve.passes[0].fragment = Fragment(DissolveFragment);
    // The holes open a view of the inside of the mesh, so its back faces have to be drawn. The
    // holes come from discard rather than blending, which is why the opaque pass can serve as the
    // base.
    dissolve.passes[0].cull = CullMode::Off;
    dissolve.properties = {{"_Color", PropertyKind::Vector, {1, 1, 1, 1}},
                           {"_MainTex", PropertyKind::Texture, {}},
                           {"_Amount", PropertyKind::Float, {0, 0, 0, 0}},
                           {"_EdgeColor", PropertyKind::Vector, {1.0f, 0.8f, 0.3f, 1.0f}}};
    dissolve.keywords = {KeywordClip};
    Shader::Register(dissolve);
}

// ---- sky and 2D -------------------------------------------------------------------------------

// The turn is applied per corner: a rotation is linear, so the interpolated direction is the same,
// without a sine and a cosine at every pixel.
constexpr const char* SkyVertex = R"(
uniform float _Rotation;
out vec3 v_Direction;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    mat4 inverseViewProjection = inverse(u_Proj * mat4(mat3(u_View)));
    vec4 world = inverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 d = world.xyz / world.w;
    float a = radians(_Rotation);
    v_Direction = vec3(d.x * cos(a) - d.z * sin(a), d.y, d.x * sin(a) + d.z * cos(a));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* SkyFragment = R"(
in vec3 v_Direction;
uniform vec4 _Tint;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
#ifdef SKYBOX_PANORAMA
// The colour is soft and kept small; the stars, sharp, are one grey byte a pixel of white over it.
uniform sampler2D _MainTex;
uniform sampler2D _StarTex;
#endif
void main()
{
    vec3 d = normalize(v_Direction);
#ifdef SKYBOX_PANORAMA
    vec2 uv = vec2(atan(d.z, d.x) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    vec3 sky = mix(texture(_MainTex, uv).rgb, vec3(1.0), texture(_StarTex, uv).r);
#else
    vec3 sky = d.y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(d.y, 0.6))
                          : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-d.y, 0.5));
#endif
    o_Colour = vec4(sky * _Tint.rgb, 1.0);
}
)";

// Applies the projection alone, without model or view matrix, so positions must already be in the
// units of that projection. The z of the vertex is ignored, and draw order alone decides what lies
// on top.
constexpr const char* UiVertex = R"(
out vec2 v_UV;
out vec4 v_Colour;
void main()
{
    v_UV = a_UV;
    v_Colour = a_Colour;
    gl_Position = u_Proj * vec4(a_Position.xy, 0.0, 1.0);
}
)";

// UI_SOLID: quads of the plain white texture (dims, panels, bars) are their vertex colour alone; a
// software rasteriser spends most of a full-screen quad on the texture fetch otherwise.
constexpr const char* UiFragment = R"(
in vec2 v_UV;
in vec4 v_Colour;
uniform sampler2D _MainTex;
void main()
{
#ifdef UI_SOLID
    o_Colour = v_Colour;
#else
    o_Colour = texture(_MainTex, v_UV) * v_Colour;
#endif
}
)";

// Sky and interface both leave depth untested and unwritten, so only their place in the drawing
// order keeps one behind the scene and the other in front. The queues set here express that order.
void RegisterSkyAndUi()
{
    ShaderPassDesc skyPass;
    skyPass.vertex = SkyVertex;
    skyPass.fragment = Fragment(SkyFragment);
    skyPass.cull = CullMode::Off;
    skyPass.depthWrite = false;
    // SkyVertex places the sky exactly at the far plane, where a strict depth test against a
    // cleared buffer would reject it. Without the test it covers whatever is already there, so it
    // has to be drawn before the scene.
    skyPass.depthTest = false;
    ShaderDesc sky;
    sky.name = "Ringshot/Skybox";
    sky.passes = {skyPass};
    // The default textures matter only with the panorama keyword. Black for "_StarTex" means a
    // star weight of 0, so a panorama without a star image shows its plain colour.
    sky.properties = {{"_Tint", PropertyKind::Vector, {1, 1, 1, 1}},
                      {"_Rotation", PropertyKind::Float, {0, 0, 0, 0}},
                      {"_TopColor", PropertyKind::Vector, {0.16f, 0.3f, 0.62f, 1}},
                      {"_HorizonColor", PropertyKind::Vector, {0.55f, 0.68f, 0.9f, 1}},
                      {"_BottomColor", PropertyKind::Vector, {0.1f, 0.12f, 0.2f, 1}},
                      {"_MainTex", PropertyKind::Texture, {}, "grey"},
                      {"_StarTex", PropertyKind::Texture, {}, "black"}};
    sky.keywords = {"SKYBOX_PANORAMA"};
    sky.renderQueue = RenderQueue::Background;
    Shader::Register(sky);

    ShaderPassDesc uiPass;
    uiPass.vertex = UiVertex;
    // Goes through Fragment() for the o_Colour declaration; the body uses neither the clip macro
    // nor the sky function, so the clip keyword is not listed for this shader.
    uiPass.fragment = Fragment(UiFragment);
    uiPass.blend = BlendMode::Alpha;
    uiPass.cull = CullMode::Off;
    uiPass.depthWrite = false;
    uiPass.depthTest = false;
    ShaderDesc ui;
    ui.name = "Ringshot/UI";
    ui.passes = {uiPass};
    ui.properties = {{"_MainTex", PropertyKind::Texture, {}}};
    ui.keywords = {"UI_SOLID"};
    ui.renderQueue = RenderQueue::Overlay;
    Shader::Register(ui);
}

// ---- full-screen passes -----------------------------------------------------------------------

constexpr const char* CopyFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
void main()
{
    o_Colour = texture(_MainTex, v_UV);
}
)";

// A 9-tap Gaussian folded into 5 bilinear fetches.
constexpr const char* BlurFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurIntensity;
void main()
{
    vec2 step = BLUR_DIRECTION * _MainTex_TexelSize.xy * _BlurIntensity;
    vec4 c = texture(_MainTex, v_UV) * 0.2270270270;
    c += texture(_MainTex, v_UV + step * 1.3846153846) * 0.3162162162;
    c += texture(_MainTex, v_UV - step * 1.3846153846) * 0.3162162162;
    c += texture(_MainTex, v_UV + step * 3.2307692308) * 0.0702702703;
    c += texture(_MainTex, v_UV - step * 3.2307692308) * 0.0702702703;
    o_Colour = c;
}
)";

// Bright parts of the frame at a quarter of its size: a tent-weighted 8 x 8 box of source pixels
// (16 bilinear fetches), each fetch passed through a soft threshold first.
constexpr const char* BloomPrefilterFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Threshold;
uniform float _SoftKnee;
vec3 Bright(vec2 uv)
{
    vec3 c = texture(_MainTex, uv).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    // Pixels past the threshold glow with their whole colour: an 8-bit frame has nothing brighter
    // than white, so subtracting the threshold would leave almost no glow.
    float knee = max(_Threshold * _SoftKnee * 0.5, 1e-4);
    return c * smoothstep(_Threshold - knee, _Threshold + knee, brightness);
}
void main()
{
    vec2 t = _MainTex_TexelSize.xy;
    vec3 sum = vec3(0.0);
    float weights[4] = float[4](1.0, 2.0, 2.0, 1.0);
    float offsets[4] = float[4](-3.0, -1.0, 1.0, 3.0);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            sum += Bright(v_UV + vec2(offsets[x], offsets[y]) * t) * (weights[x] * weights[y]);
        }
    }
    o_Colour = vec4(sum / 36.0, 1.0);
}
)";

// A 3 x 3 tent of bilinear fetches: one more spread of the glow at the same size.
constexpr const char* BloomSpreadFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Radius;
void main()
{
    vec2 t = _MainTex_TexelSize.xy * _Radius;
    vec3 c = texture(_MainTex, v_UV).rgb * 4.0;
    c += (texture(_MainTex, v_UV + vec2(t.x, 0.0)).rgb + texture(_MainTex, v_UV - vec2(t.x, 0.0)).rgb
        + texture(_MainTex, v_UV + vec2(0.0, t.y)).rgb + texture(_MainTex, v_UV - vec2(0.0, t.y)).rgb) * 2.0;
    c += texture(_MainTex, v_UV + t).rgb + texture(_MainTex, v_UV - t).rgb
       + texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb + texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb;
    o_Colour = vec4(c / 16.0, 1.0);
}
)";

// The glow, read from the quarter-size image through four bilinear fetches. BLOOM_ADD: drawn with
// additive blending onto the frame itself (pass 1 over the whole frame, pass 2 over the tiles that
// have glow); else the frame is read as _MainTex and the sum written.
constexpr const char* BloomCompositeFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform vec4 _BloomTex_TexelSize;
uniform float _Intensity;
uniform float _Radius;
uniform vec4 _BloomTint;
void main()
{
    vec2 t = _BloomTex_TexelSize.xy * 0.75 * _Radius;
    vec3 bloom = texture(_BloomTex, v_UV + vec2(-t.x, -t.y)).rgb + texture(_BloomTex, v_UV + vec2(t.x, -t.y)).rgb
               + texture(_BloomTex, v_UV + vec2(-t.x, t.y)).rgb + texture(_BloomTex, v_UV + vec2(t.x, t.y)).rgb;
    bloom *= 0.25 * _BloomTint.rgb * _Intensity;
#ifdef BLOOM_ADD
    // Most of the frame gets no glow; leaving it alone saves the blend.
    if (max(bloom.r, max(bloom.g, bloom.b)) < 0.002)
    {
        discard;
    }
    o_Colour = vec4(bloom, 1.0);
#else
    vec4 scene = texture(_MainTex, v_UV);
    o_Colour = vec4(scene.rgb + bloom, scene.a);
#endif
}
)";

// The glow composite drawn as a grid of screen tiles (BloomTiles in Bloom.cpp): a tile whose pixels
// would all find no glow collapses to nothing, so only tiles near bright parts run the composite.
// Position and UV: the corner in screen UV; colour: the tile's rect (min xy, max xy).
constexpr const char* BloomTileVertex = R"(
out vec2 v_UV;
uniform sampler2D _BloomTex;
uniform vec4 _BloomTex_TexelSize;
uniform float _Intensity;
uniform float _Radius;
uniform vec4 _BloomTint;
void main()
{
    v_UV = a_UV;
    // Glow texels the tile's pixels can read: four fetches 0.75 * radius texels out, each bilinear.
    vec2 size = _BloomTex_TexelSize.zw;
    float reach = 0.75 * abs(_Radius) + 1.0;
    ivec2 top = ivec2(size) - 1;
    ivec2 first = clamp(ivec2(floor(a_Colour.xy * size - reach)), ivec2(0), top);
    ivec2 last = clamp(ivec2(ceil(a_Colour.zw * size + reach)), ivec2(0), top);
    float peak = 0.0;
    for (int y = first.y; y <= last.y; y += 2)
    {
        for (int x = first.x; x <= last.x; x += 2)
        {
            // At the shared corner of four texels: their mean, so no texel is skipped.
            vec3 c = textureLod(_BloomTex, (vec2(x, y) + 1.0) * _BloomTex_TexelSize.xy, 0.0).rgb;
            peak = max(peak, max(c.r, max(c.g, c.b)));
        }
    }
    // A mean is at least a quarter of its brightest texel; the composite leaves pixels under 0.002.
    vec3 gain = abs(_BloomTint.rgb) * _Intensity;
    bool dark = 4.0 * peak * max(gain.r, max(gain.g, gain.b)) < 0.002;
    gl_Position = dark ? vec4(2.0, 2.0, 2.0, 1.0) : vec4(a_Position.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Takes a std::string so that callers can put #define lines ahead of the body. Fragment() copies
// the text into a new string, so the pointer from c_str() is needed only during the call. Depth
// and culling are off so that the triangle fills every pixel whatever was drawn before, and leaves
// the depth buffer alone.
ShaderPassDesc FullScreenPass(const std::string& fragment)
{
    ShaderPassDesc pass;
    pass.vertex = FullScreenVertex;
    pass.fragment = Fragment(fragment.c_str());
    pass.cull = CullMode::Off;
    pass.depthWrite = false;
    pass.depthTest = false;
    return pass;
}

// The passes of a shader are told apart by their position in the list, so add new ones at the end.
// Each shader here reads its input through "_MainTex", "_BloomTex" or both.
void RegisterFullScreen()
{
    ShaderDesc copy;
    copy.name = "Hidden/Copy";
    copy.passes = {FullScreenPass(CopyFragment)};
    copy.properties = {{"_MainTex", PropertyKind::Texture, {}}};
    Shader::Register(copy);

    ShaderDesc blur;
    blur.name = "Hidden/Blur";
    // Blurring along x and then y gives the full two-dimensional blur with 5 + 5 fetches instead
    // of 81 taps, provided the second pass reads the result of the first. Each pass must define
    // BLUR_DIRECTION, as BlurFragment has no fallback. The weights add up to 1, so brightness is
    // kept, and an intensity of 0 puts all fetches on one spot and returns the source unchanged.
    blur.passes = {FullScreenPass(std::string("#define BLUR_DIRECTION vec2(1.0, 0.0)\n") + BlurFragment),
                   FullScreenPass(std::string("#define BLUR_DIRECTION vec2(0.0, 1.0)\n") + BlurFragment)};
    blur.properties = {{"_MainTex", PropertyKind::Texture, {}}, {"_BlurIntensity", PropertyKind::Float, {1, 0, 0, 0}}};
    Shader::Register(blur);

    ShaderDesc prefilter;
    prefilter.name = "Hidden/BloomPrefilter";
    prefilter.passes = {FullScreenPass(BloomPrefilterFragment)};
    // With these defaults the knee is 0.75 * 0.5 * 0.5 = 0.1875, so glow starts at brightness
    // 0.5625, is half at 0.75 and full from 0.9375. The small floor on the knee in the shader
    // keeps the two smoothstep edges apart when the softness is 0, a case GLSL leaves undefined.
    // The 4 x 4 weights sum to 36, which is the divisor there.
    prefilter.properties = {{"_MainTex", PropertyKind::Texture, {}},
                            {"_Threshold", PropertyKind::Float, {0.75f, 0, 0, 0}},
                            {"_SoftKnee", PropertyKind::Float, {0.5f, 0, 0, 0}}};
    Shader::Register(prefilter);

    ShaderDesc spread;
    spread.name = "Hidden/BloomSpread";
    // The weights 4, four times 2 and four times 1 sum to the divisor 16, so repeating this pass
    // widens the glow without brightening it.
    spread.passes = {FullScreenPass(BloomSpreadFragment)};
    spread.properties = {{"_MainTex", PropertyKind::Texture, {}}, {"_Radius", PropertyKind::Float, {1, 0, 0, 0}}};
    Shader::Register(spread);

    ShaderDesc composite;
    composite.name = "Hidden/BloomComposite";
    ShaderPassDesc add = FullScreenPass(std::string("#define BLOOM_ADD\n") + BloomCompositeFragment);
    // The BLOOM_ADD variant outputs the glow alone, so it depends on this blend mode; without it
    // the glow would replace the frame instead of being added to it.
    add.blend = BlendMode::Additive;
    ShaderPassDesc tiles = add;
    // Keeps the fragment text and blending of the pass above and changes only where pixels are
    // drawn. It reads positions, UVs and colours, so it needs the tile mesh rather than three bare
    // vertices. All corners of a tile must carry the same rect, so that they agree on whether to
    // collapse. With a gain of 1, a peak of 0.0004 gives 4 * 0.0004 = 0.0016, under 0.002, and the
    // tile is dropped; 0.0006 gives 0.0024 and it is drawn.
    tiles.vertex = BloomTileVertex;
    composite.passes = {FullScreenPass(BloomCompositeFragment), add, tiles};
    // Black as the default "_BloomTex" means no glow: the first pass then returns the frame as it
    // is, and the additive pass discards its pixels.
    composite.properties = {{"_MainTex", PropertyKind::Texture, {}},
                            {"_BloomTex", PropertyKind::Texture, {}, "black"},
                            {"_Intensity", PropertyKind::Float, {1, 0, 0, 0}},
                            {"_Radius", PropertyKind::Float, {1, 0, 0, 0}},
                            {"_BloomTint", PropertyKind::Vector, {1, 1, 1, 1}}};
    Shader::Register(composite);
}
} // namespace

// None of the four groups uses a description built by another, so a new group can be added without
// regard to the others, as long as its shader names are its own.
void RegisterBuiltinShaders()
{
    RegisterGlass();
    RegisterSurfaces();
    RegisterSkyAndUi();
    RegisterFullScreen();
}

} // namespace engine
