#pragma once

#include "lab/LabGenerationRequest.h"
#include "lab/LabHandOff.h"
#include "model/SourceItem.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick::lab
{
// What the ADD SOUND panel's CREATE form holds, as its controls show it.
struct SourceForm
{
    juce::String prompt;
    juce::String durationText { "4.00" };
    int typeId = 1;        // 1 sound effect, 2 instrument, 3 music
    int modelId = 1;       // 1 sound, 2 music
    int classId = 1;       // 1 Auto, then the classes from 2
    juce::String classText;
    int candidatesId = 4;
    int rootId = 1;        // 1 "No note", then MIDI note + 2
    bool loop = false;
    juce::String tempoText;
    int loopBeats = 4;
    juce::String seedText;
    double strength = 0.0;
    bool strengthEnabled = false;
};

// The request the form makes. A seed that is not a valid seed text is random (-1).
LabGenerationRequest buildSourceRequest (const SourceForm& form);

// The generation state the panel is handed.
struct SourceGenerationState
{
    bool available = false;      // connected to the engine
    bool engineReady = false;
    bool active = false;         // any job
    bool own = false;            // the job is the LAB's
    bool musicAvailable = false;
};
SourceGenerationState sourceGenerationState (const LabGenerationStatus& status);

// How GENERATE stands after a refresh.
struct GenerateButtonState
{
    juce::String message;       // why it cannot run, or empty
    bool setupMode = false;     // it reads "SETUP"
    bool generateEnabled = false;
    bool cancelEnabled = false;
    juce::String text() const { return setupMode ? "SETUP" : "GENERATE"; }
    juce::String title() const { return setupMode ? message : juce::String ("Generate"); }
    juce::String style() const { return setupMode ? "mode" : "primary"; }
};
GenerateButtonState generateButtonState (const SourceGenerationState& state, const SourceForm& form, bool setupBound);

// The count line under a prompt, and whether it is drawn as a warning (over 1000 characters).
juce::String promptCountLine (const juce::String& prompt);
bool promptCountWarns (const juce::String& prompt);

// The class box of the form: "Auto" then the engine's classes.
juce::StringArray createClassItems();
// The root note box's text for an id: "No note" for 1, else the note of MIDI id - 2 ("C4" for 62).
juce::String rootNoteText (int id);
// The loop lengths offered, in beats, and their texts ("1 beat", "2 beats", "1 bar", "16 bars").
const std::vector<int>& sourceLoopBeats();
juce::String sourceLoopText (int beats);
// The tempo the loop toggle fills in: the project tempo without trailing zeros, else "120".
juce::String loopTempoText (double knownTempo, bool tempoKnown);

// The distinct non-empty classes of the items, sorted ignoring letter case.
juce::StringArray libraryClasses (const std::vector<SourceItem>& items);
// The class box after the list changed: the kept class's index in the new list (-1: "All classes").
int keptClassIndex (const juce::StringArray& classes, const juce::String& chosen);
// The items shown: the class (empty: all) must match, and a non-empty trimmed query must occur,
// ignoring case, in the title + " " + the class. Order kept.
std::vector<SourceItem> filterLibrary (const std::vector<SourceItem>& items, const juce::String& query, const juce::String& sampleClass);

// What a source drags as: "lab-artifact:" + id for Library sounds and candidates, else "lab-file:" + path.
juce::String sourceDragText (const SourceItem& item);

// A list row's second line: "1.25 s · kick", with " · downloads on use" for a Library sound not here yet.
juce::String sourceRowDetail (const SourceItem& item, bool fileExists);

// Where a press on a list row lands.
enum class RowHit { none, play, add };
RowHit sourceRowHit (juce::Point<int> p, int width, int rowHeight);
} // namespace marrowick::lab
