// The readability checks: the palette contrast report and the rendered-text audit on components
// drawn for the test, in made-up and in the program's own palettes.
#include "proof/Readability.h"
#include "visual/Fonts.h"
#include "visual/PaletteColourIds.h"
#include "visual/Style.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;
using visual::Role;

namespace
{
// Keeps the audit's totals over several runs: auditRenderedText adds to `measured` and `failures`
// by reference, while `run` returns just the failures of that one call. A test that needs fresh
// totals makes a new Audited.
struct Audited
{
    int measured = 0;
    juce::Array<juce::var> failures;
    int run (juce::Component& c, const juce::String& where = "test") { return auditRenderedText (c, where, measured, failures); }
};

// A field of the given size whose text is drawn in `ink` on `fill`.
void styleField (juce::TextEditor& field, juce::Colour ink, juce::Colour fill)
{
    field.setColour (juce::TextEditor::backgroundColourId, fill);
    // Both outlines take the fill colour, so no border brings a third colour into the rendered
    // field.
    field.setColour (juce::TextEditor::outlineColourId, fill);
    field.setColour (juce::TextEditor::focusedOutlineColourId, fill);
    field.setColour (juce::TextEditor::textColourId, ink);
    // Setting textColourId affects text inserted later; this call recolours what the field already
    // holds, which the tests need when they restyle a filled field.
    field.applyColourToAllText (ink);
}

// Finds a pair by its label. An unknown label gives a void var, whose members read as 0 or false,
// so a numeric check on a misspelt label fails. The report must hold a "pairs" array, because the
// pointer is used unchecked.
juce::var pairNamed (const juce::var& report, const juce::String& label)
{
    for (const auto& p : *report["pairs"].getArray())
        if (p["pair"].toString() == label)
            return p;
    return {};
}

// Shared by the tests that render components, which need the display set up first. The contrast
// tests above and below only calculate, so they use plain TEST.
class ReadabilityFixture : public ::testing::Test
{
protected:
    void SetUp() override { qvtest::useShellDisplay(); }
};
} // namespace

TEST (ContrastRatio, FollowsTheLuminanceOfWcag)
{
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The next
    // line swaps the arguments: the lighter colour goes on top whichever comes first.
    EXPECT_FLOAT_EQ (contrastRatio (juce::Colours::black, juce::Colours::white), 21.0f);
    EXPECT_FLOAT_EQ (contrastRatio (juce::Colours::white, juce::Colours::black), 21.0f);
    EXPECT_FLOAT_EQ (contrastRatio (juce::Colour (0xff777777), juce::Colour (0xff777777)), 1.0f);
    // 0x80 is 128/255 = 0.502, and ((0.502 + 0.055) / 1.055)^2.4 is about 0.2159. The value is
    // linearised and not simply scaled, which would give 0.502.
    EXPECT_NEAR (relativeLuminance (juce::Colour (0xff808080)), 0.2158605f, 1e-6f);
    // Alpha does not enter.
    EXPECT_FLOAT_EQ (relativeLuminance (juce::Colour (0x20ffffff)), 1.0f);
}

