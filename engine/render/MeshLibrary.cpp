/*
 * Hands out shared meshes by name and finds a name for a given mesh, over one static store. Find
 * tries registered names, then made-up ones still alive, then the built-in primitives, and keeps a
 * primitive it builds. NameOf searches the same two maps by mesh, so a mesh it names can be found
 * again while it lives.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <map>

namespace engine
{
namespace
{
struct Library
{
    // Strong entries keep their mesh alive until Clear or a new Register under that name; the weak
    // ones below leave its lifetime to its users.
    std::map<std::string, std::shared_ptr<Mesh>> named;
    std::map<std::string, std::weak_ptr<Mesh>> unnamed;
    std::uint64_t next = 1;
};

Library& Meshes()
{
    static Library library;
    return library;
}

std::shared_ptr<Mesh> BuildPrimitive(const std::string& name)
{
    if (name == "Cube")
    {
        return std::make_shared<Mesh>(Primitives::Cube());
    }
    if (name == "Sphere")
    {
        return std::make_shared<Mesh>(Primitives::Sphere());
    }
    if (name == "Quad")
    {
        return std::make_shared<Mesh>(Primitives::Quad());
    }
    if (name == "Cylinder")
    {
        return std::make_shared<Mesh>(Primitives::Cylinder());
    }
    return nullptr;
}
} // namespace

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name)
{
    Library& library = Meshes();
    if (auto found = library.named.find(name); found != library.named.end())
    {
        return found->second;
    }
    if (auto found = library.unnamed.find(name); found != library.unnamed.end())
    {
        if (auto mesh = found->second.lock())
        {
            return mesh;
        }
        library.unnamed.erase(found);
    }
    // Comes last, so a mesh registered as "Cube" takes the place of the built-in one.
    if (auto mesh = BuildPrimitive(name))
    {
        library.named[name] = mesh;
        return mesh;
    }
    Log::Warning(Format("Mesh not found: {0}", name));
    return nullptr;
}

void MeshLibrary::Register(const std::string& name, std::shared_ptr<Mesh> mesh)
{
    Meshes().named[name] = std::move(mesh);
}

std::string MeshLibrary::NameOf(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh)
    {
        return {};
    }
    Library& library = Meshes();
    for (const auto& [name, entry] : library.named)
    {
        if (entry == mesh)
        {
            return name;
        }
    }
    std::erase_if(library.unnamed, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [name, entry] : library.unnamed)
    {
        if (entry.lock() == mesh)
        {
            return name;
        }
    }
    // Clear does not reset next, so after "#mesh1" the following name is "#mesh2" even if the maps
    // were emptied in between.
    std::string name = Format("#mesh{0}", library.next++);
    library.unnamed[name] = mesh;
    return name;
}

void MeshLibrary::Clear()
{
    Meshes().named.clear();
    Meshes().unnamed.clear();
}

} // namespace engine
