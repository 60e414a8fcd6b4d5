/*
 * Holds the decisions behind the source panel as functions of their arguments. On the creating
 * side, the form becomes a request through buildSourceRequest, and generateButtonState runs that
 * same conversion to check the duration, so the button judges the values that would be sent. On
 * the library side, the functions list the classes, filter the items and give the rows their text,
 * drag data and press areas.
 */
#include "lab/SourceRules.h"
#include "lab/TimelineDrops.h"

#include "session/GenerationChecks.h"
#include "session/PromptInfo.h"

namespace marrowick::lab
{
namespace
{
// The form's number fields: empty or unreadable text is 0.
double fieldNumber (const juce::String& text)
{
    const auto t = text.trim();
    // A sign, an exponent or a comma makes the whole field 0, as does a lone point: "-4" and "1e3"
    // both give 0.
    if (t.isEmpty() || ! t.containsOnly ("0123456789.") || ! t.containsAnyOf ("0123456789"))
        return 0.0;
    return t.getDoubleValue();
}

juce::String trackTypeFor (int typeId)
{
    switch (typeId)
    {
        case 2: return "instrument";
        case 3: return "music";
        // Type 1 and unknown ids alike become a sound effect.
        default: return "sfx";
    }
}
} // namespace

LabGenerationRequest buildSourceRequest (const SourceForm& form)
{
    LabGenerationRequest request;
    request.prompt = form.prompt.trim();
    request.durationSec = fieldNumber (form.durationText);
    request.variants = form.candidatesId;
    auto& o = request.options;
    o.operation = "text";
    o.trackType = trackTypeFor (form.typeId);
    o.modelId = form.modelId == 2 ? "small-music" : "";
    // Id 1 is "Auto", whose label must not be sent as a class.
    o.sampleClass = form.classId > 1 ? form.classText : juce::String();
    // "No note" (1) becomes -1, and id 62 becomes MIDI note 60; rootNoteText uses the same offset.
    o.rootMidi = form.rootId - 2;
    o.loop = form.loop;
    o.bpm = fieldNumber (form.tempoText);
    o.beats = form.loopBeats;
    const auto seed = form.seedText.trim();
    o.seed = isValidSeedText (seed) ? seed.getLargeIntValue() : -1;
    // A disabled strength counts as 0, whatever value the form still holds.
    o.strength = form.strengthEnabled ? form.strength : 0.0;
    return request;
}

SourceGenerationState sourceGenerationState (const LabGenerationStatus& status)
{
    // Filled by position, and every field is a bool: reordering the struct would compile and
    // silently swap meanings.
    return { status.connected, status.engineReady, status.jobActive, status.jobIsLabs, status.musicAvailable };
}

GenerateButtonState generateButtonState (const SourceGenerationState& state, const SourceForm& form, bool setupBound)
{
    GenerateButtonState b;
    const auto prompt = PromptInfo::of (form.prompt);
    // The first obstacle found gives the message, so engine problems come before a running job,
    // and that before faults in the form.
    if (! state.available)
    {
        b.message = "Generation unavailable. Check the audio engine setup.";
        b.setupMode = true;
    }
    else if (! state.engineReady)
        b.message = "Getting ready to generate...";
    else if (state.active)
        b.message = state.own ? juce::String() : juce::String ("A generation is active in PLAY or BRAXEL.");
    else if (prompt.validationMessage().isNotEmpty())
        b.message = prompt.validationMessage();
    else if (form.modelId == 2 && ! state.musicAvailable)
        b.message = "Music is not available with this engine.";
    else
    {
        const auto request = buildSourceRequest (form);
        // The duration is checked after parsing, so an empty field arrives here as 0. Text left in
        // the message blocks GENERATE.
        validateDuration (request.options, request.durationSec, b.message);
    }
    // A message normally disables the button, but in setup mode it stays usable if there is a
    // setup action to run. The LAB's own job leaves the message empty, so the active test is what
    // prevents a second start.
    b.generateEnabled = (b.message.isEmpty() || (b.setupMode && setupBound)) && ! state.active;
    b.cancelEnabled = state.active && state.own;
    return b;
}

juce::String promptCountLine (const juce::String& prompt) { return PromptInfo::of (prompt).statusText(); }

bool promptCountWarns (const juce::String& prompt) { return PromptInfo::of (prompt).length > promptLimit; }

juce::StringArray createClassItems()
{
    // "Auto" has to stay first, as buildSourceRequest takes class id 1 to mean no class.
    juce::StringArray items { "Auto" };
    items.addArray (soundClasses());
    return items;
}

juce::String rootNoteText (int id)
{
    if (id <= 1)
        return "No note";
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int midi = id - 2;
    // Id 62 is MIDI 60: 60 % 12 picks "C" and 60 / 12 - 1 gives octave 4. The lowest id, 2, reads
    // "C-1".
    return juce::String (names[midi % 12]) + juce::String (midi / 12 - 1);
}

const std::vector<int>& sourceLoopBeats()
{
    static const std::vector<int> beats { 1, 2, 4, 8, 12, 16, 32, 64 };
    return beats;
}

juce::String sourceLoopText (int beats)
{
    // A bar is four beats here: 12 reads "3 bars", while 2 stays "2 beats".
    if (beats % 4 != 0)
        return juce::String (beats) + (beats == 1 ? " beat" : " beats");
    return juce::String (beats / 4) + (beats == 4 ? " bar" : " bars");
}

juce::String loopTempoText (double knownTempo, bool tempoKnown)
{
    if (! tempoKnown || knownTempo <= 0.0)
        return "120";
    // Three decimals guarantee a point that stops the zero trimming: 120 goes from "120.000" to
    // "120." and then "120", and 92.5 ends as "92.5".
    auto text = juce::String (knownTempo, 3);
    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text.endsWithChar ('.') ? text.dropLastCharacters (1) : text;
}

juce::StringArray libraryClasses (const std::vector<SourceItem>& items)
{
    juce::StringArray classes;
    for (const auto& item : items)
        if (item.detail.isNotEmpty())
            classes.addIfNotAlreadyThere (item.detail);
    // Case-insensitive, with a case-sensitive order between texts that differ only in case, so
    // the order never depends on the arrival order.
    std::sort (classes.begin(), classes.end(), [] (const juce::String& a, const juce::String& b) {
        const auto c = a.compareIgnoreCase (b);
        return c != 0 ? c < 0 : a.compare (b) < 0;
    });
    return classes;
}

int keptClassIndex (const juce::StringArray& classes, const juce::String& chosen)
{
    // A class that has gone from the list also gives -1, so the choice falls back to all classes.
    return chosen.isEmpty() ? -1 : classes.indexOf (chosen);
}

std::vector<SourceItem> filterLibrary (const std::vector<SourceItem>& items, const juce::String& query, const juce::String& sampleClass)
{
    const auto q = query.trim();
    std::vector<SourceItem> shown;
    for (const auto& item : items)
    {
        if (sampleClass.isNotEmpty() && item.detail != sampleClass)
            continue;
        // Title and class are searched as one text, so a query may span both: "deep ki" finds "Sub
        // deep" of class "kick".
        if (q.isNotEmpty() && ! (item.title + " " + item.detail).containsIgnoreCase (q))
            continue;
        shown.push_back (item);
    }
    return shown;
}

juce::String sourceDragText (const SourceItem& item)
{
    if (item.kind == SourceItem::librarySound || item.kind == SourceItem::engineSound)
        return timeline::artifactDragPrefix + item.id;
    return timeline::fileDragPrefix + item.file.getFullPathName();
}

juce::String sourceRowDetail (const SourceItem& item, bool fileExists)
{
    auto text = juce::String (item.durationSeconds, 2) + " s";
    if (item.detail.isNotEmpty())
        text << juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) << item.detail;
    if (item.kind == SourceItem::librarySound && ! fileExists)
        text << juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 downloads on use"));
    return text;
}

RowHit sourceRowHit (juce::Point<int> p, int width, int rowHeight)
{
    // Centres the 40 px press areas in the row: a height of 52 gives y 6, leaving 6 px below as
    // well.
    const int y = (rowHeight - 32) / 2 - 4;
    if (juce::Rectangle<int> (width - 50, y, 40, 40).contains (p))
        return RowHit::add;
    if (juce::Rectangle<int> (width - 92, y, 40, 40).contains (p))
        return RowHit::play;
    return RowHit::none;
}
} // namespace marrowick::lab
