#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
class Workbench;

// The PNG name of a snapshot: name + "-" + width + "x" + height + ".png".
juce::String snapshotFileName (const juce::String& name, int width, int height);

// Renders the component with its children (its local bounds) at the scale, 1.0 unless asked, and
// writes it as PNG to the file, replacing it whole. A snapshot that cannot be written is skipped;
// false says so.
bool writeComponentSnapshot (juce::Component& component, const juce::File& file, float scale = 1.0f);
// The same for an area of the component, in its own coordinates.
bool writeAreaSnapshot (juce::Component& component, juce::Rectangle<int> area, const juce::File& file, float scale = 1.0f);

// Three snapshots of the whole workspace into labRunFolder, at 1920x1080, 1440x900 and 1280x800:
// at each size the workspace is laid out; with fitTimeline the LAB timeline shows the project
// from frame 0 at width x 107 / 1764 pixels per second, with revealLastLane it scrolls the last
// lane into view. The workspace is left at 1920x1080.
void captureWorkspaceSnapshots (Workbench& workbench, const juce::String& name, bool fitTimeline, bool revealLastLane);

// Two snapshots of the whole workspace into engineRunFolder, at 1920x1080 and 1280x800; the
// workspace is left at 1920x1080.
void captureEngineSnapshots (Workbench& workbench, const juce::String& name);
} // namespace marrowick
