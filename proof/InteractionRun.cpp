/*
 * Drives a region editor, an advanced panel and a recipe row with made-up mouse events and direct
 * calls to their handlers, then writes the outcome as JSON. Each widget's change callback is a
 * recorder that fills a record, and the checks compare that record with the expected values. One
 * tally passes through the three check functions and collects the counts and the failure
 * sentences.
 */
#include "proof/InteractionRun.h"

#include "braxel/RecipeControls.h"
#include "proof/RunFiles.h"
#include "proof/SyntheticMouse.h"
#include "session/GenerationChecks.h"

namespace marrowick
{
namespace
{
void fail (InteractionTally& tally, const juce::String& sentence) { tally.failures.add (sentence); }

// The limit itself still passes. A NaN compares false and so counts as not near, which makes the
// check that uses it fail.
bool near (double value, double expected) { return std::abs (value - expected) <= 0.001; }

// A child's bounds are relative to its parent, so they are held against the parent's size and not
// its position. A child that ends exactly on the right or bottom edge is inside.
bool inside (const juce::Component& child, const juce::Component& parent)
{
    const auto b = child.getBounds();
    return b.getX() >= 0 && b.getY() >= 0 && b.getRight() <= parent.getWidth() && b.getBottom() <= parent.getHeight();
}

// The last direct child of type T that `accepts`, or null.
template <typename T, typename Accept>
T* lastChild (juce::Component& parent, Accept accepts)
{
    // A later match replaces an earlier one. Children of another type are skipped before `accepts`
    // sees them.
    T* found = nullptr;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*> (child); typed != nullptr && accepts (*typed))
            found = typed;
    return found;
}

struct RegionRow
{
    const char* mode;
    double duration;
    bool fromRecord;  // the region is the one recorded so far, else [start, end]
    double start, end;
    double a, b, s;
    double expectStart, expectEnd;
    const char* sentence;
};

// The order matters, because the second and third rows start from the region recorded by the row
// before. The first drag leaves 4 to 6 s; pulling its end from 6 to 7 gives 4 to 7; pressing at 2,
// outside that region, and dragging back to 0.5 gives 0.5 to 2.
constexpr RegionRow regionRows[] = {
    { "inpaint", 8.0, false, 1.0, 3.0, 4.0, 6.0, 8.0, 4.0, 6.0, "ordinary drag selects region without modifier" },
    { "inpaint", 8.0, true, 0.0, 0.0, 6.0, 7.0, 8.0, 4.0, 7.0, "end handle refines selection without moving start" },
    { "inpaint", 8.0, true, 0.0, 0.0, 2.0, 0.5, 8.0, 0.5, 2.0, "reverse gesture creates a new region" },
    // An 8 s source continued to 12 s: the editor shows 12.8 s.
    { "continue", 8.0, false, 8.0, 12.0, 12.0, 10.0, 12.8, 8.0, 10.0, "continuation handle controls extension with fixed source end" },
};
} // namespace

GenerationOptions interactionMusicalOptions()
{
    GenerationOptions o;
    o.rootMidi = 60;
    o.bpm = 120.0;
    o.seed = 123;
    o.strength = 0.65;
    return o;
}

void regionGesture (juce::Component& editor, double a, double b, double s)
{
    // With a = 4 and s = 8 the press lands at 7 + 586 x 0.5 = 300, the middle of the 600-pixel
    // editor.
    const auto xa = (float) (7.0 + 586.0 * (a / s));
    const auto xb = (float) (7.0 + 586.0 * (b / s));
    const juce::Point<float> down { xa, 75.0f }, to { xb, 75.0f };
    editor.mouseDown (synthesizeMouseEvent (editor, down, down, false));
    editor.mouseDrag (synthesizeMouseEvent (editor, to, down, true));
    editor.mouseUp (synthesizeMouseEvent (editor, to, down, true));
}

