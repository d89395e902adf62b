/*
 * Turns resource paths into shared objects through a table of readers keyed by type, which takes
 * in the built-in types at the first lookup. Plain loads check the cache, then go through
 * ReadPackaged, and store only what was found. Asynchronous loads put a waiting list in front of
 * the same reading step: the first request for a key starts a routine, later ones join it, and all
 * are answered together. The named loaders near the end put a folder in front of the name.
 */
#include "framework/ResourceManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "engine/ui/Sprite.h"

#include <filesystem>

namespace
{
// Compares only the last extension, dot included and case as written, so hero.PNG does not match
// .png. An empty entry in the list accepts every file, which makes a folder listing of text assets
// take files of any extension.
bool HasExtension(const std::string& file, const std::vector<std::string>& extensions)
{
    std::string extension = std::filesystem::path(file).extension().string();
    for (const std::string& allowed : extensions)
    {
        if (allowed.empty() || allowed == extension)
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::map<ResourceManager::TypeKey, ResourceManager::Loader>& ResourceManager::LoaderMap()
{
    static std::map<TypeKey, Loader> loaders;
    return loaders;
}

void ResourceManager::RegisterErased(TypeKey type, Loader loader)
{
    LoaderMap()[type] = std::move(loader);
}

const ResourceManager::Loader* ResourceManager::FindLoader(TypeKey type)
{
    // The initializer runs once, at the first lookup. It must not look a loader up itself, since
    // that would re-enter the initialization of this static; the Register calls only write to
    // LoaderMap.
    static const bool builtins = [] {
        RegisterLoader<TextAsset>("text", {"", ".json", ".txt", ".bytes"}, [](const std::string& file) {
            auto text = engine::Files::ReadAllText(file);
            return text ? std::make_shared<TextAsset>(TextAsset{file, std::move(*text)}) : nullptr;
        });
        RegisterLoader<engine::AudioClip>("audio clip", {".ogg", ".wav"},
                                          [](const std::string& file) { return engine::AudioClip::Load(file); });
        RegisterLoader<engine::Texture>("texture", {".png", ".jpg", ".jpeg"},
                                        [](const std::string& file) { return engine::Texture::Load(file); });
        // Sprites have their own folder and manifest, so they are found by name within that folder.
        RegisterPathLoader<engine::Sprite>("sprite", [](const std::string& path) -> std::shared_ptr<engine::Sprite> {
            const std::string prefix = engine::Sprite::Folder() + "/";
            // Passes on only the part below the sprite folder: were that folder Image, the path
            // Image/hud/icon would load hud/icon. A path outside it gives null without asking
            // Sprite.
            return path.rfind(prefix, 0) == 0 ? engine::Sprite::Load(path.substr(prefix.size())) : nullptr;
        });
        RegisterLoader<TemplateAsset>("template", {".json"}, [](const std::string& file) {
            std::error_code error;
            // The template keeps its path relative to the assets folder, with forward slashes and
            // the extension, such as Prefab/Shop.json. The error code form reports failure without
            // throwing, and failure means no template.
            auto relative = std::filesystem::relative(file, engine::AppFolders::Assets(), error);
            return error ? nullptr : std::make_shared<TemplateAsset>(relative.generic_string());
        });
        return true;
    }();
    (void)builtins;
    auto& loaders = LoaderMap();
    auto it = loaders.find(type);
    // Map entries stay put when others are inserted, so the pointer outlives later registrations.
    return it != loaders.end() ? &it->second : nullptr;
}

void ResourceManager::LogMissing(const std::string& path)
{
    engine::Log::Error(path + " asset == null pls check the path");
}

std::shared_ptr<void> ResourceManager::ReadPackaged(TypeKey type, const std::string& path)
{
    const Loader* loader = FindLoader(type);
    if (loader == nullptr)
    {
        engine::Log::Error(engine::Format("No loader is registered for the resource type of {0}", path));
        return nullptr;
    }
    if (loader->byPath)
    {
        return engine::AppFolders::ResolveAsset(path) ? loader->read(path) : nullptr;
    }
    // The order of the extensions is their priority. For the text path Config/items the candidates
    // are Config/items, Config/items.json, Config/items.txt and Config/items.bytes. The first that
    // exists decides: if its reader returns null, the rest are not tried.
    for (const std::string& extension : loader->extensions)
    {
        auto file = engine::AppFolders::ResolveAsset(path + extension);
        if (!file)
        {
            return nullptr;
        }
        if (engine::Files::IsFile(*file))
        {
            return loader->read(*file);
        }
    }
    return nullptr;
}

std::shared_ptr<void> ResourceManager::LoadErased(TypeKey type, const std::string& path)
{
    // The type is part of the key, so Image/icon can be cached as a texture and as a sprite side
    // by side.
    Key key{type, path};
    if (auto it = _loadeds.find(key); it != _loadeds.end())
    {
        return it->second;
    }
    auto item = ReadPackaged(type, path);
    if (!item)
    {
        // Misses are not cached, so the next call looks for the file again.
        LogMissing(path);
        return nullptr;
    }
    _loadeds[key] = item;
    return item;
}

std::vector<std::shared_ptr<void>> ResourceManager::LoadAllErased(TypeKey type, const std::string& path)
{
    std::vector<std::shared_ptr<void>> all;
    const Loader* loader = FindLoader(type);
    auto folder = engine::AppFolders::ResolveAsset(path);
    if (loader == nullptr || !folder || !engine::Files::IsFolder(*folder))
    {
        LogMissing(path);
        return all;
    }
    // Files whose reader returns null are left out of the result.
    for (const std::string& name : engine::Files::ListFiles(*folder))
    {
        if (loader->byPath)
        {
            if (auto item = loader->read(path + "/" + std::filesystem::path(name).stem().string()))
            {
                all.push_back(std::move(item));
            }
        }
        else if (HasExtension(name, loader->extensions))
        {
            if (auto item = loader->read(*folder + "/" + name))
            {
                all.push_back(std::move(item));
            }
        }
    }
    return all;
}

void ResourceManager::LoadAsyncErased(TypeKey type, const std::string& path, Callback endcall)
{
    if (!endcall)
    {
        engine::Log::Error(engine::Format("LoadAsync of {0} needs a callback", path));
        return;
    }
    Key key{type, path};
    if (auto it = _loadeds.find(key); it != _loadeds.end())
    {
        endcall(it->second);
        return;
    }
    if (auto it = _loadings.find(key); it != _loadings.end())
    {
        it->second.push_back(std::move(endcall));
        return;
    }
    // The waiting list goes in before the routine starts, because the routine answers whoever it
    // finds there. A count of zero afterwards means they have been answered already.
    _loadings[key].push_back(std::move(endcall));
    if (StartRoutine(StartLoadErased(type, path), "StartLoad") == 0 && _loadings.count(key) > 0)
    {
        // Without a running manager there is no later frame; finishing now keeps every caller's call.
        engine::Log::Warning(engine::Format("The resource manager is not running; {0} was loaded at once", path));
        // Taken out before the calls, so a callback that requests the path again does not change
        // the list being walked.
        auto waiting = std::move(_loadings[key]);
        _loadings.erase(key);
        auto item = ReadPackaged(type, path);
        for (auto& call : waiting)
        {
            call(item);
        }
        if (item)
        {
            _loadeds.insert_or_assign(key, item);
        }
        else
        {
            LogMissing(path);
        }
    }
}

// Takes the path by value because the coroutine goes on after its caller has returned.
engine::Routine ResourceManager::StartLoadErased(TypeKey type, std::string path)
{
    co_await engine::NextFrame{};
    Key key{type, path};
    auto item = ReadPackaged(type, path);
    std::vector<Callback> waiting;
    if (auto it = _loadings.find(key); it != _loadings.end())
    {
        waiting = std::move(it->second);
        _loadings.erase(it);
    }
    if (!item)
    {
        for (auto& call : waiting)
        {
            call(nullptr);
        }
        LogMissing(path);
        co_return;
    }
    for (auto& call : waiting)
    {
        call(item);
    }
    // A plain Load may have cached the path meanwhile.
    _loadeds.insert_or_assign(key, item);
}

template <typename T>
std::shared_ptr<T> ResourceManager::LoadFromFolder(const std::string& folder, const std::string& name)
{
    std::string path = folder + name;
    auto item = Load<T>(path);
    if (!item)
    {
        LogMissing(path);
    }
    return item;
}

std::shared_ptr<TemplateAsset> ResourceManager::LoadUI(const std::string& assetName)
{
    return LoadFromFolder<TemplateAsset>("Prefab/", assetName);
}

std::shared_ptr<engine::AudioClip> ResourceManager::LoadAudioClip(const std::string& assetName)
{
    return LoadFromFolder<engine::AudioClip>("Sound/", assetName);
}

std::shared_ptr<engine::Sprite> ResourceManager::LoadSprite(const std::string& assetName)
{
    return LoadFromFolder<engine::Sprite>("Image/", assetName);
}

std::shared_ptr<engine::Texture> ResourceManager::LoadTexture(const std::string& assetName)
{
    return LoadFromFolder<engine::Texture>("Image/", assetName);
}

std::shared_ptr<TextAsset> ResourceManager::LoadBytes(const std::string& assetName)
{
    return LoadFromFolder<TextAsset>("Config/", assetName);
}

std::shared_ptr<TemplateAsset> ResourceManager::LoadEffectObj(const std::string& assetName)
{
    return LoadFromFolder<TemplateAsset>("effect/", assetName);
}

void ResourceManager::UnloadAsset(const std::string& path)
{
    // Drops the path for every type. Callers that hold a pointer keep their object, and a load in
    // progress still caches its result.
    std::erase_if(_loadeds, [&path](const auto& entry) { return entry.first.second == path; });
}

std::optional<std::string> ResourceManager::LoadText(const std::string& path)
{
    auto text = Load<TextAsset>(path);
    return text ? std::optional<std::string>(text->text) : std::nullopt;
}

engine::SceneObject* ResourceManager::LoadTemplate(const std::string& path, engine::SceneObject* parent)
{
    // The template asset is cached and shared, while Instantiate runs anew on each call.
    auto asset = Load<TemplateAsset>(path);
    return asset ? asset->Instantiate(parent) : nullptr;
}

std::shared_ptr<engine::AudioClip> ResourceManager::LoadAudio(const std::string& path)
{
    return Load<engine::AudioClip>(path);
}

bool ResourceManager::IsLoading(const std::string& path) const
{
    // Matches the path under any type. Already false while the callbacks run, since the waiting
    // list is removed first.
    for (const auto& entry : _loadings)
    {
        if (entry.first.second == path)
        {
            return true;
        }
    }
    return false;
}

void RegisterResourceManager()
{
    engine::TypeRegistry::Register<ResourceManager>("ResourceManager");
}
