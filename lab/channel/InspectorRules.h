#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace marrowick::lab::inspector
{
// The Channel Inspector's content as plain values: where its controls lie for a width and the
// sections that are open, and the texts it paints.

enum class Section
{
    eq, inserts, pan
};

struct Sections
{
    bool eqOpen = true, insertsOpen = true, panOpen = false;
    bool isOpen (Section s) const { return s == Section::eq ? eqOpen : s == Section::inserts ? insertsOpen : panOpen; }
    void flip (Section s) { (s == Section::eq ? eqOpen : s == Section::inserts ? insertsOpen : panOpen) ^= true; }
};

struct ContentLayout
{
    bool placed = false;  // false without a track: nothing but the hint
    juce::Rectangle<int> header, settings, mute, solo, eqSwitch, meterStrip, level;
    juce::Rectangle<int> eqHeader, eqPlot, openSettings;       // the last two empty while folded
    juce::Rectangle<int> insertsHeader, list, addEffect;        // likewise
    juce::Rectangle<int> panHeader, panRow, panKnob;            // likewise
    int height = 120;
};
ContentLayout layoutContent (int width, bool trackExists, const Sections& open, int insertCount);

// The section whose header holds p, if any.
std::optional<Section> sectionAt (const ContentLayout& layout, juce::Point<int> p);

extern const juce::String noTrackText;
// The display name + " · " + "EMPTY" (no clips), "STEREO" (a clip's sound has more than one
// channel) or "MONO".
juce::String headerSubline (const Project& project, const Track& track);
// Right of the section headers: "ON" / "OFF"; "EMPTY" or n + " INSERT(S)"; "MONO" / "STEREO" / "EMPTY".
juce::String sectionNote (const Project& project, const Track& track, Section section);
} // namespace marrowick::lab::inspector