TEST (PaletteContrastReport, ListsTheTenPairsAndCountsThoseBelowTheirTarget)
{
    // A made-up palette: muted text too pale on every surface, the rest readable.
    visual::Palette p = visual::lightPalette();
    // The four backgrounds share white, so the muted pairs on paper, surface and popup all get the
    // same ratio and miss together.
    p[Role::paper] = p[Role::surface] = p[Role::popup] = p[Role::card] = juce::Colour (0xffffffff);
    p[Role::button] = juce::Colour (0xffeeeeee);
    p[Role::ink] = juce::Colour (0xff000000);
    p[Role::muted] = juce::Colour (0xffaaaaaa);
    p[Role::orange] = juce::Colour (0xffc04000);
    p[Role::hair] = juce::Colour (0xffffffff); // equal to paper
    const auto report = paletteContrastReport ("made-up", p);

    EXPECT_EQ (report["appearance"].toString(), "made-up");
    const auto* pairs = report["pairs"].getArray();
    ASSERT_NE (pairs, nullptr);
    ASSERT_EQ (pairs->size(), 10);
    const char* order[] = { "ink on paper",   "muted on paper", "ink on surface", "muted on surface",
                            "ink on popup",   "muted on popup", "ink on card",    "ink on button",
                            "orange on paper (accent, UI)", "hair on paper (divider, UI)" };
    // Counted here from the pairs' own flags, so that the report's "below" is checked against its
    // list as well as against the fixed number.
    int notMet = 0;
    for (int i = 0; i < 10; ++i)
    {
        const auto& pair = pairs->getReference (i);
        EXPECT_EQ (pair["pair"].toString(), order[i]);
        notMet += (bool) pair["meets"] ? 0 : 1;
        juce::StringArray keys;
        for (const auto& property : pair.getDynamicObject()->getProperties())
            keys.add (property.name.toString());
        // Property order matters because it is the order in which the record is written out as
        // JSON.
        EXPECT_EQ (keys.joinIntoString (","), "pair,fg,bg,ratio,target,meets");
    }
    EXPECT_EQ ((int) report["below"], notMet);
    // Three of the misses are muted on paper, surface and popup; the fourth is hair on paper.
    // There is no pair for muted on card or on button.
    EXPECT_EQ ((int) report["below"], 4);
    EXPECT_EQ (pairNamed (report, "muted on paper")["fg"].toString(), "AAAAAA");
    EXPECT_EQ (pairNamed (report, "muted on paper")["bg"].toString(), "FFFFFF");
    // 0xaa has a luminance of about 0.402, so the ratio is 1.05 / 0.452 = 2.323, reported with two
    // decimals.
    EXPECT_EQ ((double) pairNamed (report, "muted on paper")["ratio"], 2.32);
    EXPECT_EQ ((double) pairNamed (report, "ink on paper")["ratio"], 21.0);
    // Equal colours: 1.0 and not met.
    EXPECT_EQ ((double) pairNamed (report, "hair on paper (divider, UI)")["ratio"], 1.0);
    EXPECT_FALSE ((bool) pairNamed (report, "hair on paper (divider, UI)")["meets"]);
    // The accent is judged as an interface colour, with a target of 3 where text has to reach 4.5.
    EXPECT_EQ ((double) pairNamed (report, "orange on paper (accent, UI)")["target"], 3.0);
}

TEST (PaletteContrastReport, JudgesTheUnroundedRatio)
{
    // A colour whose ratio on white rounds up to 4.5 without reaching it.
    std::optional<juce::Colour> nearly;
    // The break below leaves only the blue loop; the `! nearly` conditions end the other two. Blue
    // goes in steps of 5 to shorten the search, since any one match will do.
    for (int r = 0; r < 256 && ! nearly; ++r)
        for (int g = 0; g < 256 && ! nearly; ++g)
            for (int b = 0; b < 256; b += 5)
            {
                const juce::Colour c ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b);
                const float ratio = contrastRatio (c, juce::Colours::white);
                // From 4.495 upwards two decimals give 4.50. The upper bound stops short of 4.5,
                // so float error cannot pick a colour that really meets the target.
                if (ratio >= 4.495f && ratio < 4.4999f)
                {
                    nearly = c;
                    break;
                }
            }
    // Stops the test here if the search found nothing, because the optional is dereferenced below.
    ASSERT_TRUE (nearly.has_value());
    visual::Palette p = visual::lightPalette();
    p[Role::paper] = juce::Colours::white;
    p[Role::ink] = *nearly;
    const auto pair = pairNamed (paletteContrastReport ("light", p), "ink on paper");
    // The two checks belong together: the ratio shown reads 4.5, yet the pair is not met.
    // Comparing the rounded figure with the target would wrongly accept it.
    EXPECT_EQ ((double) pair["ratio"], 4.5);
    EXPECT_FALSE ((bool) pair["meets"]);
}

TEST (PaletteContrastReport, OfTheProgramsThemesOnlyTheDividerMissesItsTarget)
{
    // The divider ("hair") is a faint rule by design in both themes; every text pair and the
    // accent meet their targets.
    for (const auto theme : { visual::Theme::light, visual::Theme::dark })
    {
        // No palette is passed to the report below, so the theme in force decides which colours
        // are judged. This object has to stay alive until the report is made.
        const qvtest::ScopedTheme scoped (theme);
        const auto name = theme == visual::Theme::light ? "light" : "dark";
        const auto report = paletteContrastReport (name);
        juce::StringArray below;
        for (const auto& pair : *report["pairs"].getArray())
            if (! (bool) pair["meets"])
                below.add (pair["pair"].toString());
        // Comparing the joined names catches a different pair missing its target, which the count
        // of 1 on the next line would let through.
        EXPECT_EQ (below.joinIntoString ("; "), "hair on paper (divider, UI)") << name;
        EXPECT_EQ ((int) report["below"], 1) << name;
    }
}

