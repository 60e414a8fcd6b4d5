/*
 * Drives the recipe bar's controls and checks the options, free length and candidate count that it
 * reports through onChange. A fixture keeps the latest report and counts them all, so a test can
 * tell a user's change from the loading of a recipe, which must report nothing. Boxes, toggles and
 * sliders are changed with synchronous notifications, so results are read straight after each
 * action.
 */
#include "braxel/RecipeControls.h"

#include "braxel/workbench/RecipeRules.h"
#include "visual/display/ShellDisplay.h"
#include "TypeInto.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
struct Bar
{
    Bar()
    {
        qvtest::useShellDisplay();
        bar.setBounds (0, 0, 1000, 112);
        bar.onChange = [this] (GenerationOptions o, double seconds, int n) {
            ++reports;
            options = o;
            freeSec = seconds;
            candidates = n;
        };
    }

    void chooseClass (const juce::String& name)
    {
        // Item ids follow the order of soundClasses() from 2 on, so the class at index 0 has id 2.
        // A name that is not in the list has index -1 and so asks for id 1.
        bar.classBox.setSelectedId (soundClasses().indexOf (name) + 2, juce::sendNotificationSync);
    }

    juce::String enabledLengths() const
    {
        juce::StringArray out;
        // An item's id is its number of beats, so the joined ids read as the lengths on offer, in
        // the box's order.
        for (int i = 0; i < bar.musicalLengthBox.getNumItems(); ++i)
            if (bar.musicalLengthBox.isItemEnabled (bar.musicalLengthBox.getItemId (i)))
                out.add (juce::String (bar.musicalLengthBox.getItemId (i)));
        return out.joinIntoString (",");
    }

    RecipeControls bar;
    int reports = 0;
    GenerationOptions options;
    double freeSec = -1;
    int candidates = -1;
};
} // namespace

TEST (RecipeControls, TypedLengthsAreReadStrictly)
{
    Bar b;
    for (const char* text : { "1.2.3", "." })
    {
        // Neither text is a number as a whole, and the leading 1.2 is not salvaged: the report
        // carries 0.0 while the slider rests at 0.1, the lower end of the range.
        qvtest::typeInto (b.bar.freeLengthField, text);
        EXPECT_DOUBLE_EQ (b.freeSec, 0.0) << text;
        EXPECT_EQ (b.bar.durationMessage(), "Choose a length from 0.1 to 120 seconds.");
        EXPECT_DOUBLE_EQ (b.bar.lengthSlider.getValue(), 0.1);
    }
    // A trailing point is still a complete number.
    qvtest::typeInto (b.bar.freeLengthField, "5.");
    EXPECT_DOUBLE_EQ (b.freeSec, 5.0);
    EXPECT_EQ (b.bar.durationMessage(), "");

    b.bar.lengthSlider.setValue (7.5, juce::sendNotificationSync);
    EXPECT_EQ (b.bar.freeLengthField.getText(), "7.50");
    EXPECT_DOUBLE_EQ (b.freeSec, 7.5);
}

TEST (RecipeControls, ALoopClassGetsATempoAndTheLoopColumns)
{
    Bar b;
    // Read before the class changes, because the tempo field then moves left into the place of the
    // hidden free-length field.
    const auto freeTempoX = b.bar.tempoField.getX();
    b.chooseClass ("loop_tonal");
    EXPECT_DOUBLE_EQ (b.options.bpm, 120.0);
    EXPECT_EQ (b.options.sampleClass, "loop_tonal");
    EXPECT_TRUE (b.bar.loopToggle.getToggleState());
    EXPECT_FALSE (b.bar.loopToggle.isEnabled());
    EXPECT_FALSE (b.bar.freeLengthField.isVisible());
    EXPECT_TRUE (b.bar.musicalLengthBox.isVisible());
    EXPECT_LT (b.bar.tempoField.getX(), freeTempoX);
    EXPECT_EQ (b.bar.tempoField.getX(), b.bar.freeLengthField.getX());
    EXPECT_EQ (b.bar.tempoField.getText(), "120.0");
    // At 120 BPM a beat lasts 60 / 120 = 0.5 s, so 4 beats make 2.00 s.
    EXPECT_EQ (loopLengthText (b.bar.options()), "4 beats / 2.00 s");

    // A length is on offer when beats * 60 / BPM lies within 0.1 to 120 s. At 1 BPM, 1 and 2 beats
    // give 60 and 120 s, but 3 give 180. At 400 BPM a beat lasts 0.15 s, so even 64 beats take
    // just 9.6 s.
    qvtest::typeInto (b.bar.tempoField, "1");
    EXPECT_EQ (b.enabledLengths(), "1,2");
    qvtest::typeInto (b.bar.tempoField, "400");
    EXPECT_EQ (b.enabledLengths(), "1,2,3,4,6,8,12,16,24,32,64");
    qvtest::typeInto (b.bar.tempoField, "");
    EXPECT_EQ (b.enabledLengths(), "");
    EXPECT_EQ (b.bar.durationMessage(), "Fixed loops need a tempo from 1 to 400 BPM and a musical length.");
    // Below 1 BPM the tempo passes; only the length (4 beats, 480 s) is out of range.
    qvtest::typeInto (b.bar.tempoField, "0.5");
    EXPECT_EQ (b.bar.durationMessage(), "That musical length exceeds the 0.1-120 second range. Change tempo or length.");
}

