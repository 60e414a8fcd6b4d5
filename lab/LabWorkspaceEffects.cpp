/*
 * Opens the effects browser for a channel, adds the chosen effect and opens its editor window. One
 * browser component serves both places: it becomes a child of the channel settings when they are
 * shown and otherwise sits on the page above a shade. Closing returns it to the page. The channel
 * it was opened for is kept in browserTrack until a choice arrives.
 */
#include "lab/LabWorkspace.h"

#include "lab/ChannelEdits.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
void LabWorkspace::wireEffects()
{
    browserFace = dynamic_cast<LabEffectsBrowserPanel*> (effectsBrowser.get());
    if (browserFace != nullptr)
        browserFace->onChoose = [this] (const juce::String& type) {
            const auto track = browserTrack;
            // Closing may bring the settings window to the front, so it comes before the effect is
            // added; the new editor then opens after that and is not covered.
            closeEffectsBrowser();
            addEffect (track, type);
        };

    effectWindowSet = std::make_unique<LabEffectWindows> (actions, control);
    auto& w = *effectWindowSet;
    w.getAnchor = [this] {
        // Both the function and its result may be empty; editors are then placed by the page's own
        // bounds.
        if (getShownChannelSettings)
            if (auto* settings = getShownChannelSettings())
                return settings->getTopLevelComponent()->getScreenBounds();
        return getScreenBounds();
    };
    w.onWindowKey = [this] (const juce::KeyPress& key) { return forwardedKey (key, *this); };
    w.getLookAndFeel = [this] { return &getLookAndFeel(); };

    actions.showAddEffect = [this] (const juce::String& trackId) { showAddEffect (trackId); };
    actions.openEffectEditor = [this] (const juce::String& insertId) { effectWindowSet->open (insertId); };
    cycle.hooks.refreshEffectEditors = [this] { effectWindowSet->refreshEditors(); };
}

void LabWorkspace::showAddEffect (const juce::String& trackId)
{
    browserTrack = trackId;
    auto* settings = getShownChannelSettings ? getShownChannelSettings() : nullptr;
    if (settings != nullptr)
    {
        // Adding the browser to a new parent takes it out of the old one, still hidden. The
        // settings are laid out again to give it a place.
        settings->addChildComponent (*effectsBrowser);
        settings->getTopLevelComponent()->toFront (true);
        settings->resized();
    }
    else
    {
        if (effectsBrowser->getParentComponent() != this)
            addChildComponent (*effectsBrowser);
        shade.setVisible (true);
        relayout();
        // The shade goes to the front first and the browser after it, further down, so the browser
        // ends on top. The other order would cover it.
        shade.toFront (false);
    }
    const auto* track = findTrack (cycle.project(), trackId);
    // A channel that is no track, such as the master, is headed by its id.
    const auto heading = "ADD EFFECT" + juce::String::fromUTF8 (" \xc2\xb7 ") + (track != nullptr ? track->name : trackId);
    if (browserFace != nullptr)
        browserFace->openWithTitle (heading);
    effectsBrowser->setVisible (true);
    effectsBrowser->toFront (true);
    if (browserFace != nullptr)
        browserFace->focusSearch();
}

void LabWorkspace::closeEffectsBrowser()
{
    effectsBrowser->setVisible (false);
    shade.setVisible (false);
    if (effectsBrowser->getParentComponent() != this)
    {
        // It lived inside the Channel Settings: back to the page, and that window to the front.
        if (auto* host = effectsBrowser->getParentComponent())
            host->getTopLevelComponent()->toFront (true);
        // The old parent had to be raised before this call, because afterwards getParentComponent
        // would give the page.
        addChildComponent (*effectsBrowser);
        relayout();
    }
}

void LabWorkspace::addEffect (const juce::String& channelId, const juce::String& effectType)
{
    juce::String added;
    // The command fills in the new insert's id. On failure no window is opened.
    if (commands::addEffect (cycle, channelId, effectType, &added).wasOk())
        effectWindowSet->open (added);
}
} // namespace marrowick::lab
