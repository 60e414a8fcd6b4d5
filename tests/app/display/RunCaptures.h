#pragma once

// What the runs' captures are checked for: their names in a folder, and that each has the size its
// name ends with ("...-1440x900.png") and is not blank.

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <set>

namespace apptest
{
inline juce::StringArray pngNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.png"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

// A capture is not blank when a coarse grid over it meets at least 16 colours.
inline bool isBlank (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight() && colours.size() < 16; y += 7)
        for (int x = 0; x < image.getWidth() && colours.size() < 16; x += 7)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return colours.size() < 16;
}

inline void expectCaptures (const juce::File& folder, const juce::StringArray& names)
{
    for (const auto& name : names)
    {
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        const auto size = name.fromLastOccurrenceOf ("-", false, false).upToFirstOccurrenceOf (".", false, false);
        EXPECT_EQ (image.getWidth(), size.upToFirstOccurrenceOf ("x", false, false).getIntValue()) << name;
        EXPECT_EQ (image.getHeight(), size.fromFirstOccurrenceOf ("x", false, false).getIntValue()) << name;
        EXPECT_FALSE (isBlank (image)) << name;
    }
}
} // namespace apptest
