#pragma once

#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Shader;
class Texture;

struct MaterialTexture
{
    const Texture* texture = nullptr;
    std::shared_ptr<Texture> owner; // keeps `texture` alive unless it is owned elsewhere
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
};

// A shader plus named values: colours and vectors (vec4), floats and textures (with scale and
// offset), and keywords. Values a material does not set read as the shader's defaults. Works without
// GL; copying gives an independent instance (the per-renderer copy).
class Material
{
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // By shader name; a missing shader logs and falls back to "Ringshot/Unlit".
    explicit Material(std::string_view shaderName);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    // A material file under the assets folder ("Materials/name" + ".json"), cached by name:
    // {"shader": "...", "queue": 3000, "colors": {"_Color": [r,g,b,a] or "#RRGGBBAA"},
    //  "floats": {...}, "vectors": {...}, "textures": {"_MainTex": "Image/x"}, "keywords": [...]}.
    // Null (with an error line) when it is missing or malformed.
    static std::shared_ptr<Material> Load(const std::string& name);
    // Materials made in code can be named so templates and Load find them.
    static void Register(const std::string& name, std::shared_ptr<Material> material);
    // A name Load resolves to this material: its registered name, else one made up for it that lives
    // as long as the material does (clones of a renderer share its material this way).
    static std::string ReferenceName(const std::shared_ptr<Material>& material);
    static void ClearCache();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    // Keeps the values; the new shader reads the ones it declares.
    void SetShader(std::shared_ptr<Shader> shader);

    void SetColor(std::string_view name, const Colour& value) { SetVector(name, value); }
    Colour GetColor(std::string_view name) const { return GetVector(name); }
    void SetVector(std::string_view name, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // A texture owned elsewhere (render textures of the pool); the caller keeps it alive.
    void SetTexture(std::string_view name, const Texture* texture);
    const Texture* GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 GetTextureScale(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    void SetKeyword(const std::string& keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    // The queue set on the material, else the shader's. Transparent from RenderQueue::Transparent.
    int GetRenderQueue() const;
    void SetRenderQueue(std::optional<int> queue) { queue_ = queue; }
    bool IsTransparent() const { return GetRenderQueue() >= RenderQueue::Transparent; }
    // Replaces the blend mode of every pass (e.g. an additive copy of a glass material).
    void SetBlendOverride(std::optional<BlendMode> blend) { blend_ = blend; }
    std::optional<BlendMode> BlendOverride() const { return blend_; }

    // Property lookups by interned id (Shader::PropertyToId), as the draw code reads them.
    const glm::vec4* FindVector(int id) const;
    const float* FindFloat(int id) const;
    const MaterialTexture* FindTexture(int id) const;
    // Bits of the shader's keywords that are enabled here.
    std::uint32_t KeywordMask() const;

private:
    void RefreshKeywordMask();

    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::map<int, glm::vec4> vectors_;
    std::map<int, float> floats_;
    std::map<int, MaterialTexture> textures_;
    std::vector<std::string> keywords_;
    std::uint32_t keywordMask_ = 0;
    std::optional<int> queue_;
    std::optional<BlendMode> blend_;
};

} // namespace engine
