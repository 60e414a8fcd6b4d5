// The desktop's "Add sounds to LAB" chooser: the framework's own file chooser on this desktop, for
// opening several WAV files, one open at a time, in the look the workbench hosting the LAB gives
// every chooser.
#include "../../visual/display/ShellDisplay.h"
#include "support/MessagePump.h"
#include "visual/VisualTestSupport.h"

#include "braxel/FileChooserLook.h"
#include "lab/SoundFilesChooser.h"
#include "visual/Palette.h"
#include "visual/PaletteColourIds.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;

namespace
{
// For each theme in turn, the test opens the desktop's chooser twice, finds its window among the
// desktop's top-level components, and checks its name, its file filter and the colours in a
// snapshot of it. Both openings report into one counter, which must still be zero after the
// chooser is destroyed. Opening and closing are each followed by pumping the message loop, because
// a window is looked for only once messages have run. The theme, the look and the chooser live for
// one pass of the loop, so the second theme starts without them.
std::vector<juce::FileChooserDialogBox*> openChoosers()
{
    std::vector<juce::FileChooserDialogBox*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)); box != nullptr && box->isShowing())
            found.push_back (box);
    return found;
}

// Searches depth first, the component itself before its children, because the dialog holds its
// browser somewhere below the top level. Gives null when the whole tree has none.
juce::FileBrowserComponent* browserIn (juce::Component& c)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
        return browser;
    for (auto* child : c.getChildren())
        if (auto* browser = browserIn (*child))
            return browser;
    return nullptr;
}

// The workbench's style is the default look while it lives; here the test sets it up the same way.
struct DefaultLook
{
    DefaultLook()
    {
        // The chooser's colours go on after the palette, so a colour id set by both calls would
        // keep the chooser's value.
        marrowick::visual::applyPaletteToColourIds (style);
        marrowick::applyFileChooserColours (style);
        juce::LookAndFeel::setDefaultLookAndFeel (&style);
    }
    // JUCE keeps only a pointer to the default look. This body runs before the style member is
    // destroyed, so the pointer never outlives it.
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    marrowick::visual::Style style;
};
} // namespace

TEST (LabSoundFilesChooser, TheDesktopsChooserOpensWavFilesOneChooserAtATimeInBothThemes)
{
    qvtest::useShellDisplay();
    const juce::ScopedJuceInitialiser_GUI gui;
    for (auto theme : { Theme::light, Theme::dark })
    {
        const juce::String name = juce::String ("lab-add-sounds-chooser-") + (theme == Theme::dark ? "dark" : "light");
        qvtest::ScopedTheme scoped (theme);
        DefaultLook look;
        auto chooser = marrowick::lab::makeDesktopSoundFilesChooser();
        int answers = 0;
        chooser->chooseSoundFiles ([&answers] (const juce::Array<juce::File>&) { ++answers; });
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return openChoosers().size() == 1; }, 10s)) << name;
        // A second opening replaces the first: still one window.
        chooser->chooseSoundFiles ([&answers] (const juce::Array<juce::File>&) { ++answers; });
        // Nothing can be waited for here, since one window is already open. The fixed pause gives
        // a wrongly added second window time to appear before the count.
        qvtest::pumpMessagesFor (200ms);
        const auto open = openChoosers();
        ASSERT_EQ (open.size(), 1u) << name;

        auto& dialog = *open.front();
        EXPECT_EQ (dialog.getName(), "Add sounds to LAB") << name;
        auto* browser = browserIn (dialog);
        ASSERT_NE (browser, nullptr) << name;
        EXPECT_FALSE (browser->isSaveMode()) << name;
        const auto probe = juce::File::getSpecialLocation (juce::File::tempDirectory);
        EXPECT_TRUE (browser->isFileSuitable (probe.getChildFile ("kick.wav"))) << name;
        // The filter has to ignore case, which matters where file names are case sensitive.
        EXPECT_TRUE (browser->isFileSuitable (probe.getChildFile ("KICK.WAV"))) << name;
        EXPECT_FALSE (browser->isFileSuitable (probe.getChildFile ("notes.txt"))) << name;

        const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds());
        qvtest::saveScreenshot (image, name);
        const auto all = image.getBounds();
        // More than a fifth of the snapshot must match: at 600 by 400 that is over 48000 of 240000
        // pixels.
        EXPECT_GT (qvtest::countPixels (image, all, marrowick::visual::colour (Role::popup), 4), all.getWidth() * all.getHeight() / 5) << name;
        EXPECT_GT (qvtest::countPixels (image, all, marrowick::visual::colour (Role::surface), 4), all.getWidth() * all.getHeight() / 5)
            << name << " the folder list on the surface";
        EXPECT_GT (qvtest::countPixels (image, all, marrowick::visual::colour (Role::ink), 60), 200) << name << " texts in ink";

        chooser.reset();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return openChoosers().empty(); }, 10s)) << name;
        // Read only once the window has gone, so an answer sent while closing would be counted,
        // from the replaced opening as well.
        EXPECT_EQ (answers, 0) << name << " a chooser closed by the program answers nothing";
    }
}
