#include "core/ContentId.h"
#include "core/Sha256.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowick;

namespace
{
struct Vector
{
    std::string message;
    const char* digest;
};

// FIPS 180-4 examples, plus the lengths where the padding spills into another block.
const std::vector<Vector>& vectors()
{
    static const std::vector<Vector> table = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
          "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string (55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318" },
        { std::string (56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a" },
        { std::string (63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34" },
        { std::string (64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb" },
        { std::string (119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb" },
        { std::string (1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    return table;
}

TEST (Sha256Test, ReproducesTheStandardDigests)
{
    for (const auto& v : vectors())
        EXPECT_EQ (sha256Hex (v.message.data(), v.message.size()), v.digest) << v.message.size() << " bytes";
}

TEST (Sha256Test, PiecewiseFeedingAndReuseGiveTheSameDigest)
{
    Sha256 hasher;
    for (const auto& v : vectors())
    {
        // Feed in uneven pieces that cross block borders, then reuse the same hasher.
        size_t offset = 0, piece = 1;
        while (offset < v.message.size())
        {
            const auto take = std::min (piece, v.message.size() - offset);
            hasher.update (v.message.data() + offset, take);
            offset += take;
            piece = piece * 3 + 1;
        }
        EXPECT_EQ (hasher.finishHex(), v.digest) << v.message.size() << " bytes";
    }
}

// Large buffers are digested by libcrypto, small ones by the hasher itself: around the switch,
// and far above it, both give the same digest of the same bytes.
TEST (Sha256Test, LibraryAndOwnHasherAgreeAroundTheSwitch)
{
    std::vector<unsigned char> bytes (sha256LibraryThreshold * 4 + 200);
    juce::Random random (3);
    for (auto& b : bytes)
        b = (unsigned char) random.nextInt (256);
    const size_t t = sha256LibraryThreshold;
    for (size_t length : { t - 64, t - 1, t, t + 1, t + 55, t + 56, t + 63, t + 64, t + 65, 4 * t + 200 })
    {
        Sha256 own;
        own.update (bytes.data(), length);
        EXPECT_EQ (sha256Hex (bytes.data(), length), own.finishHex()) << length << " bytes";
    }
}

TEST (ContentIdTest, WellFormedIdsOnly)
{
    const juce::String good = vectors()[1].digest;
    EXPECT_TRUE (isContentId (good));
    for (const auto& bad : { good.dropLastCharacters (1), good + "0", good.toUpperCase(), good.replaceCharacter ('a', 'g'),
                             juce::String() })
        EXPECT_FALSE (isContentId (bad)) << bad;
}

TEST (ContentIdTest, LowerHexIsCheckedOnTheBytes)
{
    const std::string digits (32, '0');
    EXPECT_TRUE (isLowerHex (std::string_view (digits), 32));
    EXPECT_TRUE (isLowerHex (juce::String (digits), 32));
    EXPECT_TRUE (isLowerHex (std::string_view(), 0));

    // "\xc0\xb0" is an overlong form of '0': a lenient decoder reads it as that digit, the bytes are not digits.
    std::string overlong;
    for (int i = 0; i < 16; ++i)
        overlong += "\xc0\xb0";
    for (const std::string& bad : { std::string (31, 'a'), std::string (33, 'a'), std::string (32, 'A'), overlong,
                                     std::string (16, '0') + std::string (1, '\0') + std::string (15, '0'),
                                     std::string (30, '0') + "\xc3\xa9" })
        EXPECT_FALSE (isLowerHex (std::string_view (bad), 32)) << bad;

    // A text with a character of more than one byte is refused at any length it could be counted as.
    const auto accented = juce::String (std::string (31, 'a')) + juce::String::charToString (0xe9);
    EXPECT_FALSE (isLowerHex (accented, 32));
    EXPECT_FALSE (isLowerHex (accented, 33));
}

TEST (ContentIdTest, FileDigestMatchesTheBytesOrIsEmpty)
{
    qvtest::TempDir temp;
    for (const auto& v : vectors())
    {
        auto file = temp / "f";
        file.deleteFile();
        file.create(); // replaceWithData would delete the file for no bytes
        file.appendData (v.message.data(), v.message.size());
        EXPECT_EQ (sha256OfFile (file), v.digest) << v.message.size() << " bytes";
    }
    EXPECT_EQ (sha256OfFile (temp / "missing"), "");
    EXPECT_EQ (sha256OfFile (temp.file()), "");
}
} // namespace
