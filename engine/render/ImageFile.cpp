/*
 * Decodes image files into tightly packed pixels, top row first, and writes pixel rows out as PNG,
 * with stb doing the coding. Reading settles the channel count before it decodes. Writing checks
 * the buffer against the stated size, makes the folder, flips a copy if the rows come bottom
 * first, then encodes to a temporary file and renames it.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

namespace engine
{

std::optional<PixelImage> ImageFile::Read(const std::string& path, bool keepGrey)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header is probed first because the channel count has to be chosen before decoding: 1
    // only for a pure grey file, 4 for everything else, grey with alpha included.
    const int wanted = keepGrey && stbi_info(path.c_str(), &width, &height, &channels) == 1 && channels == 1 ? 1 : 4;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, wanted);
    if (data == nullptr)
    {
        Log::Error(Format("Image cannot be read: {0} ({1})", path, stbi_failure_reason()));
        return std::nullopt;
    }
    PixelImage image;
    image.width = width;
    image.height = height;
    // stbi_load sets `channels` to the count in the file, not the converted one, so `wanted` is
    // what describes the data: a 3 x 2 RGB file gives 3 * 2 * 4 = 24 bytes.
    image.channels = wanted;
    image.rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       static_cast<std::size_t>(wanted));
    stbi_image_free(data);
    return image;
}

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rows,
                         bool bottomFirst, int channels)
{
    // A negative size wraps to a huge number here, which does no harm because the next test
    // rejects it before `expected` is used.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(std::max(channels, 0));
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || rows.size() < expected)
    {
        Log::Error(Format("PNG not written: {0} ({1} x {2} with {3} bytes)", path, width, height, rows.size()));
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
    {
        Files::CreateFolder(parent.string());
    }
    // Declared outside the branch because `data` may point into it until the encoder has run.
    std::vector<std::uint8_t> topFirst;
    const std::uint8_t* data = rows.data();
    if (bottomFirst)
    {
        topFirst.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(expected));
        FlipRows(topFirst, width, height, channels);
        data = topFirst.data();
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temporary = path + ".tmp";
    if (stbi_write_png(temporary.c_str(), width, height, channels, data, width * channels) == 0)
    {
        Log::Error(Format("PNG not written: {0}", path));
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        Log::Error(Format("PNG not written: {0} ({1})", path, error.message()));
        // Reuses `error`, so the message has to be logged before this call.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// Swaps rows from both ends towards the middle: with height 5, rows 0 and 4 then 1 and 3 change
// places and row 2 stays. A buffer too short for the size is left as it was.
void ImageFile::FlipRows(std::vector<std::uint8_t>& rgba, int width, int height, int bytesPerPixel)
{
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    if (rgba.size() < stride * static_cast<std::size_t>(height))
    {
        return;
    }
    for (int y = 0; y < height / 2; ++y)
    {
        std::uint8_t* a = rgba.data() + stride * static_cast<std::size_t>(y);
        std::uint8_t* b = rgba.data() + stride * static_cast<std::size_t>(height - 1 - y);
        std::swap_ranges(a, a + stride, b);
    }
}

} // namespace engine
