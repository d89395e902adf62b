#pragma once

#include "engine/render/Texture.h"

namespace engine
{

// A texture that can be drawn into, with an optional depth buffer. Its pixels live on the GPU only.
// Temporary ones come from a pool: GetTemporary gives a free one of that size and kind (or makes
// one), ReleaseTemporary hands it back; unused pooled ones are freed after a few frames.
class RenderTexture : public Texture
{
public:
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;

    static RenderTexture* GetTemporary(int width, int height, bool depth = false);
    // Null is ignored; a texture that did not come from the pool is logged and left alone.
    static void ReleaseTemporary(RenderTexture* texture);
    // Frees pooled textures unused for `frames` frames; RenderSystem calls it once per frame.
    static void CollectUnused(int frames = 3);
    static int PooledCount();
    static int InUseCount();

    bool HasDepth() const { return depth_; }
    // Changes the size; the contents are lost.
    void Resize(int width, int height);

    unsigned int GlHandle() const override;
    // The framebuffer object, made with the texture. Needs a current context.
    unsigned int Framebuffer() const;

    // Writes the contents as a PNG (top row first). Returns success; failures are logged.
    bool SavePng(const std::string& path) const;

private:
    void Create() const;
    void Release() const;

    bool depth_;
    mutable unsigned int framebuffer_ = 0;
    mutable unsigned int depthBuffer_ = 0;
};

} // namespace engine
