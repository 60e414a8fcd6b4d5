/*
 * Turns a render's title, revision, range and peak into file names and the sentences shown to the
 * user. File names for renders and exports share renderNameStem, so both are legal and limited in
 * length. Only nextFreeRenderFile looks at the disk; the others work from their arguments.
 */
#include "lab/RenderNames.h"

#include "core/ValueText.h"
#include "lab/LabTexts.h"
#include "model/ProjectQueries.h"

#include <cmath>

namespace marrowick::lab
{
juce::String renderNameStem (const juce::String& title, int maximum)
{
    // The limit counts characters of the already legal name. An empty title gives an empty stem,
    // so revision 7 would be proposed as "_r7.wav".
    return juce::File::createLegalFileName (title).substring (0, maximum);
}

juce::String renderFileName (const juce::String& name, int64_t revision, RenderKind kind, juce::Time localTime)
{
    const char* suffix = kind == RenderKind::loop ? "_loop" : kind == RenderKind::selection ? "_selection" : "";
    return renderNameStem (name, 60) + "_r" + juce::String ((juce::int64) revision) + suffix + "_"
           + localTime.formatted ("%Y%m%d-%H%M%S") + ".wav";
}

juce::File nextFreeRenderFile (const juce::File& wanted)
{
    if (! wanted.exists())
        return wanted;
    const auto stem = wanted.getFileNameWithoutExtension();
    const auto extension = wanted.getFileExtension();
    // Counting starts at 2 because the wanted name stands for the first. Nothing is created here,
    // so two calls without a write between them give the same file.
    for (int n = 2;; ++n)
    {
        const auto candidate = wanted.getSiblingFile (stem + "_" + juce::String (n) + extension);
        if (! candidate.exists())
            return candidate;
    }
}

juce::String exportProposalName (const juce::String& title, int64_t revision)
{
    return renderNameStem (title, 80) + "_r" + juce::String ((juce::int64) revision) + ".wav";
}

juce::File withWavExtension (const juce::File& chosen)
{
    // An empty file means the chooser was dismissed and must stay empty. Otherwise an existing
    // extension is replaced: "mix.aif" becomes "mix.wav".
    return chosen == juce::File() ? chosen : chosen.withFileExtension (".wav");
}

float peakDbfs (float peak)
{
    // Written as a negated comparison so that NaN also lands on the floor. A peak of 0.5 gives
    // about -6.0, and 2.0 about +6.0.
    if (! (peak > 0.0f))
        return -120.0f;
    const auto dB = 20.0f * std::log10 (peak);
    return dB < -120.0f ? -120.0f : dB;
}

juce::String renderingText (int64_t revision, RenderKind kind)
{
    const char* range = kind == RenderKind::loop ? " (loop range)" : kind == RenderKind::selection ? " (selection)" : "";
    return "Rendering revision " + juce::String ((juce::int64) revision) + range + " offline...";
}

juce::String renderDoneText (const BounceResult& result, const juce::File& exportTarget)
{
    auto text = exportTarget != juce::File() ? "Exported " + exportTarget.getFileName() : "Rendered " + result.file.getFileName();
    text << "  /  " << formatTime (result.frames, std::max (1, result.sampleRate), false);
    text << "  /  peak " << juce::String (peakDbfs (result.peak), 1) << " dBFS";
    // Strictly above: a peak of exactly 1.0 reads 0.0 dBFS and gets no note.
    if (result.peak > 1.0f)
        text << "  /  ABOVE FULL SCALE: kept in 32-bit float, lower gain before integer export";
    text << "  /  r" << juce::String ((juce::int64) result.revision);
    return text;
}

juce::String rendersRangeText (const Project& project)
{
    // A stored range counts only while the loop is on; testing it here also guards the
    // dereferences below.
    if (! loopEnabled (project) || ! project.renderRange.has_value())
        return "RENDERS WHOLE\nPROJECT";
    return "RENDERS LOOP\n" + positionText (project, project.renderRange->startFrame) + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x93 "))
           + positionText (project, project.renderRange->endFrame);
}

juce::String render_text::exportCopyFailed (const juce::File& target)
{
    return "Rendered inside the project, but copying to " + target.getFullPathName() + " failed.";
}
} // namespace marrowick::lab