TEST_F (ReadabilityFixture, WhiteTextOnAWhiteFieldFailsAndPassesOnceTheTextIsDark)
{
    Audited a;
    juce::Component holder;
    holder.setSize (240, 40);
    juce::TextEditor field ("self-test");
    holder.addAndMakeVisible (field);
    field.setBounds (0, 0, 240, 40);
    // The false keeps the field from sending a change notification.
    field.setText ("white on white", false);
    styleField (field, juce::Colours::white, juce::Colours::white);

    EXPECT_EQ (a.run (holder, "audit self-test"), 1);
    EXPECT_EQ (a.measured, 1);
    // An ASSERT, because the record is taken from the array by reference just below.
    ASSERT_EQ (a.failures.size(), 1);
    const auto& record = a.failures.getReference (0);
    juce::StringArray keys;
    for (const auto& p : record.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "where,kind,component,text,ratio,background");
    EXPECT_EQ (record["where"].toString(), "audit self-test");
    EXPECT_EQ (record["kind"].toString(), "field");
    EXPECT_EQ (record["component"].toString(), "self-test");
    EXPECT_EQ (record["text"].toString(), "white on white");
    // Text and fill are the same white, so no pixel stands out and the ratio is 1, the lowest
    // there is.
    EXPECT_EQ ((double) record["ratio"], 1.0);
    EXPECT_EQ (record["background"].toString(), "FFFFFF");

    // Run again on the same totals: the call returns 0 for itself, `measured` rises to 2, and the
    // failure recorded earlier stays in the list.
    styleField (field, juce::Colour (0xff151514), juce::Colours::white);
    EXPECT_EQ (a.run (holder, "audit self-test"), 0);
    EXPECT_EQ (a.measured, 2);
    EXPECT_EQ (a.failures.size(), 1);
}

TEST_F (ReadabilityFixture, MeasuresOnlyVisibleEnabledWidgetsWithTextInsideTheImage)
{
    juce::Component root;
    root.setSize (400, 300);
    // A shade barely off the paper colour. A widget drawn in it fails once it is measured, so one
    // that should have been skipped shows up among the failures as well as in the count.
    const auto paleOnPaper = visual::colour (Role::paper).brighter (0.02f);

    // A field holding only spaces is not measured; an empty one is, through its placeholder.
    juce::TextEditor spaces, empty;
    for (auto* f : { &spaces, &empty })
    {
        root.addAndMakeVisible (*f);
        styleField (*f, paleOnPaper, visual::colour (Role::paper));
    }
    spaces.setBounds (0, 0, 200, 30);
    spaces.setText ("     ", false);
    empty.setBounds (0, 40, 200, 30);
    // The placeholder has its own colour, separate from the text colour set by styleField. It is
    // pale too, which makes this field the one expected failure.
    empty.setTextToShowWhenEmpty ("Describe a sound", paleOnPaper);

    // Widgets inside a hidden panel and a disabled one, and a disabled button.
    juce::Component hidden, disabled;
    juce::Label inHidden ("inHidden", "never visited"), inDisabled ("inDisabled", "not measured");
    juce::TextButton off ("OFF");
    for (auto* c : { &hidden, &disabled })
        root.addAndMakeVisible (*c);
    // Only the parents are hidden or disabled; the labels inside keep their own flags. The audit
    // has to respect the state of the parent, not just that of the label.
    hidden.setVisible (false);
    disabled.setEnabled (false);
    hidden.setBounds (0, 80, 200, 40);
    disabled.setBounds (0, 130, 200, 40);
    hidden.addAndMakeVisible (inHidden);
    disabled.addAndMakeVisible (inDisabled);
    inHidden.setBounds (0, 0, 200, 40);
    inDisabled.setBounds (0, 0, 200, 40);
    for (auto* l : { &inHidden, &inDisabled })
        l->setColour (juce::Label::textColourId, paleOnPaper);
    root.addAndMakeVisible (off);
    off.setEnabled (false);
    off.setBounds (220, 0, 100, 30);

    // A label half outside the root and one wholly outside it.
    juce::Label partly ("partly", "half out"), outside ("outside", "out of sight");
    root.addAndMakeVisible (partly);
    root.addAndMakeVisible (outside);
    // The label spans x 350 to 450 and y 260 to 340 in a root of 400 by 300, so just its top left
    // 50 by 40 pixels are in the image. Black ink lets it be measured without failing.
    partly.setBounds (350, 260, 100, 80);
    // Starts at x 500, beyond the root's width of 400, so nothing of it is in the image.
    outside.setBounds (500, 0, 100, 40);
    partly.setColour (juce::Label::textColourId, juce::Colours::black);

    Audited a;
    EXPECT_EQ (a.run (root), 1);
    // Measured: the placeholder and the label partly inside.
    EXPECT_EQ (a.measured, 2);
    ASSERT_EQ (a.failures.size(), 1);
    EXPECT_EQ (a.failures[0]["text"].toString(), "Describe a sound");
}

