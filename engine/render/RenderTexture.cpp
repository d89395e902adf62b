/*
 * Implements off-screen targets and the pool that lends them out. Constructing or resizing one
 * makes no GL objects: GlHandle creates them on first use, and again after a resize or when the GL
 * context has been replaced. Framebuffer goes through the same path, so both stay in step. The
 * pool is a plain list of owned textures with an in-use flag and an idle count, which
 * CollectUnused advances and uses to decide what to free.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace engine
{
namespace
{
// The texture is held by pointer so that the address given to a caller stays valid when the vector
// grows or entries are erased. idleFrames counts CollectUnused calls since the release.
struct PoolEntry
{
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<PoolEntry>& Pool()
{
    static std::vector<PoolEntry> pool;
    return pool;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, bool depth) : Texture(width, height), depth_(depth)
{
    pixels_.clear(); // GPU only
    pixels_.shrink_to_fit();
}

// Unbinds itself first if it is the current target, so that Graphics is not left pointing at a
// destroyed object.
RenderTexture::~RenderTexture()
{
    if (Graphics::RenderTarget() == this)
    {
        Graphics::SetRenderTarget(nullptr);
    }
    Release();
}

// Reuses a free texture only on an exact match of size and depth. Old contents are not cleared, so
// the caller must overwrite or clear them.
RenderTexture* RenderTexture::GetTemporary(int width, int height, bool depth)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (PoolEntry& entry : Pool())
    {
        RenderTexture& texture = *entry.texture;
        if (!entry.inUse && texture.Width() == width && texture.Height() == height && texture.HasDepth() == depth)
        {
            entry.inUse = true;
            entry.idleFrames = 0;
            // The previous borrower may have changed the sampling, so a reused texture goes back
            // to these settings.
            texture.SetFilter(FilterMode::Bilinear);
            texture.SetWrap(WrapMode::Clamp);
            return &texture;
        }
    }
    Pool().push_back({std::make_unique<RenderTexture>(width, height, depth), true, 0});
    return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
    {
        return;
    }
    for (PoolEntry& entry : Pool())
    {
        if (entry.texture.get() == texture)
        {
            if (!entry.inUse)
            {
                Log::Warning("RenderTexture released twice");
            }
            entry.inUse = false;
            entry.idleFrames = 0;
            return;
        }
    }
    Log::Warning("RenderTexture released that is not a temporary one");
}

// Counts first and compares afterwards: with a limit of 3 a texture goes on the fourth call after
// its release. Textures in use neither age nor get freed.
void RenderTexture::CollectUnused(int frames)
{
    auto& pool = Pool();
    for (PoolEntry& entry : pool)
    {
        if (!entry.inUse)
        {
            ++entry.idleFrames;
        }
    }
    std::erase_if(pool, [frames](const PoolEntry& entry) { return !entry.inUse && entry.idleFrames > frames; });
}

int RenderTexture::PooledCount()
{
    return static_cast<int>(Pool().size());
}

int RenderTexture::InUseCount()
{
    return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

void RenderTexture::Resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the GL objects and the picture, which makes it cheap to call this on
    // every frame.
    if (width == width_ && height == height_)
    {
        return;
    }
    Release();
    width_ = width;
    height_ = height;
}

// The generation goes along with each name, since GL names mean something only in the context that
// made them. Zeroing the handle makes the next GlHandle create everything anew.
void RenderTexture::Release() const
{
    Graphics::DeleteFramebuffer(generation_, framebuffer_);
    Graphics::DeleteRenderbuffer(generation_, depthBuffer_);
    Graphics::DeleteTexture(generation_, handle_);
    framebuffer_ = 0;
    depthBuffer_ = 0;
    handle_ = 0;
    generation_ = 0;
}

void RenderTexture::Create() const
{
    GLint previous = 0;
    // Creation can be set off in the middle of drawing by a mere GlHandle call, so the bound
    // framebuffer is remembered here and restored at the end. The texture and renderbuffer
    // bindings are not restored.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    generation_ = Graphics::ContextGeneration();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    handle_ = texture;
    glBindTexture(GL_TEXTURE_2D, handle_);
    // Reserves storage without filling it, so the contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler();

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    framebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle_, 0);
    if (depth_)
    {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        depthBuffer_ = depth;
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error(Format("RenderTexture {0} x {1}: framebuffer incomplete ({2})", width_, height_, status));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

unsigned int RenderTexture::GlHandle() const
{
    if (!Graphics::HasContext())
    {
        return 0;
    }
    // Names from an earlier context died with it, so they are replaced without being deleted.
    if (handle_ == 0 || generation_ != Graphics::ContextGeneration())
    {
        Create();
    }
    else if (samplerDirty_)
    {
        glBindTexture(GL_TEXTURE_2D, handle_);
        ApplySampler();
    }
    return handle_;
}

unsigned int RenderTexture::Framebuffer() const
{
    // Called for its side effect: it creates the framebuffer if there is none for the current
    // context.
    GlHandle();
    return framebuffer_;
}

bool RenderTexture::SavePng(const std::string& path) const
{
    if (!Graphics::HasContext())
    {
        Log::Error(Format("PNG not written: {0} (no graphics context)", path));
        return false;
    }
    std::vector<std::uint8_t> pixels = Graphics::ReadPixels(const_cast<RenderTexture*>(this));
    return ImageFile::WritePng(path, width_, height_, pixels, true);
}

} // namespace engine
