#pragma once

namespace engine
{

// Registers the engine's shaders with Shader (called once, on the first lookup):
//   "Custom/MyGlass"        lit transparent glass with a bright rim, refracting a copy of what was
//                           drawn before it (alias "Ringshot/Glass"); "Custom/MyGlassLow" the same
//                           without the scene copy (alias "Ringshot/GlassLow"). Properties: "_ColorGlass",
//                           "_EmissiveIntensity", "_SpecColor", "_SpecularIntensity",
//                           "_FresnelStrength", "_Glossiness", "_NormalIntensity",
//                           "_ReflectionIntensity", "_BlurReflection", "_Refraction",
//                           "_Transparency", "_RefractionOffsetX", "_RefractionOffsetY".
//   "Ringshot/Unlit", "Ringshot/UnlitTransparent"  "_Color", "_MainTex"
//   "Ringshot/Lit"          "_Color", "_MainTex", "_SpecColor", "_ReflectColor", "_EmissionColor",
//                           "_Glossiness"
//   "Ringshot/Additive"     "_TintColor", "_MainTex" (scrolling grids, lines, glows)
//   "Ringshot/Particle", "Ringshot/ParticleAlpha"  "_TintColor", "_MainTex" (soft dot by default);
//                           these and "Ringshot/Additive" are clipped to "_MinX".."_MaxY" (world)
//   "Ringshot/Fresnel"      "_FresnelTint", "_FresnelPower"
//   "Ringshot/Dissolve"     "_Color", "_MainTex", "_Amount", "_EdgeColor"
//   "Ringshot/Skybox"       "_Tint", "_Rotation", "_TopColor", "_HorizonColor", "_BottomColor",
//                           "_MainTex" with keyword SKYBOX_PANORAMA
//   "Ringshot/UI"           the 2D batch: vertex colour times "_MainTex"
//   "Hidden/Copy", "Hidden/Blur" (passes 0 horizontal, 1 vertical; "_BlurIntensity"),
//   "Hidden/BloomPrefilter" ("_Threshold", "_SoftKnee"), "Hidden/BloomComposite" ("_BloomTex",
//   "_Intensity", "_BloomTint")
// 3D shaders take keyword ENABLE_CLIP_RECT with "_ClipRect" (world x min, y min, x max, y max).
void RegisterBuiltinShaders();

} // namespace engine
