#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The input, gain-reduction (dynamics only) and output bars beside an effect's plot. It only
// draws what the editor's timer hands it.
class LabFxMeters final : public juce::Component
{
public:
    bool showGainReduction = true;
    float inDb = -120.0f;
    float grDb = 0.0f;
    float outDb = -120.0f;

    void paint (juce::Graphics&) override;
};
} // namespace marrowick::lab
