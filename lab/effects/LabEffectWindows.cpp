/*
 * Keeps one desktop window per insert id in a map and takes windows down in two steps. open builds
 * a window or raises the one already there, and sync walks the map after a project change and
 * drops windows whose insert can't be found. close and sync take the window out of the map and
 * hand it to dispose, which hides it and parks it in closing until a posted message deletes it.
 * The alive flag ties those messages to this object: they hold a weak reference to it and do
 * nothing once it has gone.
 */
#include "lab/effects/LabEffectWindows.h"

#include "lab/effects/EffectWindowRules.h"
#include "model/ProjectQueries.h"
#include "visual/DesktopAppearance.h"
#include "visual/Palette.h"
#include "visual/WindowAbove.h"

namespace marrowick::lab
{
// One insert's window. It holds no project state of its own: keys and the close button go back to
// the owner, which decides when the window leaves the map.
class LabEffectWindows::EffectWindow final : public juce::DocumentWindow
{
public:
    EffectWindow (LabEffectWindows& o, const juce::String& id)
        : juce::DocumentWindow ("Effect", visual::colour (visual::Role::paper), juce::DocumentWindow::closeButton, true),
          owner (o), insertId (id)
    {
        setUsingNativeTitleBar (true);
        setResizable (true, false);
        setResizeLimits (720, 500, 6000, 4000);
        if (owner.getLookAndFeel)
            if (auto* look = owner.getLookAndFeel())
                setLookAndFeel (look);
        editor = new LabEffectEditor (owner.actions, owner.runner);
        // The window owns the editor from here on; false keeps the window's size from following
        // the content.
        setContentOwned (editor, false);
        editor->showInsert (id);
    }

    ~EffectWindow() override
    {
        // The editor goes first, while the look is still set; the look itself is borrowed, so it
        // is only detached.
        clearContentComponent();
        setLookAndFeel (nullptr);
    }

    // insertId is this window's own member, and close still reads it while the window is on its
    // way out. That works because dispose postpones the deletion.
    void closeButtonPressed() override { owner.close (insertId); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::escapeKey)
        {
            owner.close (insertId);
            return true;
        }
        if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
        {
            // Removing the insert doesn't close the window here; sync does that once the insert is
            // no longer found. The key counts as used even without a removeInsert callback.
            if (owner.actions.removeInsert)
                owner.actions.removeInsert (insertId);
            return true;
        }
        return owner.onWindowKey && owner.onWindowKey (key);
    }

    LabEffectWindows& owner;
    const juce::String insertId;
    LabEffectEditor* editor = nullptr;  // owned as the content
};

LabEffectWindows::LabEffectWindows (ChannelActions& a, BackgroundRunner& r) : actions (a), runner (r)
{
}

LabEffectWindows::~LabEffectWindows()
{
    *alive = false;
    // With alive already false, closeAll deletes the windows on the spot and posts no messages.
    closeAll();
    // Messages already queued for these windows find their token expired, because alive dies with
    // this object.
    closing.clear();
}

juce::DocumentWindow* LabEffectWindows::window (const juce::String& insertId) const
{
    const auto found = windows.find (insertId);
    return found != windows.end() ? found->second.get() : nullptr;
}

LabEffectEditor* LabEffectWindows::editor (const juce::String& insertId) const
{
    const auto found = windows.find (insertId);
    return found != windows.end() ? found->second->editor : nullptr;
}

std::optional<juce::Rectangle<int>> LabEffectWindows::rememberedBounds (const juce::String& effectType) const
{
    const auto found = remembered.find (effectType);
    return found != remembered.end() ? std::optional<juce::Rectangle<int>> (found->second) : std::nullopt;
}

juce::StringArray LabEffectWindows::openIds() const
{
    juce::StringArray ids;
    for (const auto& [id, w] : windows)
        ids.add (id);
    return ids;
}

