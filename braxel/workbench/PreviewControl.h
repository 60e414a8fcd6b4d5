#pragma once

#include "braxel/workbench/WorkbenchState.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>

namespace marrowick
{
// The preview's time axis as the workspace shows it: the preview length, except while the preview
// holds the draft source of an inpaint or continue, where the axis reaches to the region's end.
double effectiveDuration (const PreviewStatus& preview, const GenerationOptions& options);

// Where a click at `point` on the workspace's waveform area seeks to (seconds), or none: nothing
// is loaded, or the click lies outside the area.
std::optional<double> waveformClickSeek (juce::Point<float> point, juce::Rectangle<float> area, double previewLength,
                                         double axisLength);

// Where the seek bar's fraction seeks to, or none while nothing is loaded.
std::optional<double> seekBarSeek (double fraction, double previewLength);

// What selecting a sound does to the preview: it stops and rewinds, and plays again from the start
// when the sound already is the one loaded.
struct SelectSoundStep
{
    bool stopAndRewind = true;
    bool restart = false;
};
SelectSoundStep selectSoundStep (const juce::String& id, const juce::String& previewKey);

// The preview's key for a loaded result, draft source or recorded source.
juce::String sourcePreviewKey (const GenerationSource& source);

// What tells one source from another: its artifact id, or for a local WAV, which has none, the
// SHA-256 of its bytes.
juce::String sourceIdentity (const GenerationSource& source);

// What SOURCE (fromSource) or RESULT loads. `selected` is the selected sound (none when nothing is
// selected), `recorded` the source the session reported with its job, if any.
struct PreviewSelectionPlan
{
    bool load = false;               // ask the preview for `file` without starting it
    juce::File file;
    juce::String key;
    bool showsSource = false;
    bool sourceFromRecord = false;
    // The source view becomes this one (also when nothing is loaded).
    std::optional<GenerationSource> previewSourceView;
    double resumePosition = -1.0;
    bool resumePlaying = false;
};
PreviewSelectionPlan planPreviewSelection (bool fromSource, const std::optional<SoundItem>& selected,
                                           const std::optional<GenerationSource>& recorded,
                                           const GenerationSource& draftSource, double position, bool playing);

// What the workspace does with the preview's report when a switch between SOURCE and RESULT left
// a resume position: seek there (the preview keeps it within the sound), and play again when it
// played and the new sound is longer than that position.
struct ResumeStep
{
    std::optional<double> seekTo;
    bool play = false;
};
ResumeStep resumeAfterLoad (double resumePosition, bool resumePlaying, double loadedLength);

} // namespace marrowick
