#pragma once

#include "model/EffectCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// One parameter tile of an effect editor: a slider with its value text for a continuous
// parameter, a row of segments for a choice or an on/off one. It edits nothing: each new value
// goes out through onChange (final false for the steps of a drag, true once a gesture ends).
class LabParamControl final : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit LabParamControl (const ParamDescriptor& descriptor);
    ~LabParamControl() override;

    std::function<void (float value, bool final)> onChange;

    const ParamDescriptor& descriptor() const { return *param; }
    juce::StringArray choiceNames() const;
    float normalisedValue (float v) const;

    float value() const { return current; }
    // The owner's refresh; ignored while the tile is dragged.
    void setValue (float v);
    bool isDragging() const { return dragging; }
    bool isDimmed() const { return dimmed; }
    const juce::String& note() const { return noteText; }
    void setDimmed (bool dim, const juce::String& note);

    void openTypeIn();
    bool isTypeInOpen() const { return typeIn != nullptr; }
    juce::TextEditor* typeInBox() const { return typeIn.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void report (float v, bool final);
    void closeTypeIn (bool apply);

    const ParamDescriptor* param;
    float current = 0.0f;
    float dragStartValue = 0.0f;
    float dragStartX = 0.0f;
    bool dragging = false;
    bool moved = false;
    bool dimmed = false;
    juce::String noteText;
    std::unique_ptr<juce::TextEditor> typeIn;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabParamControl)
};
} // namespace marrowick::lab
