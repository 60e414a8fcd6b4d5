#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace marrowick::lab
{
// Where everything of a mixer strip sits, for a strip of W x H pixels (its own coordinates).
struct StripLayout
{
    bool shortStrip = false;   // below 340 px tall
    bool wide = false;         // at least 140 px wide
    juce::Rectangle<int> header, badge, masterText, solo, mute, pan, panKnob, menuRow, menuButton, readout, region;
    juce::Rectangle<int> meter, scale, fader;
    std::array<int, 3> separators { 0, 0, 0 };   // y of each rule; 0 for none
};

StripLayout layoutStrip (int width, int height, bool isMaster);

// The colour dot of a track strip, also the handle that drags its stem out.
juce::Rectangle<float> stripGripBounds (const StripLayout& layout);
// The effects badge inside the badge area: at most 64 px wide, centred, 1 px in at top and bottom.
juce::Rectangle<int> stripBadgeBox (const StripLayout& layout);
// The zone above the meter that holds the clip lamp and clears it when clicked.
juce::Rectangle<int> stripClipLampZone (const StripLayout& layout);
// What changes when the meter moves: the clip lamp, both bars and the channel letters below them.
juce::Rectangle<int> stripMeterArea (const StripLayout& layout);
// A press in the track strip's header that opens its menu: the right button, or the last 16 px.
bool opensStripMenu (const StripLayout& layout, juce::Point<int> at, bool rightButton);

// The MIX view: a header, the track strips scrolling side by side, the MASTER strip at the right,
// and a scroll row below.
struct MixerViewLayout
{
    juce::Rectangle<int> header, scrollRow, viewport, master;
    int stripWidth = 0;
    int stripHeight = 0;
};

MixerViewLayout layoutMixerView (int width, int height, bool narrow);

// The width of the strips side by side (8 px apart), never narrower than the viewport.
int mixerContentWidth (const MixerViewLayout& layout, int strips);
// Track strip i inside the scrolled content.
juce::Rectangle<int> mixerStripBounds (const MixerViewLayout& layout, int index);
// The strips that fit whole in the viewport at the laid-out strip width, at most `strips`.
int mixerVisibleStrips (const MixerViewLayout& layout, int strips);
// How far one click on an arrow of the scroll row moves: one strip and its gap.
int mixerArrowStep (const MixerViewLayout& layout);

// The density pills in the header, the arrows and the scroll track in the scroll row.
juce::Rectangle<int> densityPill (const MixerViewLayout& layout, bool narrow);
juce::Rectangle<int> scrollArrow (const MixerViewLayout& layout, bool right);
juce::Rectangle<float> scrollTrack (const MixerViewLayout& layout);
// The thumb on the scroll track for a content width and a scroll position.
juce::Rectangle<float> scrollThumb (const MixerViewLayout& layout, int contentWidth, int viewX);
// The scroll position for a pointer x on the scroll row: the fraction along the track, 0 when the
// viewport leaves no track between its margins.
int scrollXForPointer (const MixerViewLayout& layout, int contentWidth, float pointerX);
// Where to scroll so that strip `index` starts 8 px from the left when it lies partly outside the
// viewport now; the current position when it is whole in view.
int revealStripX (const MixerViewLayout& layout, int contentWidth, int index, int viewX);
} // namespace marrowick::lab
