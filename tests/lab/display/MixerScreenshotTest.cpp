// The MIX view on the LAB page, in both themes, at the full design size and at the smallest
// window: three tracks that all fit, and forty that scroll, with meters at mid level, over 0 dB and
// clipped.
#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "lab/mixer/LabMixerView.h"
#include "lab/TimelineColours.h"
#include "lab/mixer/MeterDrawing.h"
#include "visual/Palette.h"
#include "visual/Style.h"

using namespace labtest;
using marrowick::visual::Theme;

namespace
{
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

class MixerScreens : public DisplayFirst, public WorkspaceFixture
{
protected:
    ~MixerScreens() override
    {
        destroyWorkspace();
        host.setLookAndFeel (nullptr);
    }

    LabMixerView& showMix (int width, int height, int trackCount)
    {
        auto& w = makeWorkspace (width, height, false);
        juce::StringArray names;
        const char* words[] = { "Drums", "Bass", "Keys", "Pads", "Vocal take", "Strings" };
        for (int i = 0; i < trackCount; ++i)
            names.add (juce::String (words[i % 6]) + (i >= 6 ? " " + juce::String (i) : juce::String()));
        openAndSettle (savePackage ("Mix" + juce::String (trackCount), names));
        w.setViewMode (LabViewMode::mix);
        auto* view = dynamic_cast<LabMixerView*> (&w.mixer());
        EXPECT_NE (view, nullptr);
        return *view;
    }

    // Mid level on the first strip, a hot one on the second with its lamp lit, quiet on the rest;
    // the master just under 0 dB.
    static void setMeters (LabMixerView& view)
    {
        for (int i = 0; i < view.stripCount(); ++i)
        {
            auto& m = view.stripAt (i)->meter;
            m = {};
            const float raw = i == 0 ? 0.25f : i == 1 ? 1.3f : 0.05f + 0.01f * (float) (i % 5);
            m.update (raw, raw * 0.7f, 100.0, 1.0 / 30.0);
        }
        view.masterStrip().meter = {};
        view.masterStrip().meter.update (0.8f, 0.75f, 100.0, 1.0 / 30.0);
    }

    juce::Image page()
    {
        host.setLookAndFeel (&style);
        return qvtest::renderComponent (host);
    }

    // What every picture must show: the strips' dark body, the lit meters in their colours, the
    // clip lamp of the hot strip, the readout and the header's grey text.
    void expectPainted (const juce::Image& image, LabMixerView& view, const juce::String& name)
    {
        const auto origin = view.getScreenPosition() - host.getScreenPosition();
        const auto inPage = [&] (juce::Component& c, juce::Rectangle<int> r) { return r + c.getScreenPosition() - host.getScreenPosition(); };
        auto& first = *view.stripAt (0);
        const auto body = inPage (first, { 4, first.getHeight() / 2, 3, 3 });
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (body.getX(), body.getY()), juce::Colour (0xFF17191A), 3)) << name << " strip body";
        const auto& l = first.currentLayout();
        EXPECT_GT (qvtest::countPixels (image, inPage (first, l.meter), juce::Colour (meterUnlit), 3), 20) << name << " unlit segments";
        const auto accent = marrowick::lab::timeline::trackColour ("orange");
        EXPECT_GT (qvtest::countPixels (image, inPage (first, l.meter.withTrimmedTop (l.meter.getHeight() / 2)), accent, 6), 40)
            << name << " lit segments at mid level";
        auto& hot = *view.stripAt (1);
        const auto lamp = inPage (hot, stripClipLampZone (hot.currentLayout()));
        EXPECT_GT (qvtest::countPixels (image, lamp, juce::Colour (meterHot), 3), 30) << name << " clip lamp";
        EXPECT_GT (qvtest::countPixels (image, inPage (hot, hot.currentLayout().meter.withHeight (hot.currentLayout().meter.getHeight() / 7)),
                                        juce::Colour (meterHot), 3),
                   10)
            << name << " segments over 0 dB";
        EXPECT_GT (qvtest::countPixels (image, inPage (first, l.readout), juce::Colour (0xFFF1F0EC), 60), 15) << name << " gain readout";
        EXPECT_GT (qvtest::countPixels (image, view.currentLayout().header + origin, juce::Colour (0xFF8E9392), 40), 40) << name << " header";
        auto& master = view.masterStrip();
        EXPECT_GT (qvtest::countPixels (image, inPage (master, master.currentLayout().header), juce::Colour (0xFFF1F0EC), 60), 30)
            << name << " MASTER";
        // The strips stay inside the view: the last one shown ends before the MASTER strip.
        EXPECT_LE (view.stripAt (0)->getScreenBounds().getRight(), master.getScreenX()) << name;
    }

    marrowick::visual::Style style;
};
} // namespace

TEST_F (MixerScreens, ThreeAndFortyTracksAtTheDesignSizeAndTheSmallestWindowInBothThemes)
{
    struct Shot
    {
        int width, height, tracks;
    };
    for (const auto& shot : { Shot { 1920, 1080, 3 }, Shot { 1920, 1080, 40 }, Shot { 1280, 800, 3 }, Shot { 1280, 800, 40 } })
        for (auto theme : { Theme::light, Theme::dark })
        {
            qvtest::ScopedTheme scoped (theme);
            auto& view = showMix (shot.width, shot.height, shot.tracks);
            ASSERT_EQ (view.stripCount(), shot.tracks);
            if (shot.tracks == 40)
                view.revealStrip (view.stripAt (0)->id());
            setMeters (view);
            const auto image = page();
            const auto name = "lab-mix-" + juce::String (shot.tracks) + "-tracks-" + juce::String (shot.width) + "x" + juce::String (shot.height)
                              + (theme == Theme::dark ? "-dark" : "-light");
            qvtest::saveScreenshot (image, name);
            // The first strips and the MASTER strip twice as large, to read the small print.
            const auto strips = view.getBounds().withWidth (400).withTrimmedTop (30);
            qvtest::saveScreenshot (image.getClippedImage (strips).rescaled (800, strips.getHeight() * 2, juce::Graphics::lowResamplingQuality),
                                    name + "-strips");
            const auto master = view.masterStrip().getBounds() + view.getPosition();
            qvtest::saveScreenshot (image.getClippedImage (master).rescaled (master.getWidth() * 2, master.getHeight() * 2,
                                                                             juce::Graphics::lowResamplingQuality),
                                    name + "-master");
            expectPainted (image, view, name);
            const bool scrolls = shot.tracks == 40;
            EXPECT_EQ (view.visibleStripCount() < view.stripCount(), scrolls) << name;

            // Wide density as well, from its pill.
            view.setNarrow (false);
            setMeters (view);
            const auto wide = page();
            qvtest::saveScreenshot (wide, name + "-wide");
            expectPainted (wide, view, name + " wide");
            destroyWorkspace();
        }
}
