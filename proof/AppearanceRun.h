#pragma once

#include "braxel/Workbench.h"
#include "lab/LabWorkspace.h"

namespace marrowick
{
// What the appearance run works on and collects over the whole LAB proof run: both of its calls
// (light, then dark) append to the same reports, counter and failure records.
struct AppearanceContext
{
    Workbench& workbench;
    lab::LabWorkspace& lab;
    juce::File outputFolder;                // labRunFolder
    juce::Array<juce::var> contrastReports; // one palette contrast report per call
    int measured = 0;                       // texts the rendered-text audit measured
    juce::Array<juce::var> textFailures;    // the audit's failure records
    juce::String oskenInsertId;             // an OSKEN insert on the project's first track, or empty
};

// Every page and popup of both workspaces in the theme that is installed, as PNGs into the output
// folder named "appearance-<theme>-...", each audited for readable text under the labels
// "<theme> play" ... "<theme> OSKEN editor". It checks nothing; the proof run judges what it
// collected. It leaves the workbench on LAB at 1920x1080, the LAB page in EDIT without the
// inspector, the ADD SOUND panel and drag tile hidden and the Channel Settings and effect windows
// closed; the composer's operation is put back after the variation audit.
void runAppearance (AppearanceContext& context, const juce::String& themeName);

// The LAB and BRAXEL pages laid out at 1280x800 and rendered at 1.5 and 2.0 (1920x1200 and
// 2560x1600 pixels) as "appearance-<theme>-<page>-1280x800-at-150.png" and "...-at-200.png";
// afterwards LAB at 1920x1080.
void captureAtScales (AppearanceContext& context, const juce::String& themeName);

// One capture of the component (children included, scale 1.0) as folder / (name + ".png"); a
// null component or a file that cannot be written is skipped.
void writeComponentPng (const juce::File& folder, juce::Component* component, const juce::String& name);

// The open effect window of the insert at 1000x680 and 720x500, its editor written as
// name + "-<w>x<h>.png" at each; the window gets its bounds back. Nothing when it is not open.
void captureEffectWindow (lab::LabWorkspace& lab, const juce::File& folder, const juce::String& insertId, const juce::String& name);

// The Channel Settings window at 1320x820 and 940x600, its view written as
// name + "-window-<w>x<h>.png" at each; the window gets its bounds back. Nothing without the window.
void captureChannelWindow (lab::LabWorkspace& lab, const juce::File& folder, const juce::String& name);
} // namespace marrowick
