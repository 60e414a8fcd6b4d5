#pragma once

#include "session/GenerationOptions.h"
#include "session/SessionView.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace marrowick
{
// What the LAB asks of the generation workspace that hosts it: the LAB never talks to the session
// or plays a single file itself. Every call runs on the message thread and returns at once; what
// the session makes of a request comes back in later views.
class LabHost
{
public:
    virtual ~LabHost() = default;

    // The latest session view and the connect command the LAB's engine gate may send.
    virtual const SessionView& labSessionView() const = 0;
    virtual void connectForLab() = 0;

    // A Library or result sound whose file is needed: the session fetches it, not quietly.
    virtual void selectSoundForPlay (const juce::String& soundId) = 0;
    virtual void bounceToLibrary (const juce::File& file, const juce::String& name, const juce::var& lineage,
                                  const juce::String& requestId) = 0;
    // The file becomes the source of an audio operation in BRAXEL.
    virtual void useAsBraxelSource (const juce::File& file) = 0;
    virtual void generateForLab (const juce::String& prompt, double durationSec, int variants,
                                 const GenerationOptions& options) = 0;
    // Cancels the running job only when it was started from LAB.
    virtual void cancelLabJob() = 0;
    // The connection recovery, the way to the engine's setup.
    virtual void showEngineSetup() = 0;

    // The single-file preview the LAB shares with BRAXEL.
    virtual void previewLabFile (const juce::String& path) = 0;
    // The same, played from `startSec` once loaded (from the beginning when that lies past its end).
    virtual void previewLabFileFrom (const juce::String& path, double startSec) = 0;
    virtual void stopPreview() = 0;
    virtual bool isPreviewPlaying() const = 0;
    // Where the preview plays the LAB's file now, in seconds; while it is being prepared to play,
    // where it will start; none when the preview holds another sound or is not playing it.
    virtual std::optional<double> labPreviewPosition (const juce::String& path) const = 0;
    // The thumbnail the waveform cache holds for a sound now (asked for when it is one of the
    // session's sounds); empty while none is ready.
    virtual std::vector<float> waveformFor (const juce::String& soundId) = 0;
};
} // namespace marrowick
