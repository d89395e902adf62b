/*
 * Keeps a material's values in maps keyed by interned property id, and resolves material names to
 * shared instances. Load looks in the library of named materials, then among the made-up names,
 * and only then parses a JSON file, whose result joins the library. Getters fall back from the
 * material's own value to the shader's default. The keyword list is the source for a cached bit
 * mask that depends on the current shader, so a change to either one recomputes it.
 */
#include "engine/render/Material.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine
{
namespace
{
// The strong references here keep each named material alive until its entry is replaced or
// ClearCache runs.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library()
{
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}

// Made-up names for materials outside the library. The references are weak, so handing out a name
// does not prolong a material's life.
struct Unnamed
{
    std::map<std::string, std::weak_ptr<Material>> entries;
    std::uint64_t next = 1;
};

Unnamed& UnnamedMaterials()
{
    static Unnamed unnamed;
    return unnamed;
}

std::shared_ptr<Shader> ShaderOrFallback(std::string_view name)
{
    if (Shader::Exists(name))
    {
        return Shader::Find(name);
    }
    Log::Warning(Format("Shader not found: {0}; the material uses Ringshot/Unlit", name));
    return Shader::Find("Ringshot/Unlit");
}

// Textures clamp at their edges unless the material asks for repeat (scrolling and tiled textures).
void ApplyWrap(const std::string& name, const std::string& property, const nlohmann::json* wrap, Texture& texture)
{
    // With no entry for this property the texture keeps the wrap mode it already has.
    if (wrap == nullptr || !wrap->contains(property))
    {
        return;
    }
    const nlohmann::json& value = (*wrap)[property];
    if (value == "repeat" || value == "clamp")
    {
        // The mode is set on the texture object, so whatever else holds the same object sees it
        // too.
        texture.SetWrap(value == "repeat" ? WrapMode::Repeat : WrapMode::Clamp);
        return;
    }
    Log::Warning(Format("Material {0}: wrap of {1} is neither \"repeat\" nor \"clamp\"", name, property));
}

// Only the shader name is required. A bad value elsewhere is skipped and the rest of the material
// still loads.
std::shared_ptr<Material> ParseMaterial(const std::string& name, const nlohmann::json& json)
{
    if (!json.is_object() || !json.contains("shader") || !json["shader"].is_string())
    {
        Log::Error(Format("Material {0}: needs an object with a \"shader\" name", name));
        return nullptr;
    }
    auto material = std::make_shared<Material>(json["shader"].get<std::string>());
    material->SetName(name);
    if (json.contains("queue") && json["queue"].is_number_integer())
    {
        material->SetRenderQueue(json["queue"].get<int>());
    }
    // Gives null both for a missing section, which is normal and silent, and for one of the wrong
    // type, which is warned about. The pointer refers into `json` and is good only as long as that
    // is.
    auto section = [&](const char* key) -> const nlohmann::json* {
        auto found = json.find(key);
        if (found == json.end())
        {
            return nullptr;
        }
        if (!found->is_object())
        {
            Log::Warning(Format("Material {0}: \"{1}\" is not an object", name, key));
            return nullptr;
        }
        return &*found;
    };
    // Both sections fill the same map, and "vectors" is read second, so it wins when a property
    // appears in both.
    for (const char* key : {"colors", "vectors"})
    {
        if (const auto* values = section(key))
        {
            for (const auto& [property, value] : values->items())
            {
                glm::vec4 v(0.0f);
                if (detail::ReadColour(value, v))
                {
                    material->SetVector(property, v);
                }
                else
                {
                    Log::Warning(Format("Material {0}: {1} is not a colour or vector", name, property));
                }
            }
        }
    }
    if (const auto* values = section("floats"))
    {
        for (const auto& [property, value] : values->items())
        {
            if (value.is_number())
            {
                material->SetFloat(property, value.get<float>());
            }
            else
            {
                Log::Warning(Format("Material {0}: {1} is not a number", name, property));
            }
        }
    }
    if (const auto* values = section("textures"))
    {
        for (const auto& [property, value] : values->items())
        {
            if (!value.is_string())
            {
                Log::Warning(Format("Material {0}: texture {1} is not a resource name", name, property));
                continue;
            }
            // When loading gives no texture the property stays unset and the loop goes on.
            if (auto texture = Texture::LoadAsset(value.get<std::string>()))
            {
                ApplyWrap(name, property, section("wrap"), *texture);
                material->SetTexture(property, texture);
            }
        }
    }
    if (auto keywords = json.find("keywords"); keywords != json.end() && keywords->is_array())
    {
        for (const auto& keyword : *keywords)
        {
            if (keyword.is_string())
            {
                material->EnableKeyword(keyword.get<std::string>());
            }
        }
    }
    return material;
}
} // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader))
{
    // Other methods dereference shader_ without a test, so a null argument is swapped for the
    // fallback shader here.
    if (!shader_)
    {
        shader_ = Shader::Find("Ringshot/Unlit");
    }
}

Material::Material(std::string_view shaderName) : Material(ShaderOrFallback(shaderName))
{
}

std::shared_ptr<Material> Material::Load(const std::string& name)
{
    auto& library = Library();
    if (auto found = library.find(name); found != library.end())
    {
        return found->second;
    }
    // Made-up names are checked before the disk. A name whose material has died fails at once,
    // with no file search, and its entry is dropped.
    auto& unnamed = UnnamedMaterials().entries;
    if (auto found = unnamed.find(name); found != unnamed.end())
    {
        if (auto material = found->second.lock())
        {
            return material;
        }
        unnamed.erase(found);
        Log::Error(Format("Material not found: {0}", name));
        return nullptr;
    }
    std::optional<std::string> path = AppFolders::FindAsset(name, {".json", ""});
    if (!path)
    {
        // The name is tried as given first, then under "Materials/".
        path = AppFolders::FindAsset("Materials/" + name, {".json", ""});
    }
    if (!path)
    {
        Log::Error(Format("Material not found: {0}", name));
        return nullptr;
    }
    std::optional<std::string> text = Files::ReadAllText(*path);
    if (!text)
    {
        Log::Error(Format("Material cannot be read: {0}", *path));
        return nullptr;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        Log::Error(Format("Material {0}: not valid JSON", *path));
        return nullptr;
    }
    auto material = ParseMaterial(name, json);
    if (material)
    {
        // Cached under the name as passed, not the path found. Failures are not cached, so a later
        // call searches again.
        library[name] = material;
    }
    return material;
}

// An existing entry of that name is replaced; holders of the old material keep it.
void Material::Register(const std::string& name, std::shared_ptr<Material> material)
{
    if (material)
    {
        material->SetName(name);
    }
    Library()[name] = std::move(material);
}

// Matches by identity, not by equal values, and prefers a library name; with several, the first in
// map order is returned. Otherwise the first material asked about gets "#material1", the next
// "#material2", and asking again while one lives repeats its name. The material's own Name() is
// not touched.
std::string Material::ReferenceName(const std::shared_ptr<Material>& material)
{
    if (!material)
    {
        return {};
    }
    for (const auto& [name, entry] : Library())
    {
        if (entry == material)
        {
            return name;
        }
    }
    Unnamed& unnamed = UnnamedMaterials();
    // Dead entries are cleared out on each lookup that gets this far, which keeps the map from
    // growing with every short-lived material.
    std::erase_if(unnamed.entries, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [name, entry] : unnamed.entries)
    {
        if (entry.lock() == material)
        {
            return name;
        }
    }
    std::string name = Format("#material{0}", unnamed.next++);
    unnamed.entries[name] = material;
    return name;
}

void Material::ClearCache()
{
    // Materials still held elsewhere live on, but their names no longer lead to them. The counter
    // is not reset: after "#material3" the next made-up name is "#material4", so an old name is
    // never given to another material.
    Library().clear();
    UnnamedMaterials().entries.clear();
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    if (!shader)
    {
        Log::Warning(Format("Material {0}: a null shader is ignored", name_));
        return;
    }
    shader_ = std::move(shader);
    // Mask bits are positions in the shader's own keyword list, so the old mask means nothing to
    // the new shader.
    RefreshKeywordMask();
}

void Material::SetVector(std::string_view name, const glm::vec4& value)
{
    vectors_[Shader::PropertyToId(name)] = value;
}

// The material's own value comes first, then the shader's default, then zero. Only the vector map
// is searched; a float set under the same name is not seen.
glm::vec4 Material::GetVector(std::string_view name) const
{
    const int id = Shader::PropertyToId(name);
    if (const glm::vec4* value = FindVector(id))
    {
        return *value;
    }
    if (const ShaderProperty* property = shader_->FindProperty(id))
    {
        return property->defaultValue;
    }
    return glm::vec4(0.0f);
}

void Material::SetFloat(std::string_view name, float value)
{
    floats_[Shader::PropertyToId(name)] = value;
}

float Material::GetFloat(std::string_view name) const
{
    const int id = Shader::PropertyToId(name);
    if (const float* value = FindFloat(id))
    {
        return *value;
    }
    if (const ShaderProperty* property = shader_->FindProperty(id))
    {
        // Shader defaults are stored as vec4, with a float in x.
        return property->defaultValue.x;
    }
    return 0.0f;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    MaterialTexture& slot = textures_[Shader::PropertyToId(name)];
    // The raw pointer must be taken before the move below empties `texture`. Scale and offset
    // already in the slot are kept.
    slot.texture = texture.get();
    slot.owner = std::move(texture);
}

void Material::SetTexture(std::string_view name, const Texture* texture)
{
    MaterialTexture& slot = textures_[Shader::PropertyToId(name)];
    slot.texture = texture;
    // Lets go of a texture the slot shared before, so the slot no longer keeps anything alive.
    slot.owner.reset();
}

const Texture* Material::GetTexture(std::string_view name) const
{
    const MaterialTexture* slot = FindTexture(Shader::PropertyToId(name));
    return slot != nullptr ? slot->texture : nullptr;
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale)
{
    // Creates the slot if there is none, so scale and offset may be set before the texture; until
    // then GetTexture gives null.
    textures_[Shader::PropertyToId(name)].scale = scale;
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset)
{
    textures_[Shader::PropertyToId(name)].offset = offset;
}

glm::vec2 Material::GetTextureScale(std::string_view name) const
{
    const MaterialTexture* slot = FindTexture(Shader::PropertyToId(name));
    return slot != nullptr ? slot->scale : glm::vec2(1.0f);
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const
{
    const MaterialTexture* slot = FindTexture(Shader::PropertyToId(name));
    return slot != nullptr ? slot->offset : glm::vec2(0.0f);
}

// A texture slot counts even when it holds only a scale or offset.
bool Material::HasProperty(std::string_view name) const
{
    const int id = Shader::PropertyToId(name);
    return vectors_.contains(id) || floats_.contains(id) || textures_.contains(id) ||
           shader_->FindProperty(id) != nullptr;
}

void Material::EnableKeyword(const std::string& keyword)
{
    // Keeps the list free of duplicates and skips recomputing the mask when nothing changes.
    if (!IsKeywordEnabled(keyword))
    {
        keywords_.push_back(keyword);
        RefreshKeywordMask();
    }
}

void Material::DisableKeyword(const std::string& keyword)
{
    std::erase(keywords_, keyword);
    RefreshKeywordMask();
}

void Material::SetKeyword(const std::string& keyword, bool enabled)
{
    if (enabled)
    {
        EnableKeyword(keyword);
    }
    else
    {
        DisableKeyword(keyword);
    }
}

// Looks at the list, not the mask, so a keyword the current shader does not declare still reads as
// enabled.
bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

int Material::GetRenderQueue() const
{
    // Without a queue of its own the material follows its shader, also after SetShader.
    return queue_.value_or(shader_->RenderQueueValue());
}

// The pointer leads into the map and stays good while other properties are added, but not once the
// material is assigned over or destroyed.
const glm::vec4* Material::FindVector(int id) const
{
    auto found = vectors_.find(id);
    return found != vectors_.end() ? &found->second : nullptr;
}

const float* Material::FindFloat(int id) const
{
    auto found = floats_.find(id);
    return found != floats_.end() ? &found->second : nullptr;
}

const MaterialTexture* Material::FindTexture(int id) const
{
    auto found = textures_.find(id);
    return found != textures_.end() ? &found->second : nullptr;
}

std::uint32_t Material::KeywordMask() const
{
    return keywordMask_;
}

// Rebuilds the mask from the list: keywords at shader indices 0 and 2 give 1 | 4 = 5. A negative
// index means the shader lacks the keyword; it adds no bit but stays listed, so a later shader
// that declares it picks it up. Indices must stay below 32, the width of the mask.
void Material::RefreshKeywordMask()
{
    keywordMask_ = 0;
    for (const std::string& keyword : keywords_)
    {
        const int index = shader_->KeywordIndex(keyword);
        if (index >= 0)
        {
            keywordMask_ |= 1u << index;
        }
    }
}

} // namespace engine
