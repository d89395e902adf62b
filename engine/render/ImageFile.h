#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

// RGBA pixels, rows top first.
struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG reading and writing (stb_image); failures are logged with the path.
class ImageFile
{
public:
    static std::optional<PixelImage> Read(const std::string& path);
    // `rows` holds width * height RGBA pixels; bottomFirst for pixels read back from GL.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rows,
                         bool bottomFirst);
    // Reverses the row order of an RGBA image in place.
    static void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height, int bytesPerPixel = 4);
};

} // namespace engine