void checkRegionEditor (BraxelWaveEditor& editor, InteractionTally& tally)
{
    RegionRecord record;
    editor.onRegionChanged = regionRecorder (record);
    for (const auto& row : regionRows)
    {
        const double start = row.fromRecord ? record.start : row.start;
        const double end = row.fromRecord ? record.end : row.end;
        editor.setRegionState (row.mode, row.duration, start, end, {});
        const int callsBefore = record.calls;
        regionGesture (editor, row.a, row.b, row.s);
        // The first row also asks that the editor reported at all; a region it never reported is
        // not the one the user made.
        const bool reported = &row != &regionRows[0] || record.calls > callsBefore;
        // The later rows need no call count: each expects a region that differs from the previous
        // row's, so an editor that stays silent leaves the old values in the record and fails.
        if (! reported || ! near (record.start, row.expectStart) || ! near (record.end, row.expectEnd))
            fail (tally, row.sentence);
    }
    tally.checks += (int) std::size (regionRows);
    // The recorder writes into the local record, so the editor must not keep it after this
    // function returns.
    editor.onRegionChanged = nullptr;
}

void checkAdvancedPanel (AdvancedPanel& panel, InteractionTally& tally)
{
    OptionsRecord record;
    panel.setBounds (0, 0, 1280, 800);
    panel.showFor (interactionMusicalOptions(), true);
    panel.onApply = optionsRecorder (record);

    int toggles = 0, sliders = 0;
    // APPLY may change the panel's children; the list is taken first.
    const auto children = panel.getChildren();
    for (auto* child : children)
    {
        ++tally.checks;
        if (! inside (*child, panel))
            fail (tally, "Advanced child remains inside smallest supported window");
        toggles += dynamic_cast<juce::ToggleButton*> (child) != nullptr ? 1 : 0;
        sliders += dynamic_cast<juce::Slider*> (child) != nullptr ? 1 : 0;
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "APPLY" && button->onClick)
            button->onClick();
    }
    // Only direct children were counted, so a toggle or slider nested deeper in the panel does not
    // add to these numbers.
    if (toggles != 3 || sliders != 1)
        fail (tally, "Advanced retains secondary processing, profile and seed controls");
    const auto& o = record.options;
    // This also fails when no APPLY button was found or when pressing it handed nothing back,
    // since `called` is then not set. The tempo is compared exactly because 120 has an exact
    // binary form, while 0.65 has none and gets the tolerance.
    if (! record.called || o.rootMidi != 60 || o.seed != 123 || ! near (o.strength, 0.65) || o.bpm != 120.0)
        fail (tally, "Apply returns configured musical settings");
    panel.onApply = nullptr;
}