TEST (RecipeControls, LoadingReportsNothingAndAddsAnUnlistedLength)
{
    Bar b;
    GenerationOptions o;
    o.loop = true;
    o.bpm = 90;
    // The box does not list 5 beats by itself, so loading has to add an item for it at the end.
    o.beats = 5;
    o.operation = "variation";
    b.bar.setRecipe (o, 3.0, 2);
    EXPECT_EQ (b.reports, 0);
    EXPECT_EQ (b.bar.options().operation, "text");
    const auto last = b.bar.musicalLengthBox.getNumItems() - 1;
    EXPECT_EQ (b.bar.musicalLengthBox.getItemId (last), 5);
    EXPECT_EQ (b.bar.musicalLengthBox.getItemText (last), "5 beats");
    EXPECT_EQ (b.bar.musicalLengthBox.getSelectedId(), 5);
    EXPECT_EQ (b.bar.candidatesBox.getSelectedId(), 2);

    const auto items = b.bar.musicalLengthBox.getNumItems();
    // Id 0 means "nothing selected" in a JUCE combo box, so zero beats clears the choice and adds
    // no item.
    o.beats = 0;
    b.bar.setRecipe (o, 3.0, 2);
    EXPECT_EQ (b.bar.musicalLengthBox.getNumItems(), items);
    EXPECT_EQ (b.bar.musicalLengthBox.getSelectedId(), 0);
    EXPECT_EQ (b.reports, 0);
}

TEST (RecipeControls, EachControlWritesItsOption)
{
    Bar b;
    GenerationOptions o;
    o.rootMidi = 60;
    o.pitchCorrect = true;
    b.bar.setRecipe (o, 4.0, 4);
    EXPECT_EQ (b.bar.rootBox.getText(), "C4");

    b.bar.rootBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (b.options.rootMidi, -1);
    EXPECT_FALSE (b.options.pitchCorrect); // "No note" clears correction in the same report
    // Loading the recipe above did not count, so this is the first report.
    EXPECT_EQ (b.reports, 1);

    b.bar.typeBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (b.options.trackType, "instrument");
    qvtest::typeInto (b.bar.genresField, "Jazz, Funk");
    EXPECT_EQ (b.options.genres, "Jazz, Funk");
    b.bar.duoToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (b.options.duo);
    b.bar.candidatesBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (b.candidates, 3);
    b.bar.setMusicAvailable (true);
    b.bar.modelBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (b.options.modelId, "small-music");

    b.bar.loopToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (b.options.loop);
    // Switching the loop on by hand brings the same 120 BPM as choosing a loop class.
    EXPECT_DOUBLE_EQ (b.options.bpm, 120.0);
    b.bar.musicalLengthBox.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (b.options.beats, 8);
    b.bar.tempoSlider.setValue (60.0, juce::sendNotificationSync);
    EXPECT_EQ (b.bar.tempoField.getText(), "60.0");
    // 8 beats at 60 BPM last 8 s, which is in range, so no message is left.
    EXPECT_EQ (b.bar.durationMessage(), "");
}
