/*
 * Checks assets/Image/sprites.json against the images on disk in both directions. One test walks
 * the manifest, reads the size from the header of the PNG an entry names and compares it, the file
 * name and the borders with the entry. The other walks the image folder and looks for the PNG
 * files in the set of listed names. Both load the manifest for themselves, so neither depends on
 * the other having run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path kImages = fs::path(RINGSHOT_SOURCE_DIR) / "assets" / "Image";

struct PngSize
{
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height from the IHDR chunk, which a valid PNG has right after its signature.
PngSize ReadPngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then the width at 16 and the height at 20. A shorter file fails the read and comes
    // back with ok false.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
    {
        return {};
    }
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
    {
        return {};
    }
    // PNG stores numbers high byte first, so 00 00 01 2C gives 1 * 256 + 44 = 300. The bytes are
    // widened before the shift, because a high byte moved up by 24 could overflow int.
    auto big = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
               std::uint32_t(head[at + 3]);
    };
    return {true, big(16), big(20)};
}

nlohmann::json LoadManifest()
{
    std::ifstream in(kImages / "sprites.json");
    // With exceptions turned off, an absent file or broken JSON gives a discarded value, for which
    // is_object() is false. The tests assert that before they look inside.
    return nlohmann::json::parse(in, nullptr, false);
}

// The manifest is what the interface slices sprites by: every entry must name a real PNG of the
// size it states, and its borders must leave a middle to stretch.
TEST(SpriteManifest, EveryEntryMatchesItsImage)
{
    const nlohmann::json manifest = LoadManifest();
    ASSERT_TRUE(manifest.is_object()) << "assets/Image/sprites.json is missing or not JSON";
    const nlohmann::json& sprites = manifest.at("sprites");
    ASSERT_FALSE(sprites.empty());
    for (const auto& [name, entry] : sprites.items())
    {
        SCOPED_TRACE(name);
        const std::string file = entry.at("file").get<std::string>();
        EXPECT_EQ(file, name + ".png") << "the resource name and the file disagree";
        const PngSize size = ReadPngSize(kImages / file);
        ASSERT_TRUE(size.ok) << file << " is not a readable PNG";
        EXPECT_EQ(size.width, entry.at("width").get<std::uint32_t>());
        EXPECT_EQ(size.height, entry.at("height").get<std::uint32_t>());
        if (entry.contains("border"))
        {
            const auto& b = entry["border"];
            const int left = b.at("left"), right = b.at("right"), top = b.at("top"), bottom = b.at("bottom");
            EXPECT_GE(std::min({left, right, top, bottom}), 0);
            EXPECT_LE(left + right, static_cast<int>(size.width));
            EXPECT_LE(top + bottom, static_cast<int>(size.height));
        }
    }
}

TEST(SpriteManifest, ListsEveryShippedSprite)
{
    const nlohmann::json manifest = LoadManifest();
    ASSERT_TRUE(manifest.is_object());
    std::set<std::string> listed;
    for (const auto& [name, entry] : manifest.at("sprites").items())
    {
        listed.insert(entry.at("file").get<std::string>());
    }
    for (const auto& item : fs::recursive_directory_iterator(kImages))
    {
        if (item.path().extension() == ".png")
        {
            // The path is relative and uses forward slashes, so an image in a subfolder compares
            // as "sub/a.png" on any platform.
            const std::string relative = fs::relative(item.path(), kImages).generic_string();
            EXPECT_TRUE(listed.count(relative)) << relative << " is not in sprites.json";
        }
    }
}

}
