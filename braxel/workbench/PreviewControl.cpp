/*
 * Works out what the preview should do on a click, a seek, a selection or a switch between SOURCE
 * and RESULT, and leaves carrying it out to the caller. A switch takes two steps:
 * planPreviewSelection picks the file and records the position and playing state, and
 * resumeAfterLoad uses these once the new length is known.
 */
#include "braxel/workbench/PreviewControl.h"

namespace marrowick
{
double effectiveDuration (const PreviewStatus& preview, const GenerationOptions& options)
{
    if (preview.showsDraftSource() && (options.operation == "inpaint" || options.operation == "continue"))
        return std::max (options.endSec, preview.lengthSec);
    return preview.lengthSec;
}

std::optional<double> waveformClickSeek (juce::Point<float> point, juce::Rectangle<float> area, double previewLength,
                                         double axisLength)
{
    if (previewLength <= 0.0 || ! area.contains (point) || area.getWidth() <= 0.0f)
        return std::nullopt;
    // The preview length only tells whether something is loaded; the axis sets the scale. A click
    // 50 pixels into a 200 pixel area with a 12 s axis gives 3 s.
    return juce::jlimit (0.0, 1.0, (double) (point.x - area.getX()) / area.getWidth()) * axisLength;
}

std::optional<double> seekBarSeek (double fraction, double previewLength)
{
    if (previewLength <= 0.0)
        return std::nullopt;
    return fraction * previewLength;
}

SelectSoundStep selectSoundStep (const juce::String& id, const juce::String& previewKey)
{
    // An empty id never restarts, even when the preview's key is empty too.
    return { true, id.isNotEmpty() && id == previewKey };
}

juce::String sourcePreviewKey (const GenerationSource& source)
{
    // The prefix keeps a source apart from a result with the same artifact id, whose key is the
    // bare id.
    return "source:" + source.artifactId;
}

juce::String sourceIdentity (const GenerationSource& source)
{
    return source.artifactId.isNotEmpty() ? source.artifactId : source.sha256;
}

PreviewSelectionPlan planPreviewSelection (bool fromSource, const std::optional<SoundItem>& selected,
                                           const std::optional<GenerationSource>& recorded,
                                           const GenerationSource& draftSource, double position, bool playing)
{
    PreviewSelectionPlan plan;
    // The use of `selected` further down for RESULT relies on this check.
    if (! fromSource && (! selected || ! isOnDisk (*selected)))
        return plan;
    const GenerationSource* source = nullptr;
    // A recorded source goes before the draft. When it has no file, nothing loads and the draft
    // does not stand in for it.
    if (! fromSource || ! recorded)
    {
        if (fromSource)
        {
            plan.previewSourceView = draftSource;
            if (draftSource.file == juce::File())
                return plan;
            source = &draftSource;
        }
    }
    else
    {
        plan.sourceFromRecord = true;
        plan.previewSourceView = *recorded;
        if (recorded->file == juce::File())
            return plan;
        source = &*recorded;
    }
    plan.load = true;
    plan.resumePosition = position;
    plan.resumePlaying = playing;
    plan.showsSource = fromSource;
    plan.key = fromSource ? sourcePreviewKey (*source) : selected->artifactId;
    plan.file = fromSource ? source->file : selected->file;
    return plan;
}

ResumeStep resumeAfterLoad (double resumePosition, bool resumePlaying, double loadedLength)
{
    ResumeStep step;
    if (resumePosition < 0.0)
        return step;
    step.seekTo = resumePosition;
    // Resuming at 5 s in a 3 s sound seeks but does not play.
    step.play = resumePlaying && loadedLength > resumePosition;
    return step;
}
} // namespace marrowick
