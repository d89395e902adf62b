#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

// RGBA pixels (or one grey byte a pixel, see `channels`), rows top first.
struct PixelImage
{
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> rgba;
};

// PNG reading and writing (stb_image); failures are logged with the path.
class ImageFile
{
public:
    // A greyscale file without alpha comes back with one channel only when `keepGrey` is set.
    static std::optional<PixelImage> Read(const std::string& path, bool keepGrey = false);
    // `rows` holds width * height pixels of `channels` bytes (4: RGBA, 1: grey); bottomFirst for pixels
    // read back from GL.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rows,
                         bool bottomFirst, int channels = 4);
    // Reverses the row order of an RGBA image in place.
    static void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height, int bytesPerPixel = 4);
};

} // namespace engine
