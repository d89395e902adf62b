#pragma once

#include "engine/render/Canvas2D.h"
#include "engine/render/Rect.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine
{

class Texture;

// An interface picture: a texture (or part of one) with optional nine-slice borders. Sprites are
// found by name under the sprite folder ("common/panel" is "<folder>/common/panel.png"); the
// folder's manifest "sprites.json" gives their sizes and borders:
//   { "sprites": { "common/panel": { "file": "common/panel.png", "width": 128, "height": 128,
//                                    "border": { "left": 40, "top": 40, "right": 40, "bottom": 40 } } } }
// A sprite the manifest does not list is the whole file, unsliced. The texture is read on first use.
class Sprite
{
public:
    // Null (with one error line per name) when neither the manifest nor the folder has it.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    // A sprite over a texture made elsewhere (generated pictures, tests).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, const SliceBorders& border = {},
                                               std::string name = "");
    // The folder under the assets folder that holds the sprites (default "Image").
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();
    // Forgets the loaded sprites and the manifest.
    static void ClearCache();

    const std::string& Name() const { return name_; }
    // Null when the file cannot be read (logged once).
    const Texture* GetTexture() const;
    // UV rect of the sprite inside its texture.
    Rect Uv() const { return uv_; }
    // Size in pixels.
    glm::vec2 Size() const { return size_; }
    const SliceBorders& Border() const { return border_; }
    bool HasBorder() const;

    Sprite(std::string name, std::string file, glm::vec2 size, const SliceBorders& border);

private:
    std::string name_;
    std::string file_;
    glm::vec2 size_{0.0f};
    SliceBorders border_;
    Rect uv_{0.0f, 0.0f, 1.0f, 1.0f};
    mutable std::shared_ptr<Texture> texture_;
    mutable bool tried_ = false;
};

} // namespace engine
