#include "lab/channel/LabChannelWindow.h"

#include "lab/channel/ChannelSettingsRules.h"
#include "visual/DesktopAppearance.h"
#include "visual/Palette.h"
#include "visual/Theme.h"
#include "visual/WindowAbove.h"

namespace marrowick::lab
{
class LabChannelWindow::ChannelWindow final : public juce::DocumentWindow
{
public:
    explicit ChannelWindow (LabChannelWindow& o)
        : juce::DocumentWindow ("Channel Settings", visual::colour (visual::Role::paper), juce::DocumentWindow::closeButton, true),
          owner (o)
    {
        setUsingNativeTitleBar (true);
        setResizable (true, false);
        setResizeLimits (940, 600, 6000, 4000);
        if (owner.getLookAndFeel)
            if (auto* look = owner.getLookAndFeel())
                setLookAndFeel (look);
        setContentNonOwned (&owner.view, false);
    }

    ~ChannelWindow() override
    {
        clearContentComponent();
        setLookAndFeel (nullptr);
    }

    void closeButtonPressed() override
    {
        if (owner.onCloseRequested)
            owner.onCloseRequested();
        else
            owner.close();
    }

    bool keyPressed (const juce::KeyPress& key) override { return owner.onWindowKey && owner.onWindowKey (key); }

    // A new window becomes active only after it is mapped, later than the opening asked for the
    // focus: the view takes it then, unless something inside already holds it.
    void activeWindowStatusChanged() override
    {
        juce::DocumentWindow::activeWindowStatusChanged();
        if (isActiveWindow())
            focusView();
    }

    // The window itself took the focus (raised with nothing inside focused): it goes to the view.
    void focusGained (FocusChangeType) override { focusView(); }

    void focusView()
    {
        if (owner.view.isShowing() && ! owner.view.hasKeyboardFocus (true))
            owner.view.grabKeyboardFocus();
    }

    LabChannelWindow& owner;
};

LabChannelWindow::LabChannelWindow (ChannelActions& a) : actions (a), view (a)
{
    view.setVisible (false);
    view.onClose = [this] {
        if (onCloseRequested)
            onCloseRequested();
        else
            close();
    };
    view.onChannelChanged = [this] { retitle(); };
}

LabChannelWindow::~LabChannelWindow()
{
    shell.reset();
}

void LabChannelWindow::open (const juce::String& channelId)
{
    if (shell == nullptr)
    {
        shell = std::make_unique<ChannelWindow> (*this);
        const auto workspace = getWorkspaceBounds ? getWorkspaceBounds() : juce::Rectangle<int> (0, 0, 1440, 900);
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (workspace);
        const auto whole = display != nullptr ? display->totalArea : workspace;
        const auto usable = display != nullptr ? display->userArea : workspace;
        shell->setBounds (settings::firstWindowBounds (workspace, whole, usable));
        shell->addToDesktop();
        setDarkTitleBar (shell->getWindowHandle(), visual::currentTheme() == visual::Theme::dark);
    }
    else if (! shell->isVisible() && ! hiddenBounds.isEmpty())
    {
        // Mapped again, the window manager places the window anew (the framework's size hints no
        // longer carry its position) or offset by its frame: it is asked back where it was. The
        // framework passes on only bounds that differ from its own, which a hidden window still
        // holds, so it is asked one pixel away first.
        shell->setVisible (true);
        shell->setBounds (hiddenBounds.translated (0, 1));
        shell->setBounds (hiddenBounds);
    }
    shell->setVisible (true);
    view.showChannel (channelId);
    view.sync();
    view.setVisible (true);
    view.startMeters();
    retitle();
    shell->toFront (true);
    view.toFront (true);
    if (view.isShowing())
        view.grabKeyboardFocus();
}

void LabChannelWindow::close()
{
    view.setVisible (false);
    if (shell != nullptr && shell->isVisible())
    {
        hiddenBounds = shell->getBounds();
        shell->setVisible (false);
    }
}

juce::DocumentWindow* LabChannelWindow::window() const
{
    return shell.get();
}

bool LabChannelWindow::isShowing() const
{
    return shell != nullptr && shell->isVisible() && view.isVisible();
}

LabChannelSettings* LabChannelWindow::shownSettings()
{
    return isShowing() ? &view : nullptr;
}

void LabChannelWindow::sync()
{
    if (! isShowing())
        return;
    view.sync();
    retitle();
}

void LabChannelWindow::retitle()
{
    if (shell != nullptr && actions.getProject)
        shell->setName (settings::windowTitle (actions.getProject(), view.channel()));
}

void LabChannelWindow::keepAbove (bool onTop)
{
    if (isShowing())
        visual::setAlwaysOnTopInPlace (*shell, onTop);
}
} // namespace marrowick::lab