TEST_F (ReadabilityFixture, AComponentUnderEightPixelsMeasuresNothing)
{
    juce::Label thin ("thin", "x");
    // One pixel under the limit of eight in height, while the width is ample, so the height alone
    // rules it out.
    thin.setSize (240, 7);
    Audited a;
    EXPECT_EQ (a.run (thin), 0);
    EXPECT_EQ (a.measured, 0);
    EXPECT_TRUE (a.failures.isEmpty());
}

TEST_F (ReadabilityFixture, AntiAliasedEdgesThatDifferOnlyInTheLowBitsCountAsBackground)
{
    // A field painted in two near colours (differing in the three lowest bits) is one background:
    // the text alone stands out.
    struct TwoTone final : juce::Label
    {
        // The label has text, so the audit measures it, but the paint method below replaces the
        // label's own and draws no letters. Whatever stands out could only come from the painted
        // tones.
        TwoTone() : juce::Label ("twoTone", "Readable") {}
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff404040));
            // Without their three lowest bits 0x40, 0x43, 0x45 and 0x46 all become 0x40, so the
            // three fills count as one colour. A larger step, such as 0x48, would fall into
            // another group.
            g.setColour (juce::Colour (0xff434543));
            g.fillRect (getLocalBounds().removeFromLeft (getWidth() / 2));
            g.setColour (juce::Colour (0xff464646));
            g.fillRect (2, 2, 3, 3);
        }
    } tones;
    tones.setSize (200, 40);
    Audited a;
    EXPECT_EQ (a.run (tones), 1) << "no text colour stands out of the quantised background";
    // With one colour left there is nothing to set against the background, so the ratio falls back
    // to 1.
    EXPECT_EQ ((double) a.failures[0]["ratio"], 1.0);
}

