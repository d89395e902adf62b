#pragma once

#include <memory>
#include <string>

namespace engine
{

class Mesh;

// Meshes by name, so templates can name them: "Cube", "Sphere", "Quad" and "Cylinder" are built on
// first use; others are registered by the code that builds them.
class MeshLibrary
{
public:
    // Null (with a warning line) for an unknown name.
    static std::shared_ptr<Mesh> Find(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
    // A name Find resolves to this mesh: its registered name, else one made up for it that lives as
    // long as the mesh does (clones of a renderer share a mesh built at run time this way).
    static std::string NameOf(const std::shared_ptr<Mesh>& mesh);
    static void Clear();
};

} // namespace engine
