#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// The small always-on-top window "Drag out" that holds one sound to drag into any other program as
// a file, at any time. Its body paints the sound and starts the drag; the workspace writes the
// body's fields and binds its drag to the desktop's file drag. Closing only hides it.
class LabDragTile final : public juce::DocumentWindow
{
public:
    class Body final : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        Body();

        juce::File file;
        juce::String title;
        juce::String stemKey;  // the stem the tile waits for, when it shows one being rendered
        juce::Colour colour;
        bool rendering = false;
        bool dragging = false;

        // Starts the desktop's drag of the files; `ended` runs when it is over. False: none started.
        std::function<bool (const juce::StringArray& files, std::function<void()> ended)> onDragOut;

        // The second line: "RENDERING..." while the file is made, else "DRAG ME INTO ANY APP".
        juce::String detailText() const { return rendering ? "RENDERING..." : "DRAG ME INTO ANY APP"; }

        void paint (juce::Graphics& g) override;
        void mouseDrag (const juce::MouseEvent& e) override;
    };

    LabDragTile();
    ~LabDragTile() override;

    Body body;

    // Placed with its top-right corner 40 px left of and 40 px below that screen point when it was
    // hidden; then shown and brought to the front without taking the focus.
    void showBeside (juce::Point<int> workspaceTopRightOnScreen);

    void closeButtonPressed() override { setVisible (false); }
};
} // namespace marrowick::lab
