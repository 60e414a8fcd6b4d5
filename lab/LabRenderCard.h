#pragma once

#include "lab/WorkspacePanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace marrowick::lab
{
// Where the render card's four buttons go on a card of that size: reveal, library, send and add from
// the right, 10 pixels from the edge and 6 apart, centred vertically at min (H - 10, 36) high, at
// their narrow widths below 640 pixels.
struct RenderCardGeometry
{
    bool narrow = false;
    juce::Rectangle<int> add, send, library, reveal;
};
RenderCardGeometry renderCardGeometry (int width, int height);

// The latest render of the project: a disc with its waveform, its name, length and peak level, with
// buttons to add it as a track, send it to BRAXEL, keep it in the Library or reveal it; dragged, it
// carries "lab-file:" and its path (onto the timeline, or out of the program as the WAV). It changes
// nothing itself: the workspace writes its fields and binds its callbacks.
class LabRenderCard final : public LabPanel, public juce::SettableTooltipClient
{
public:
    LabRenderCard();

    // Written by the workspace after a render.
    juce::File renderFile;
    juce::String name;
    int64_t lengthFrames = 0;
    int sampleRate = 44100;
    float peakDb = -120.0f;
    bool overFullScale = false;
    std::vector<float> peaks;

    std::function<void()> onAddToProject;
    std::function<void()> onSendToBraxel;
    std::function<void()> onBounceToLibrary;
    std::function<void()> onReveal;
    std::function<void (juce::Point<int> screenPosition)> onCircleMenu;

    juce::TextButton addButton, sendButton, libraryButton, revealButton;

    // The second line: length, peak and the over note.
    juce::String detailsText() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
};
} // namespace marrowick::lab
