/*
 * Checks the rules behind a sound's tile and the seek bar: which colour an id gets, which texts a
 * tile shows and reads out, where its art square lies and how a click becomes a fraction. The tile
 * is driven only through setSound and setSize, then its properties are read back; colours, detail
 * text and fractions come from free functions.
 */
#include "braxel/SeekBar.h"
#include "braxel/SoundTile.h"
#include "braxel/SoundTileColour.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

using namespace marrowick;

// The hash wraps modulo 2^32: checked against 64-bit arithmetic reduced after every step.
TEST (SoundTileColour, HashWrapsInThirtyTwoBitsAndPicksTheSameColourEverywhere)
{
    // Keeps h below 2^32 after each character, so 31 * h plus a character stays far inside 64 bits
    // and the remainder is exact.
    const auto reference = [] (const juce::String& id) {
        std::uint64_t h = 0;
        for (auto p = id.getCharPointer(); ! p.isEmpty();)
            h = ((std::uint64_t) p.getAndAdvance() + 31u * h) % 4294967296ull;
        return (juce::uint32) h;
    };
    for (const juce::String id : { "", "a", "ab", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
                                   "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef" })
        EXPECT_EQ (soundColourHash (id), reference (id)) << id;
    EXPECT_EQ (soundColourHash ("a"), 97u);
    EXPECT_EQ (soundColourHash ("ab"), 97u * 31u + 98u);

    using visual::Role;
    // A slot from 0 to 3 picks its colour from this order directly, whatever the id.
    const Role order[] { Role::orange, Role::stone, Role::yellow, Role::sky };
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (soundTileColour ("ab", slot), visual::colour (order[slot]));
    const juce::String id = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    EXPECT_EQ (soundTileColour (id, -1), visual::colour (order[soundColourHash (id) & 3u]));
    // Slot -1 falls back to the low two bits of the hash: 97 * 31 + 98 = 3105, and 3105 & 3 = 1,
    // which is stone.
    EXPECT_EQ (soundTileColour ("ab", -1), visual::colour (order[(97u * 31u + 98u) & 3u]));
}

TEST (SoundTile, DetailLineAndAccessibleTextFollowTheSound)
{
    SoundItem s;
    s.artifactId = juce::String::repeatedString ("ab", 32);
    s.title = "Rain";
    s.duration = 4.0;
    s.channels = 1;
    EXPECT_EQ (soundTileDetail (s), "04.00 s");
    s.channels = 2;
    s.duration = 12.345;
    // The bytes c2 b7 are the UTF-8 form of the middle dot. Mono, above, adds no such part.
    EXPECT_EQ (soundTileDetail (s), juce::String::fromUTF8 ("12.35 s \xc2\xb7 STEREO"));

    SoundTile tile;
    EXPECT_FALSE (tile.isEnabled());
    EXPECT_EQ (tile.getTitle(), "Pending candidate");
    tile.nameOf = [] (const SoundItem& item) { return item.title + " shown"; };
    tile.setSound (s, nullptr, false, -1, false);
    EXPECT_TRUE (tile.isEnabled());
    // The title passes through nameOf, while the tooltip keeps the plain "Rain".
    EXPECT_EQ (tile.getTitle(), "Rain shown");
    EXPECT_EQ (tile.getTooltip(), "Rain - Select to load its audio preview");
    const std::vector<float> peaks (72, 0.5f);
    tile.setSound (s, &peaks, true, 0, false);
    EXPECT_EQ (tile.getTooltip(), "Rain");
    // Taking the sound away must undo all of it: a reused tile may not keep the old name or
    // tooltip.
    tile.setSound (std::nullopt, nullptr, false, 2, true);
    EXPECT_FALSE (tile.isEnabled());
    EXPECT_EQ (tile.getTitle(), "Pending candidate");
    EXPECT_EQ (tile.getTooltip(), "");
}

TEST (SoundTile, ArtSquareFollowsTheTileKind)
{
    SoundTile tile;
    tile.setSize (140, 180);
    tile.setSound (std::nullopt, nullptr, false, 1, false);
    EXPECT_EQ (tile.artSquare(), juce::Rectangle<float> (9.0f, 9.0f, 122.0f, 122.0f));
    tile.setSound (std::nullopt, nullptr, false, -1, false);
    // Without a slot the square is smaller and centred: half of 140 less half of 113 puts its left
    // edge at 13.5.
    EXPECT_EQ (tile.artSquare(), juce::Rectangle<float> (70.0f - 56.5f, 9.0f, 113.0f, 113.0f));
    tile.setSize (140, 100);
    // On a low tile the height sets the limit, and the square shrinks from 113 to 42.
    EXPECT_EQ (tile.artSquare().getWidth(), 42.0f);
}

TEST (SeekBar, FractionsStayInsideTheBarWhateverItsWidth)
{
    // Plain x / width would give about 0.045 here; the expected 0 means the travel starts inside
    // the bar's edge.
    EXPECT_EQ (seekFraction (5, 110), 0.0);
    EXPECT_EQ (seekFraction (55, 110), 0.5);
    EXPECT_EQ (seekFraction (200, 110), 1.0);
    for (int x = -3; x <= 12; ++x)
    {
        const auto f = seekFraction (x, 10);
        // At this width no value between the ends is allowed. A NaN from dividing by zero would
        // fail too, as it equals neither.
        EXPECT_TRUE (f == 0.0 || f == 1.0) << x << " gave " << f;
    }
    EXPECT_EQ (seekFraction (3, 0), 0.0);
}
