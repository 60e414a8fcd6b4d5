/*
 * Edits a channel's EQ on a working copy, `eq`, through a graph with draggable points and a number
 * field for each band value. Every change alters the copy first and then goes through `commit`,
 * which sends the whole EQ to the project as a preview or as a final edit and updates the
 * controls. `syncFromProject` brings the stored EQ back into the copy, except while a point is
 * being dragged. Wheel turns have no natural end, so a timer supplies their final commit.
 */
#include "lab/channel/LabEqEditor.h"

#include "lab/channel/ChannelDrawings.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;
using eq::Field;

LabEqEditor::LabEqEditor (ChannelActions& a) : actions (a)
{
    setTooltip ("Drag a point to set frequency and gain; mouse wheel sets Q; double-click resets a band to 0 dB");
    for (auto* b : { &onButton, &reset })
    {
        b->setComponentID ("mode");
        b->setWantsKeyboardFocus (false);
        b->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
    onButton.setTooltip ("Channel EQ on / off (after the inserts, before the fader)");
    reset.setTooltip ("All four bands back to flat (0 dB)");
    onButton.onClick = [this] {
        // Both buttons pass false for `enableIfOff`; with true, switching the EQ off would be
        // undone within the same `commit`.
        eq.on = ! eq.on;
        commit (true, false);
    };
    reset.onClick = [this] {
        eq = eq::withDefaultBands (eq);
        commit (true, false);
    };
    for (int b = 0; b < eq::bandCount; ++b)
        for (auto f : { Field::frequency, Field::gain, Field::q })
        {
            auto& v = field (b, f);
            v.setTooltip (eq::fieldTooltip (f));
            v.formatValue = [f] (double value) { return eq::formatField (f, value); };
            v.dragValue = [f] (double start, float delta, bool fine) { return eq::dragField (f, start, delta, fine); };
            v.parseText = [f] (const juce::String& text) { return eq::parseField (f, text); };
            // `b` and `f` are captured by value because the loop variables are gone when the
            // callback runs. Editing a field also selects its band.
            v.onChange = [this, b, f] (double value, bool final) {
                selected = b;
                eq::setFieldValue (eq.bands[(size_t) b], f, value);
                commit (final, true);
            };
            v.value = eq::fieldValue (eq.bands[(size_t) b], f);
            addAndMakeVisible (v);
        }
    // Sets the button's text and state before any project has been read.
    refreshControls();
}

LabEqEditor::~LabEqEditor()
{
    // Nothing is committed here, so the actions are not called during destruction.
    stopTimer();
}

void LabEqEditor::setChannel (const juce::String& id)
{
    if (id == channelId)
        return;
    // What is still open on the old channel ends there as one final edit.
    if (isTimerRunning())
        timerCallback();
    if (dragging && moved)
        commit (true, true);
    dragging = false;
    moved = false;
    // Changed last, because `commit` sends to `channelId`: the edits finished above must still
    // reach the old channel.
    channelId = id;
}

void LabEqEditor::commit (bool final, bool enableIfOff)
{
    // Shaping a band while the EQ is off switches it on, so the change can be heard; this is part
    // of the same edit.
    if (enableIfOff && ! eq.on)
        eq.on = true;
    if (actions.setChannelEq)
        actions.setChannelEq (channelId, eq, final);
    refreshControls();
    repaint();
}

void LabEqEditor::refreshControls()
{
    for (int b = 0; b < eq::bandCount; ++b)
        for (auto f : { Field::frequency, Field::gain, Field::q })
        {
            auto& v = field (b, f);
            const double value = eq::fieldValue (eq.bands[(size_t) b], f);
            // A field under the mouse keeps its own value, and unchanged fields are not repainted.
            if (! v.isDragging() && v.value != value)
            {
                v.value = value;
                v.repaint();
            }
        }
    onButton.setButtonText (eq.on ? "EQ ON" : "EQ OFF");
    onButton.setToggleState (eq.on, juce::dontSendNotification);
}

void LabEqEditor::syncFromProject()
{
    if (! actions.getProject)
        return;
    const auto& project = actions.getProject();
    const auto* stored = channelEq (project, channelId);
    // Without a stored EQ the editor keeps what it last showed.
    if (stored == nullptr)
        return;
    // During a drag the copy is ahead of the project, and replacing it would make the point jump.
    // `dragging` covers graph points only; number fields are protected in `refreshControls`.
    if (! dragging)
        eq = *stored;
    sampleRate = project.projectSampleRate;
    refreshControls();
    repaint();
}

int LabEqEditor::bandAt (juce::Point<float> p) const
{
    return eq::bandAt (eq, graphGeometry(), p);
}

void LabEqEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! placed.graph.contains (e.position))
        return;
    const int band = bandAt (e.position);
    if (band < 0)
        return;
    selected = band;
    dragging = true;
    // Pressing only selects. Until a drag sets `moved`, releasing commits nothing, so a plain
    // click leaves no edit behind.
    moved = false;
    repaint();
}

void LabEqEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // An area with no room for the plot places no point.
    const auto band = graphGeometry().dragged (eq.bands[(size_t) selected], e.position);
    if (! band)
        return;
    eq.bands[(size_t) selected] = *band;
    moved = true;
    // A preview; `mouseUp` sends the one final edit of the gesture.
    commit (false, true);
}

void LabEqEditor::mouseUp (const juce::MouseEvent&)
{
    // Worked out before `dragging` is cleared, and cleared before the commit, so a sync caused by
    // that commit can take over the stored EQ.
    const bool owed = dragging && moved;
    dragging = false;
    if (owed)
        commit (true, true);
}

void LabEqEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int band = bandAt (e.position);
    if (band < 0)
        return;
    selected = band;
    dragging = false;
    // Only the gain is reset: a band at 200 Hz, +6 dB and Q 2 stays at 200 Hz and Q 2.
    eq.bands[(size_t) band].gainDb = 0.0;
    commit (true, true);
}

void LabEqEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    int band = bandAt (e.position);
    // Over empty graph space the wheel turns the selected band; outside the graph, with no point
    // hit, it does nothing.
    if (band < 0 && placed.graph.contains (e.position))
        band = selected;
    if (band < 0)
        return;
    selected = band;
    auto& b = eq.bands[(size_t) band];
    b.q = eq::wheelQ (b.q, wheel.deltaY);
    commit (false, true);
    // Each notch restarts the countdown. Three notches in quick succession give three previews
    // and, once the wheel has rested for `wheelSettleMs`, one final commit.
    startTimer (eq::wheelSettleMs);
}

void LabEqEditor::timerCallback()
{
    // JUCE timers repeat, so it is stopped to fire once. `setChannel` also calls this directly to
    // finish a wheel edit early.
    stopTimer();
    commit (true, true);
}

void LabEqEditor::resized()
{
    placed = eq::layoutEditor (getWidth(), getHeight());
    onButton.setBounds (placed.eqButton);
    reset.setBounds (placed.resetButton);
    // Fields are indexed by band and then by the numeric value of `Field`, the same order `paint`
    // uses for the captions.
    for (int b = 0; b < eq::bandCount; ++b)
        for (int f = 0; f < 3; ++f)
            fields[(size_t) b][(size_t) f].setBounds (placed.fields[(size_t) b][(size_t) f]);
}

void LabEqEditor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (visual::colour (Role::surface));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (visual::colour (Role::well));
    g.drawRoundedRectangle (area, 10.0f, 1.0f);

    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (15.0f, juce::Font::bold));
    g.drawText ("CHANNEL EQUALIZER", juce::Rectangle<float> (placed.header.getX(), placed.header.getY(), 200.0f, placed.header.getHeight()),
                juce::Justification::centredLeft, false);

    EqPlotStyle style;
    style.large = true;
    style.rangeDb = eq::graphRangeDb;
    style.selectedBand = selected;
    // Draws the working copy, so the curve follows a drag without waiting for a sync.
    drawEqResponse (g, placed.graph, eq, sampleRate, style);

    const auto accent = visual::colour (Role::orange);
    for (int b = 0; b < eq::bandCount; ++b)
    {
        const auto card = placed.cards[(size_t) b];
        // A card that got no room in the layout is left out, along with its captions.
        if (card.isEmpty())
            continue;
        const bool isSelected = b == selected;
        if (isSelected)
        {
            g.setColour (accent.withAlpha (0.06f));
            g.fillRoundedRectangle (card, 8.0f);
        }
        g.setColour (isSelected ? accent.withAlpha (0.7f) : visual::colour (Role::well));
        g.drawRoundedRectangle (card.reduced (0.5f), 8.0f, 1.0f);
        // The width is held at 0 or more: a card 15 wide would otherwise give a title of -5.
        const juce::Rectangle<float> title (card.getX() + 10.0f, card.getY() + 2.0f, std::max (card.getWidth() - 20.0f, 0.0f), 28.0f);
        g.setColour (visual::colour (Role::ink));
        g.setFont (visual::uiFont (12.5f, juce::Font::bold));
        g.drawText (eq::bandName (b), title, juce::Justification::centredLeft, true);
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::monoFont (9.5f));
        g.drawText (eq::bandKind (b), title, juce::Justification::centredRight, false);
        for (auto f : { Field::frequency, Field::gain, Field::q })
        {
            const auto r = placed.fields[(size_t) b][(size_t) f];
            g.drawText (eq::fieldCaption (f), juce::Rectangle<int> (r.getX(), r.getBottom() + 2, r.getWidth(), 12),
                        juce::Justification::centredLeft, false);
        }
    }
}
} // namespace marrowick::lab
