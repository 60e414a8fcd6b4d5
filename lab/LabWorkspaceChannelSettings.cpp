/*
 * Connects the channel settings window to the page and opens and closes it. Wiring must come
 * first, since it creates the window that the other methods use. It also sets
 * getShownChannelSettings, through which the effects code finds the shown settings to host its
 * browser, so closing has to take that browser back.
 */
#include "lab/LabWorkspace.h"

#include "model/ProjectQueries.h"

namespace marrowick::lab
{
void LabWorkspace::wireChannelSettings()
{
    channelWindowSet = std::make_unique<LabChannelWindow> (actions);
    auto& w = *channelWindowSet;
    w.getWorkspaceBounds = [this] { return getScreenBounds(); };
    w.onWindowKey = [this] (const juce::KeyPress& key) { return forwardedKey (key, *this); };
    w.getLookAndFeel = [this] { return &getLookAndFeel(); };
    w.onCloseRequested = [this] { closeChannelWindow(); };
    getShownChannelSettings = [this]() -> juce::Component* { return channelWindowSet->shownSettings(); };
    actions.openChannelSettings = [this] (const juce::String& channel, const juce::String& insertId) { openChannel (channel, insertId); };
}

void LabWorkspace::openChannel (const juce::String& channelId, const juce::String& insertId)
{
    // The master channel has its own id and no track to select, and an unknown id leaves the
    // selection alone.
    if (channelId != masterChannelId && findTrack (cycle.project(), channelId) != nullptr && actions.selectTrack)
        actions.selectTrack (channelId);
    if (isEffectsBrowserShowing())
        closeEffectsBrowser();
    channelWindowSet->open (channelId);
    // An empty or vanished insert id still opens the channel, just without an effect editor.
    if (insertId.isNotEmpty() && findInsert (cycle.project(), insertId) != nullptr)
        effectWindowSet->open (insertId);
}

void LabWorkspace::closeChannelWindow()
{
    auto& settings = channelWindowSet->settings();
    if (effectsBrowser->getParentComponent() == &settings)
    {
        // The browser belongs to the page but may sit inside this window. It is moved back before
        // the window closes, so it is not left in a closed one.
        effectsBrowser->setVisible (false);
        addChildComponent (*effectsBrowser);
    }
    channelWindowSet->close();
    refreshWorkspace();
}
} // namespace marrowick::lab
