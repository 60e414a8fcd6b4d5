#pragma once

#include "lab/LabEditCycle.h"

namespace marrowick::lab::commands
{
// The mixer's and panels' edits of channels, effects, names and fades. Continuous controls report
// every step with `final` false and the last with `final` true: each step changes the project and
// refreshes the engine and the controls at once, and only the final one is recorded, so a whole
// drag is one undo step back to the state before it. A value that arrives only as final (a typed
// gain, a reset, a bypass) is recorded just the same.

// A fader of a channel: "MASTER" (-120 to 12 dB) or a track (-120 to 48 dB); unknown: nothing.
void setChannelGain (LabEditCycle& cycle, const juce::String& channelId, double gainDb, bool final);
// A mixer strip's fader (-120 to 48 dB).
void setTrackGain (LabEditCycle& cycle, const juce::String& trackId, double gainDb, bool final);
// The timeline header's gain drag: the value as reported.
void setTrackGainFromHeader (LabEditCycle& cycle, const juce::String& trackId, double gainDb, bool final);
void toggleTrack (LabEditCycle& cycle, const juce::String& trackId, bool solo);
// A mixer strip's pan knob (-1 to 1).
void setTrackPan (LabEditCycle& cycle, const juce::String& trackId, double pan, bool final);

// The track pan and clip gain sliders of the workspace act on the primary selected clip (and its
// track). While the mouse drags them nothing is recorded; their end of drag records alone.
void setSelectedTrackPan (LabEditCycle& cycle, double pan, bool dragging);
void setSelectedClipGain (LabEditCycle& cycle, double gainDb, bool dragging);
void endSliderDrag (LabEditCycle& cycle);
// The pan entry dialog's text ("L 30", "R100", "C", "-25").
void applyTypedPan (LabEditCycle& cycle, const juce::String& trackId, const juce::String& text);

// A channel equaliser. A step that is not final and keeps the on switch goes straight to the
// running processor (only the inspector redraws); one that switches it rebuilds without recording.
void setChannelEq (LabEditCycle& cycle, const juce::String& channelId, const ChannelEq& eq, bool final);

// An effect editor's parameter control. A step of a drag goes straight to the running effect
// (tempo-synced values converted as for playback) without a new mix, and only the effect windows
// refresh; the final report rebuilds the mix and records one undo step.
juce::Result setEffectParameter (LabEditCycle& cycle, const juce::String& effectId, const juce::String& parameterId,
                                 double value, bool final);
juce::Result setEffectBypassed (LabEditCycle& cycle, const juce::String& effectId, bool bypassed);
// Appends an effect of the type to the channel's chain ("MASTER" or a track) and says so; the new
// insert's id goes to addedId when given.
juce::Result addEffect (LabEditCycle& cycle, const juce::String& channelId, const juce::String& effectType,
                        juce::String* addedId = nullptr);
// Removes the insert and names it in the status line.
juce::Result removeEffect (LabEditCycle& cycle, const juce::String& effectId);
void renameProject (LabEditCycle& cycle, const juce::String& title);
void renameTrack (LabEditCycle& cycle, const juce::String& trackId, const juce::String& name);
// The timeline's fade handles.
juce::Result setFades (LabEditCycle& cycle, const juce::String& clipId, int64_t fadeInFrames, int64_t fadeOutFrames);
} // namespace marrowick::lab::commands
