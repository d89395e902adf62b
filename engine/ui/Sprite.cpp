/*
 * Resolves sprite names to shared Sprite objects through one process-wide cache. Load looks in the
 * cache, then in the manifest, then for a plain file in the folder, and stores the outcome under
 * the name. The manifest is parsed on the first lookup that needs it, and textures are read
 * through GetTexture. Changing the folder drops both sprites and manifest, since names are
 * relative to it.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine
{
namespace
{
// A null pointer in sprites records a name that was looked up and not found.
struct Cache
{
    std::string folder = "Image";
    bool manifestRead = false;
    nlohmann::json manifest;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
};

Cache& GetCache()
{
    static Cache cache;
    return cache;
}

const nlohmann::json& Manifest()
{
    Cache& cache = GetCache();
    if (!cache.manifestRead)
    {
        // Set before reading, so a missing or malformed manifest is not tried again until
        // ClearCache.
        cache.manifestRead = true;
        const std::string name = cache.folder + "/sprites.json";
        std::optional<std::string> file = AppFolders::ResolveAsset(name);
        std::optional<std::string> text = file ? Files::ReadAllText(*file) : std::nullopt;
        if (text)
        {
            // With exceptions off, a syntax error yields a discarded value, which fails the
            // is_object test below.
            nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object() && parsed.contains("sprites") && parsed["sprites"].is_object())
            {
                cache.manifest = parsed["sprites"];
            }
            else
            {
                Log::Warning(Format("{0} is not a sprite manifest; sprites are drawn unsliced", name));
            }
        }
    }
    // Stays a null JSON value when nothing was read; find on it returns end(), so Load falls
    // through to the plain file.
    return GetCache().manifest;
}

// A missing or non-numeric field counts as 0, so a manifest entry may leave out any border side.
float Number(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : 0.0f;
}
} // namespace

Sprite::Sprite(std::string name, std::string file, glm::vec2 size, const SliceBorders& border)
    : name_(std::move(name)), file_(std::move(file)), size_(size), border_(border)
{
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name)
{
    Cache& cache = GetCache();
    if (auto it = cache.sprites.find(name); it != cache.sprites.end())
    {
        return it->second;
    }
    std::shared_ptr<Sprite> sprite;
    const nlohmann::json& manifest = Manifest();
    if (auto entry = manifest.find(name); entry != manifest.end() && entry->is_object())
    {
        SliceBorders border;
        if (auto b = entry->find("border"); b != entry->end() && b->is_object())
        {
            border.left = Number(*b, "left");
            border.top = Number(*b, "top");
            border.right = Number(*b, "right");
            border.bottom = Number(*b, "bottom");
        }
        // Without a "file" string the name itself serves as the path: "common/panel" in folder
        // "Image" gives "Image/common/panel".
        const std::string file =
            entry->contains("file") && (*entry)["file"].is_string() ? (*entry)["file"].get<std::string>() : name;
        sprite = std::make_shared<Sprite>(name, cache.folder + "/" + file,
                                          glm::vec2(Number(*entry, "width"), Number(*entry, "height")), border);
    }
    else if (AppFolders::FindAsset(cache.folder + "/" + name, {"", ".png", ".jpg"}))
    {
        sprite = std::make_shared<Sprite>(name, cache.folder + "/" + name, glm::vec2(0.0f), SliceBorders{});
        // No manifest entry gives the size, so the texture is loaded right away to measure it; if
        // that fails the size stays 0.
        if (const Texture* texture = sprite->GetTexture())
        {
            sprite->size_ = glm::vec2(texture->Size());
        }
    }
    else
    {
        Log::Error(Format("Sprite not found: {0}/{1}", cache.folder, name));
    }
    // Failures are stored too, which keeps the error to one line per name until the cache is
    // cleared.
    cache.sprites[name] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, const SliceBorders& border,
                                            std::string name)
{
    // Taken before the pointer is moved into the sprite, after which texture would be null.
    const glm::vec2 size = texture ? glm::vec2(texture->Size()) : glm::vec2(0.0f);
    auto sprite = std::make_shared<Sprite>(std::move(name), "", size, border);
    sprite->texture_ = std::move(texture);
    // Marks loading as done; otherwise GetTexture would replace the given texture by loading from
    // file_. The sprite is not entered in the cache, so Load does not find it by this name.
    sprite->tried_ = true;
    return sprite;
}

void Sprite::SetFolder(const std::string& folder)
{
    GetCache().folder = folder;
    ClearCache();
}

const std::string& Sprite::Folder()
{
    return GetCache().folder;
}

// Sprites still held elsewhere stay alive through their shared_ptr, but the next Load of the same
// name makes a separate object.
void Sprite::ClearCache()
{
    Cache& cache = GetCache();
    cache.sprites.clear();
    cache.manifest = nlohmann::json();
    cache.manifestRead = false;
}

const Texture* Sprite::GetTexture() const
{
    if (!tried_)
    {
        // Set before the load, so a failed read leaves a lasting null instead of reaching for the
        // file on each call. Both members are mutable to allow this in a const method.
        tried_ = true;
        texture_ = Texture::LoadAsset(file_);
    }
    return texture_.get();
}

bool Sprite::HasBorder() const
{
    return border_.left > 0.0f || border_.top > 0.0f || border_.right > 0.0f || border_.bottom > 0.0f;
}

} // namespace engine
