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

// The appearance run's captures of one theme whose names end in their size: the pages and LAB
// views at three sizes, the generation-flow states at two.
inline juce::StringArray appearanceSizedCaptures (const juce::String& theme)
{
    juce::StringArray files;
    const auto prefix = "appearance-" + theme + "-";
    for (const auto* name : {"play", "braxel", "library", "lab-edit", "lab-inspector", "lab-mix"})
        for (const auto* size : {"-1920x1080.png", "-1440x900.png", "-1280x800.png"})
            files.add (prefix + name + size);
    for (const auto* name : {"inpaint-editor", "continue-editor", "advanced-panel"})
        for (const auto* size : {"-1920x1080.png", "-1280x800.png"})
            files.add (prefix + name + size);
    return files;
}

// Its other captures: the scale captures and the rename dialog, and with a clip on the first
// track the clip AI panel, Channel Settings and the OSKEN editor.
inline juce::StringArray appearanceOtherCaptures (const juce::String& theme, bool withClip)
{
    juce::StringArray files;
    const auto prefix = "appearance-" + theme + "-";
    for (const auto* name :
         {"lab-1280x800-at-150", "lab-1280x800-at-200", "braxel-1280x800-at-150", "braxel-1280x800-at-200", "rename-dialog"})
        files.add (prefix + name + ".png");
    if (withClip)
        for (const auto* name : {"clip-ai", "channel-settings", "osken-editor"})
            files.add (prefix + name + ".png");
    return files;
}
} // namespace apptest

namespace apptest
{
// The keys "lab-proof.json" may hold, in the order its report adds them.
inline const juce::StringArray& labProofKeyOrder()
{
    static const juce::StringArray keys{"sources",
                                        "liveFiveLanePlayback",
                                        "mixerDeviceBenchmark",
                                        "effectsDeviceBenchmark",
                                        "reverseStatus",
                                        "reverseRenderStatus",
                                        "stemFrames",
                                        "projectFrames",
                                        "contrast",
                                        "renderedText",
                                        "accentButtonText",
                                        "renderedTextMeasured",
                                        "notBuilt",
                                        "passed",
                                        "checks",
                                        "failures",
                                        "fiveLaneBounceSha256",
                                        "fiveLaneFrames",
                                        "fiveLanePeak"};
    return keys;
}

// The report's keys are known ones in that order, each once, and the summary is all there.
inline void expectLabProofKeysInOrder (const juce::StringArray& keys)
{
    int last = -1;
    for (const auto& key : keys)
    {
        const int at = labProofKeyOrder().indexOf (key);
        EXPECT_GT (at, last) << key.toStdString() << " unknown or out of order in " << keys.joinIntoString (",").toStdString();
        last = juce::jmax (last, at);
    }
    for (const auto* key : {"sources", "passed", "checks", "failures", "fiveLaneBounceSha256", "fiveLaneFrames", "fiveLanePeak"})
        EXPECT_TRUE (keys.contains (key)) << key;
}
} // namespace apptest
