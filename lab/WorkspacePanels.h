#pragma once

#include "lab/ChannelActions.h"
#include "lab/LabCloseButton.h"
#include "lab/LabGenerationRequest.h"
#include "lab/LabHandOff.h"
#include "lab/MeterState.h"
#include "lab/mixer/LabMixerCallbacks.h"
#include "lab/mixer/MixerMeters.h"
#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace marrowick::lab
{
class LabEngine;

// The panels of the LAB page that the workspace places, shows and refreshes but does not draw
// itself. Each stands behind this small face, so that a real panel replaces a plain one without a
// change to the workspace.
class LabPanel : public juce::Component
{
public:
    using juce::Component::Component;

    // After every refresh of the workspace: the panel re-reads what it shows.
    virtual void syncFromProject (const Project&) {}
    // The inspector and the process shelf: show that track's channel (empty: none).
    virtual void showTrack (const juce::String& trackId) { juce::ignoreUnused (trackId); }
    // The panel's close control, bound by the workspace.
    std::function<void()> onClose;
};

// The ADD SOUND panel, where sounds enter the project.
class LabSoundPanel : public LabPanel
{
public:
    using LabPanel::LabPanel;

    // The panel opens on its first tab; called before the workspace shows it.
    virtual void showFirstTab() {}
    // Its FILES tab: the workspace opens the chooser of sound files.
    std::function<void()> onChooseFiles;

    // What the workspace hands it: the generation state, the Library's sounds, the project's
    // renders and the project tempo (0: none).
    virtual void setGenerationStatus (const LabGenerationStatus&) {}
    virtual void setLibraryItems (const std::vector<SourceItem>&) {}
    virtual void setRenderItems (const std::vector<SourceItem>&) {}
    virtual void setKnownTempo (double) {}
    // The user placed the panel (dragged or resized it): the workspace leaves it where it is.
    virtual bool placedByUser() const { return false; }

    // GENERATE with a valid request, CANCEL, and GENERATE standing for SETUP.
    std::function<void (const LabGenerationRequest&)> onGenerate;
    std::function<void()> onCancelGenerate, onOpenSetup;
    // A list row's add and play buttons, whether it plays, and the peaks a worker read for it.
    std::function<void (const SourceItem&)> onInsertItem, onPreviewItem;
    std::function<bool (const SourceItem&)> isItemPreviewing;
    std::function<const std::vector<float>* (const SourceItem&)> getItemPeaks;
};

// The ADD EFFECT browser as the workspace drives it: opened for a channel with its heading, it
// reports the effect type chosen.
class LabEffectsBrowserPanel : public LabPanel
{
public:
    using LabPanel::LabPanel;

    std::function<void (const juce::String& effectType)> onChoose;
    // Sets the heading, empties the search and lists every type.
    virtual void openWithTitle (const juce::String& title) { juce::ignoreUnused (title); }
    // The search box takes the keyboard focus.
    virtual void focusSearch() {}
};

// The MIX view, which also keeps the meters of every channel.
class LabMixerPanel : public LabPanel, public LabMixerCallbacks
{
public:
    using LabPanel::LabPanel;

    // Re-reads the project with that track's strip marked as selected (empty: none).
    virtual void syncProject (const Project& project, const juce::String& selectedTrackId)
    {
        juce::ignoreUnused (selectedTrackId);
        syncFromProject (project);
    }
    // When that track's strip lies partly outside the visible strips, scrolls so that it starts
    // 8 pixels from the left edge (never before the first strip).
    virtual void revealStrip (const juce::String& trackId) { juce::ignoreUnused (trackId); }
    // The strips' density as the project's view settings say; reports nothing back.
    virtual void setNarrow (bool narrow) { juce::ignoreUnused (narrow); }

    // One timer tick: advances the meters from the engine's peaks; `repaint` while MIX is shown.
    virtual void updateMeters (LabEngine& engine, bool repaint) = 0;
    // Any level or peak of any channel above -119 dB.
    virtual bool metersActive() const = 0;
    // "MASTER" or a track id; nullptr when unknown. The state belongs to a strip that the next
    // syncProject may recreate: read it within the call that asked, never keep the pointer.
    virtual const MeterState* meterState (const juce::String& trackIdOrMaster) const = 0;
    // The strip of that index as {left dB, right dB, clipped 1 or 0}; {-120, -120, 0} out of range.
    virtual std::array<float, 3> trackMeter (int index) const = 0;
};

// Makes the panels; the workspace asks once for each during its construction.
struct LabPanelFactory
{
    std::function<std::unique_ptr<LabSoundPanel>()> sourcePanel;   // ADD SOUND
    std::function<std::unique_ptr<LabPanel>()> reviewShelf;
    std::function<std::unique_ptr<LabPanel>()> processShelf;
    std::function<std::unique_ptr<LabPanel>()> inspector;
    std::function<std::unique_ptr<LabPanel>()> effectsBrowser;
    std::function<std::unique_ptr<LabMixerPanel> (const Project&)> mixer;
};

// Plain panels that show their name, for the ADD SOUND panel and the review shelf that a factory
// handed to the workspace leaves empty (a test's page); the other members the workspace fills with
// its real panels.
LabPanelFactory placeholderPanels();

// A plain panel: the LAB's dark panel with its name and a close cross.
class PlaceholderPanel final : public LabPanel
{
public:
    explicit PlaceholderPanel (const juce::String& name);
    void paint (juce::Graphics& g) override;
    void resized() override;

    LabCloseButton close { true };
};

// The ADD SOUND panel until its tabs exist: its name, a close cross and the FILES tab alone.
class PlaceholderSoundPanel final : public LabSoundPanel
{
public:
    PlaceholderSoundPanel();
    void showFirstTab() override { files.setToggleState (true, juce::dontSendNotification); }
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton files { "FILES" };
    LabCloseButton close { true };
};

} // namespace marrowick::lab