TEST_F (ReadabilityFixture, TextBelowThreeToOneInAMadeUpPaletteIsReportedWithItsLine)
{
    // A made-up palette whose muted text sits too close to its paper.
    const qvtest::ScopedTheme light (visual::Theme::light);
    juce::Component page;
    page.setSize (360, 120);
    juce::Label title ("title", "LAB"), hint ("hint", "Connect the engine to generate");
    const auto paper = juce::Colour (0xfff0f0f0), muted = juce::Colour (0xffc8c8c8), ink = juce::Colour (0xff101010);
    struct Paper final : juce::Component
    {
        juce::Colour fill;
        void paint (juce::Graphics& g) override { g.fillAll (fill); }
    } back;
    back.fill = paper;
    page.addAndMakeVisible (back);
    // The filled component covers the whole page, so the background found behind the labels is the
    // made-up paper and not the theme's.
    back.setBounds (page.getLocalBounds());
    back.addAndMakeVisible (title);
    back.addAndMakeVisible (hint);
    title.setBounds (10, 10, 200, 40);
    hint.setBounds (10, 60, 340, 40);
    title.setColour (juce::Label::textColourId, ink);
    // 0xc8 on 0xf0 gives about 0.921 / 0.628 = 1.47, well under 3. The title's 0x10 gives more
    // than 16, so only the hint is reported.
    hint.setColour (juce::Label::textColourId, muted);
    for (auto* l : { &title, &hint })
        l->setFont (visual::uiFont (20.0f));

    Audited a;
    EXPECT_EQ (a.run (page, "made-up hint"), 1);
    EXPECT_EQ (a.measured, 2);
    ASSERT_EQ (a.failures.size(), 1);
    EXPECT_EQ (a.failures[0]["component"].toString(), "hint");
    EXPECT_EQ (a.failures[0]["background"].toString(), "F0F0F0");
    EXPECT_LT ((double) a.failures[0]["ratio"], 3.0);
    const auto line = renderedTextFailureLine (a.failures);
    EXPECT_TRUE (line.startsWith ("W4 rendered text below 3:1: [{\"where\": \"made-up hint\", \"kind\": \"label\"")) << line;
    EXPECT_TRUE (line.endsWith ("}]\n"));
    // The first line feed is also the last character, so all the failures stay on a single line of
    // output.
    EXPECT_EQ (line.indexOfChar ('\n'), line.length() - 1);
    // The picture is for looking at; no check reads it. A failed ASSERT above leaves the test
    // before it is saved.
    qvtest::saveScreenshot (qvtest::renderComponent (page), "readability-made-up-palette");
}

TEST_F (ReadabilityFixture, TheProgramsTextOnItsSurfacesPassesInBothThemes)
{
    // Text, a field, a toggle and buttons drawn by the program's style on its paper and surfaces.
    for (const auto theme : { visual::Theme::light, visual::Theme::dark })
    {
        const qvtest::ScopedTheme scoped (theme);
        visual::Style style;
        // Has to follow the theme change, since it takes the colours from the palette in force.
        // That is also why the style is built anew for each theme.
        visual::applyPaletteToColourIds (style);
        struct Surface final : juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                g.fillAll (visual::colour (Role::paper));
                g.setColour (visual::colour (Role::surface));
                // The surface starts at y 60. The two labels above it are judged against paper,
                // and the field, toggle and buttons below against surface.
                g.fillRect (getLocalBounds().withTrimmedTop (60));
            }
        } page;
        // The children set no look of their own, so they inherit this one from the page.
        page.setLookAndFeel (&style);
        page.setSize (520, 200);
        juce::Label title ("title", "Readable title"), muted ("muted", "Muted caption text");
        juce::TextEditor field ("field");
        juce::ToggleButton toggle ("Follow tempo");
        juce::TextButton primary ("GENERATE"), plain ("CANCEL");
        primary.setComponentID ("primary");
        for (auto* l : { &title, &muted })
            l->setFont (visual::uiFont (15.0f));
        title.setColour (juce::Label::textColourId, visual::colour (Role::ink));
        muted.setColour (juce::Label::textColourId, visual::colour (Role::muted));
        // As the program's fields do: the text takes the palette's ink when it is set.
        field.setColour (juce::TextEditor::textColourId, visual::colour (Role::ink));
        field.setText ("A prompt in the field", false);
        for (juce::Component* c : std::initializer_list<juce::Component*> { &title, &muted, &field, &toggle, &primary, &plain })
            page.addAndMakeVisible (c);
        title.setBounds (10, 10, 240, 40);
        muted.setBounds (260, 10, 250, 40);
        field.setBounds (10, 70, 300, 36);
        toggle.setBounds (320, 70, 190, 36);
        primary.setBounds (10, 130, 160, 40);
        plain.setBounds (190, 130, 160, 40);

        Audited a;
        const auto name = juce::String (theme == visual::Theme::light ? "light" : "dark");
        EXPECT_EQ (a.run (page, name + " sample"), 0) << renderedTextFailureLine (a.failures);
        // Two labels, a field, a toggle and two buttons. Without this count, an audit that skipped
        // widgets would also return 0 failures.
        EXPECT_EQ (a.measured, 6) << name;
        qvtest::saveScreenshot (qvtest::renderComponent (page), "readability-sample-" + name);
        // Detaches the style before the end of the turn destroys it; JUCE requires that no
        // component still uses a look-and-feel when it is deleted.
        page.setLookAndFeel (nullptr);
    }
}
