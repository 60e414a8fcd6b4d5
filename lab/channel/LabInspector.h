#pragma once

#include "lab/ChannelActions.h"
#include "lab/LabCloseButton.h"
#include "lab/WorkspacePanels.h"
#include "lab/channel/InspectorRules.h"
#include "lab/channel/LabInsertList.h"
#include "lab/mixer/LabPanKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The Channel Inspector beside the timeline: one track's level, mute and solo, channel EQ,
// insert effects and pan in a scrolling column under a title and a close cross. It changes
// nothing itself; every gesture goes through the bundle, and the workspace re-targets it.
class LabInspector final : public LabPanel
{
public:
    // A text button whose text ends in "↗": the program's face has no such glyph, so the arrow
    // is drawn beside the rest of the text.
    class ArrowTextButton final : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        void paintButton (juce::Graphics&, bool over, bool down) override;
    };

    class Content final : public juce::Component
    {
    public:
        explicit Content (ChannelActions& actions);

        // Points the content at a track and copies its values into the controls; an unknown or
        // empty id hides them all and leaves their values alone.
        void sync (const juce::String& trackId);
        // Lays the controls out for the width and answers the content's height.
        int layOut (int width);

        const juce::String& trackId() const { return shownTrack; }
        const inspector::Sections& sections() const { return open; }
        const inspector::ContentLayout& layout() const { return placed; }

        juce::TextButton settings { "e" }, mute { "M" }, solo { "S" }, eqSwitch { "EQ" };
        ArrowTextButton openSettings { juce::String::fromUTF8 ("OPEN CHANNEL SETTINGS \xe2\x86\x97") };
        juce::TextButton addEffect { "+ ADD EFFECT" };
        juce::Slider level;
        LabInsertList inserts;
        LabPanKnob pan;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        const Track* track() const;
        void reportLevel (bool final);
        void paintSectionHeader (juce::Graphics&, juce::Rectangle<int> area, const char* title, inspector::Section section,
                                 const Track& track) const;

        ChannelActions& actions;
        juce::String shownTrack;
        bool syncing = false;
        bool levelDragging = false;
        inspector::Sections open;
        inspector::ContentLayout placed;
    };

    explicit LabInspector (ChannelActions& actions);

    // LabPanel: the workspace's target track, and the refresh after every change.
    void showTrack (const juce::String& trackId) override;
    void syncFromProject (const Project&) override;

    Content& content() { return body; }
    juce::Viewport& viewport() { return view; }
    LabCloseButton& closeButton() { return close; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ChannelActions& actions;
    Content body;
    juce::Viewport view;
    LabCloseButton close { true };
};
} // namespace marrowick::lab
