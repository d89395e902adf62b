/*
 * Compares MD5 digests of bytes in memory with known lower-case hex strings, then takes the file
 * variant through one readable file and one missing path. Both variants must give the same text
 * for the same content.
 */
#include "engine/storage/FileDigest.h"

#include "engine/storage/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
struct DigestCase
{
    std::string bytes;
    const char* md5;
};

// The RFC 1321 test suite, plus lengths around the block and padding edges.
TEST(FileDigest, MatchesTheReferenceDigests)
{
    // MD5 padding adds one byte and an 8-byte length, so 55 bytes just fill a 64-byte block (55 +
    // 1 + 8), 56 spill into a second, and 64 need a whole extra block of padding.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    for (const DigestCase& c : cases)
    {
        EXPECT_EQ(engine::FileDigest::Md5(c.bytes), c.md5) << c.bytes.size() << " bytes";
    }
}

TEST(FileDigest, DigestsAFileAndExplainsWhyItCannot)
{
    TempFolder temp;
    engine::Files::WriteAllText(temp / "f.bin", "abc");
    std::string error;
    EXPECT_EQ(engine::FileDigest::Md5File(temp / "f.bin", error), "900150983cd24fb0d6963f7d28e17f72");
    // Failure is a false result together with a message in the error argument.
    EXPECT_FALSE(engine::FileDigest::Md5File(temp / "missing", error));
    EXPECT_FALSE(error.empty());
}
} // namespace