// Expects a row that was set up with a free duration of 12 s and a count of 2, with its recorder
// already attached. The steps build on each other: Loop goes on, tempo and length are entered, and
// then Loop goes off and on again to show what the row remembers.
void checkRecipeRow (juce::Component& row, const RecipeRecord& record, InteractionTally& tally)
{
    // The row holds a Loop and a Duo toggle; the loop toggle is the last one labelled "Loop".
    auto* loop = lastChild<juce::ToggleButton> (row, [] (const juce::ToggleButton& b) { return b.getButtonText() == "Loop"; });
    auto* tempo = lastChild<juce::TextEditor> (row, [] (const juce::TextEditor& t) { return t.getTitle().startsWith ("Fixed loop tempo"); });
    auto* length = lastChild<juce::ComboBox> (row, [] (const juce::ComboBox& c) { return c.getTitle().startsWith ("Musical length"); });
    auto* root = lastChild<juce::ComboBox> (row, [] (const juce::ComboBox& c) { return c.getTitle().startsWith ("Root note"); });

    tally.checks += 3;
    // A missing root box fails the check but does not end the run, as no later step uses it. The
    // other three are dereferenced below, so the function returns without them.
    const bool controlsFound = loop != nullptr && tempo != nullptr && length != nullptr;
    if (! controlsFound || root == nullptr || root->getText() != "C4")
        fail (tally, "musical controls live on the visible recipe with note names");
    if (! controlsFound)
        return;

    // The state changes without a notification and the handler is then called by hand, so it has
    // run before the next line. The tempo and length fields below are driven in the same way.
    const auto click = [] (juce::ToggleButton& toggle, bool on) {
        toggle.setToggleState (on, juce::dontSendNotification);
        if (toggle.onClick)
            toggle.onClick();
    };
    click (*loop, true);
    tempo->setText ("150", false);
    if (tempo->onTextChange)
        tempo->onTextChange();
    length->setSelectedId (8, juce::dontSendNotification);
    if (length->onChange)
        length->onChange();

    juce::String message;
    // Eight beats at 150 BPM last 3.2 s.
    if (! near (validateDuration (record.options, record.value, message), 3.2) || record.value != 12.0 || record.count != 2)
        fail (tally, "inline tempo and bars control 3.2-second loop while remembering free duration");
    ++tally.checks;

    // Measured while Loop is on, so the controls visible in that state are the ones that must fit.
    // Hidden children are neither counted nor checked.
    for (auto* child : row.getChildren())
        if (child->isVisible())
        {
            ++tally.checks;
            if (! inside (*child, row))
                fail (tally, "inline recipe fits smallest review width");
        }

    click (*loop, false);
    const auto& r = record.options;
    // The 3.2 s of the loop must not have leaked into the free duration, which still has to be 12
    // s.
    if (r.loop || r.sampleClass == "loop_rhythmic" || r.sampleClass == "loop_tonal" || record.value != 12.0)
        fail (tally, "Loop off restores the independent free duration without a modal");

    click (*loop, true);
    // The row started at 120 BPM, so 150 here shows that the entered tempo was kept while Loop was
    // off.
    if (record.options.bpm != 150.0 || record.options.beats != 8)
        fail (tally, "Loop on restores prior tempo and musical length");
    tally.checks += 2;
}

bool runInteraction (const juce::File& folder, juce::LookAndFeel& lookAndFeel)
{
    InteractionTally tally;

    auto editor = std::make_unique<BraxelWaveEditor>();
    editor->setBounds (0, 0, 600, 160);
    editor->setLookAndFeel (&lookAndFeel);
    checkRegionEditor (*editor, tally);

    auto panel = std::make_unique<AdvancedPanel>();
    panel->setLookAndFeel (&lookAndFeel);
    checkAdvancedPanel (*panel, tally);

    auto recipe = std::make_unique<RecipeControls>();
    recipe->setLookAndFeel (&lookAndFeel);
    recipe->setBounds (0, 0, 860, 90);
    // A 90-pixel row is the review row, which the workspace lays out without the tag row.
    recipe->setExtrasRowShown (false);
    // The 12 s and the count of 2 are the values checkRecipeRow compares with. The recipe is set
    // before the recorder is attached, so the record holds only what later changes report.
    recipe->setRecipe (interactionMusicalOptions(), 12.0, 2);
    RecipeRecord record;
    recipe->onChange = recipeRecorder (record);
    checkRecipeRow (*recipe, record, tally);

    // The look and feel belongs to the caller, so the widgets let go of it before they are
    // destroyed.
    for (juce::Component* c : std::initializer_list<juce::Component*> { editor.get(), panel.get(), recipe.get() })
        c->setLookAndFeel (nullptr);

    auto report = std::make_unique<juce::DynamicObject>();
    report->setProperty ("passed", tally.failures.isEmpty());
    report->setProperty ("checks", tally.checks);
    report->setProperty ("failures", tally.failures.joinIntoString ("; "));
    (void) writeRunJson (folder.getChildFile ("interaction-proof.json"), juce::var (report.release()));
    // Depends on the checks alone: a report that could not be written does not make this false.
    return tally.failures.isEmpty();
}
} // namespace marrowick