void LabEffectWindows::open (const juce::String& insertId)
{
    if (! actions.getProject)
        return;
    const auto where = findInsert (actions.getProject(), insertId);
    if (! where.has_value())
        return;
    // Indexing adds an empty entry for a new id, so windows.size() below already counts this
    // window: the first one is placed with 1, the second with 2.
    auto& slot = windows[insertId];
    if (slot == nullptr)
    {
        slot = std::make_unique<EffectWindow> (*this, insertId);
        auto& w = *slot;
        const auto anchor = getAnchor ? getAnchor() : juce::Rectangle<int> (0, 0, 1440, 900);
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (anchor);
        // With no display found for the anchor, the anchor itself serves as the usable area.
        const auto usable = display != nullptr ? display->userArea : anchor;
        w.setBounds (placeEffectWindow (rememberedBounds (where->slot->kind), effectWindowSize (where->slot->kind), anchor, usable,
                                        (int) windows.size()));
        w.addToDesktop();
        setDarkTitleBar (w.getWindowHandle(), visual::currentTheme() == visual::Theme::dark);
    }
    retitle (insertId);
    slot->setVisible (true);
    slot->toFront (true);
}

void LabEffectWindows::retitle (const juce::String& insertId)
{
    auto* w = window (insertId);
    if (w == nullptr || ! actions.getProject)
        return;
    const auto title = effectWindowTitle (actions.getProject(), insertId);
    // An empty title leaves the previous one standing.
    if (title.isNotEmpty())
        w->setName (title);
}

bool LabEffectWindows::close (const juce::String& insertId)
{
    const auto found = windows.find (insertId);
    if (found == windows.end())
        return false;
    // Bounds are filed under the effect type, not the insert, so with two windows of one type the
    // last closed wins. This comes before the move below, which empties the map's pointer.
    if (actions.getProject)
        if (const auto where = findInsert (actions.getProject(), insertId))
            remembered[where->slot->kind] = found->second->getBounds();
    // The pointer is moved out before the erase, which would otherwise delete the window at once,
    // possibly inside its own callback.
    auto w = std::move (found->second);
    windows.erase (found);
    dispose (std::move (w));
    return true;
}

void LabEffectWindows::dispose (std::unique_ptr<EffectWindow> w)
{
    // Never deleted inside its own callback: hidden now, deleted by a posted message.
    w->setVisible (false);
    auto* raw = w.get();
    closing.push_back (std::move (w));
    // raw is only compared with the parked pointers, never dereferenced, so a window already
    // deleted does no harm here.
    juce::MessageManager::callAsync ([this, raw, token = std::weak_ptr<bool> (alive)] {
        if (token.expired())
            return;
        closing.erase (std::remove_if (closing.begin(), closing.end(), [raw] (const auto& c) { return c.get() == raw; }),
                       closing.end());
    });
}

void LabEffectWindows::sync()
{
    if (! actions.getProject)
        return;
    // Ids are collected first and erased afterwards, since erasing an entry inside the loop would
    // invalidate its iterator.
    juce::StringArray vanished;
    for (auto& [id, w] : windows)
    {
        if (! findInsert (actions.getProject(), id).has_value())
        {
            vanished.add (id);
            continue;
        }
        w->editor->showInsert (id);
        retitle (id);
    }
    // No bounds are remembered for a window whose insert is gone (an undone addition included).
    for (const auto& id : vanished)
    {
        auto found = windows.find (id);
        auto w = std::move (found->second);
        windows.erase (found);
        dispose (std::move (w));
    }
}

void LabEffectWindows::refreshEditors()
{
    for (auto& [id, w] : windows)
        w->editor->refresh();
}

void LabEffectWindows::keepAbove (bool onTop)
{
    for (auto& [id, w] : windows)
        visual::setAlwaysOnTopInPlace (*w, onTop);
}

// Unlike close, this remembers no bounds. When alive is false, each window is deleted as its loop
// pass ends.
void LabEffectWindows::closeAll()
{
    while (! windows.empty())
    {
        auto w = std::move (windows.begin()->second);
        windows.erase (windows.begin());
        w->setVisible (false);
        if (*alive)
            dispose (std::move (w));
    }
}
} // namespace marrowick::lab
