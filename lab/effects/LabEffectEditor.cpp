/*
 * Shows one insert of the project as buttons, parameter tiles, a plot and meters. Showing an
 * insert rebuilds the controls if its type differs, then a refresh copies the project's values
 * into them and lays them out. Edits travel the other way, as callbacks into the channel actions,
 * and reach the buttons' lit state and the plot when a later refresh reads the project again. The
 * meters run apart from this: each timer tick reads the live node, updates the held levels and
 * passes them on.
 */
#include "lab/effects/LabEffectEditor.h"

#include "audio/effects/OskenTelemetry.h"
#include "lab/channel/ChannelDrawings.h"
#include "lab/effects/EffectEditorRules.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

namespace
{
// Rounded up so that a fraction of a pixel is not cut off the text; extra is the room around it.
int textWidth (const juce::String& text, int extra)
{
    return (int) std::ceil (visual::uiFont (12.0f, juce::Font::bold).getStringWidthFloat (text)) + extra;
}

juce::TextButton* headerButton (const juce::String& text)
{
    auto* b = new juce::TextButton (text);
    b->setComponentID ("mode");
    b->setMouseClickGrabsKeyboardFocus (false);
    // A click does not flip the button by itself: refresh sets the lit state from the project, so
    // the button shows what was really applied.
    b->setClickingTogglesState (false);
    return b;
}
} // namespace

LabEffectEditor::LabEffectEditor (ChannelActions& a, BackgroundRunner& runner) : actions (a), plot (runner)
{
    onButton.setComponentID ("mode");
    onButton.setClickingTogglesState (false);
    onButton.setMouseClickGrabsKeyboardFocus (false);
    onButton.setTooltip ("Process / bypass this effect (bypass crossfades, no click)");
    removeButton.setComponentID ("tool");
    removeButton.setMouseClickGrabsKeyboardFocus (false);
    removeButton.setTooltip ("Remove this effect from the channel (Delete; Ctrl+Z brings it back)");
    addAndMakeVisible (plot);
    addAndMakeVisible (meters);
    addAndMakeVisible (onButton);
    addAndMakeVisible (removeButton);

    // The slot is looked up at the click, so the request is the opposite of the project's present
    // bypass state, whatever the button last showed.
    onButton.onClick = [this] {
        if (const auto* slot = shownSlot(); slot != nullptr && actions.setInsertBypassed)
            actions.setInsertBypassed (insertId, ! slot->bypass);
    };
    removeButton.onClick = [this] {
        if (insertId.isNotEmpty() && actions.removeInsert)
            actions.removeInsert (insertId);
    };
    plot.onParamChange = [this] (const juce::String& paramId, float value, bool final) {
        if (insertId.isNotEmpty() && actions.setEffectParam)
            actions.setEffectParam (insertId, paramId, (double) value, final);
    };
}

LabEffectEditor::~LabEffectEditor()
{
    // The callback uses members that are destroyed before the Timer base, so it is stopped first.
    stopTimer();
}

// Looked up anew on each call instead of keeping the pointer, so an insert that has left the
// project gives nullptr.
const InsertSlot* LabEffectEditor::shownSlot() const
{
    if (insertId.isEmpty() || ! actions.getProject)
        return nullptr;
    const auto where = findInsert (actions.getProject(), insertId);
    return where.has_value() ? where->slot : nullptr;
}

LabParamControl* LabEffectEditor::tileFor (const juce::String& paramId) const
{
    // The dynamics' mode has a null entry here, so asking for "mode" there gives nullptr.
    for (const auto& t : tiles)
        if (t != nullptr && t->descriptor().id == paramId)
            return t.get();
    return nullptr;
}

void LabEffectEditor::showInsert (const juce::String& id)
{
    const auto where = actions.getProject ? findInsert (actions.getProject(), id) : std::nullopt;
    if (! where.has_value())
    {
        // The insert is gone: the controls stay on screen until the window closes, silent.
        insertId.clear();
        // effectType and the tiles stay as they were, so a later insert of the same type can reuse
        // them.
        return;
    }
    // The type comes before refresh, which pairs tiles and values by index and would otherwise
    // write one type's values into another type's tiles.
    if (where->slot->kind != effectType)
        showType (where->slot->kind);
    // Calls for the same insert keep the held levels; a different one starts from silence instead
    // of the former insert's levels.
    if (id != insertId)
    {
        insertId = id;
        held.reset();
    }
    refresh();
    // Starting a running timer again would restart its interval, so frequent calls could hold back
    // the meters.
    if (! isTimerRunning())
        startTimerHz (30);
}

// Rebuilds the controls for a type and wires their callbacks. The values are left to the refresh
// that has to follow, and a type missing from the catalogue ends with no tiles, mode buttons or
// tabs.
void LabEffectEditor::showType (const juce::String& type)
{
    for (auto& t : tiles)
        if (t != nullptr)
            removeChildComponent (t.get());
    tiles.clear();
    modeButtons.clear();
    sectionTabs.clear();
    effectType = type;
    selectedSection = 0;
    plot.setEffectType (type);
    meters.showGainReduction = type == "osken";
    const auto* t = findEffectType (type);
    if (t == nullptr)
        return;
    for (const auto& d : t->params)
    {
        if (type == "osken" && d.id == "mode")
        {
            // The null entry keeps tile i at catalogue parameter i. Without it each tile after the
            // mode would receive its neighbour's value in refresh.
            tiles.emplace_back();
            for (size_t i = 0; i < d.choices.size(); ++i)
            {
                auto* b = modeButtons.add (headerButton (d.choices[i]));
                // The button's index is the parameter's value, so the third button sends 2.0. A
                // click has no drag phase, hence final at once.
                b->onClick = [this, i] {
                    if (actions.setEffectParam)
                        actions.setEffectParam (insertId, "mode", (double) i, true);
                };
                addAndMakeVisible (b);
            }
            continue;
        }
        auto tile = std::make_unique<LabParamControl> (d);
        // The id is copied into the callback, which lives as long as the tile and so does not
        // depend on the loop's reference.
        tile->onChange = [this, id = d.id] (float value, bool final) {
            if (actions.setEffectParam)
                actions.setEffectParam (insertId, id, (double) value, final);
        };
        addAndMakeVisible (*tile);
        tiles.push_back (std::move (tile));
    }
    const auto sections = editorSections (*t);
    for (int i = 0; i < sections.size(); ++i)
    {
        auto* b = sectionTabs.add (headerButton (sections[i]));
        // A tab changes the view, not the project; the refresh lights the tab and its layout shows
        // that section's tiles.
        b->onClick = [this, i] {
            selectedSection = i;
            refresh();
        };
        addAndMakeVisible (b);
    }
}

void LabEffectEditor::refresh()
{
    const auto* slot = shownSlot();
    if (slot == nullptr)
        return;
    const auto& project = actions.getProject();
    const auto& values = slot->parameters;
    // Stops at the shorter of the two lists. A tile being dragged is left alone, or the project's
    // value could pull it away from the mouse.
    for (size_t i = 0; i < tiles.size() && i < values.size(); ++i)
        if (auto* t = tiles[i].get(); t != nullptr && ! t->isDragging() && t->value() != values[i])
            t->setValue (values[i]);
    const double tempo = project.tempoBpm.value_or (120.0);
    plot.setValues (values, slot->bypass, project.projectSampleRate, tempo);
    onButton.setButtonText (slot->bypass ? "BYPASSED" : "ON");
    onButton.setToggleState (! slot->bypass, juce::dontSendNotification);
    // Rounded because the choice is stored as a float: 1.98 lights button 2, where a plain cast
    // would light button 1.
    const int mode = (int) std::round (parameterValue (*slot, "mode"));
    for (int i = 0; i < modeButtons.size(); ++i)
        modeButtons[i]->setToggleState (i == mode, juce::dontSendNotification);
    for (int i = 0; i < sectionTabs.size(); ++i)
        sectionTabs[i]->setToggleState (i == selectedSection, juce::dontSendNotification);
    // tileNote receives all the values and the tempo, so the notes are asked for on each refresh
    // and not just when the tile's own value changes.
    for (auto& t : tiles)
        if (t != nullptr)
            if (const auto note = tileNote (effectType, values, t->descriptor().id, tempo))
                t->setDimmed (note->dimmed, note->note);
    layout();
    plot.repaint();
    repaint();
}

// Measures the buttons and tabs, collects the spans of the tiles to show, and hands them to
// layoutEffectEditor. The rectangles are applied by index, so the order in which the inputs are
// gathered must match the order in which they are used.
void LabEffectEditor::layout()
{
    EditorLayoutInput in;
    in.width = getWidth();
    in.height = getHeight();
    in.dynamics = effectType == "osken";
    for (auto* b : modeButtons)
        in.modeButtonWidths.push_back (textWidth (b->getButtonText(), 22));
    for (auto* b : sectionTabs)
        in.tabWidths.push_back (textWidth (b->getButtonText(), 26));
    juce::String section;
    // With fewer than two tabs the section stays empty, which shows every tile.
    if (sectionTabs.size() >= 2)
        section = sectionTabs[juce::jlimit (0, sectionTabs.size() - 1, selectedSection)]->getButtonText();
    std::vector<LabParamControl*> visible;
    for (auto& t : tiles)
    {
        if (t == nullptr)
            continue;
        const bool shown = section.isEmpty() || t->descriptor().group == section;
        t->setVisible (shown);
        if (shown)
        {
            // The tile and its span are added together, so visible[i] belongs to l.tiles[i] even
            // when hidden tiles lie between them.
            visible.push_back (t.get());
            in.visibleSpans.push_back (tileSpan (t->descriptor()));
        }
    }
    const auto l = layoutEffectEditor (in);
    headerArea = l.header.toFloat();
    onButton.setBounds (l.onButton);
    removeButton.setBounds (l.removeButton);
    for (int i = 0; i < modeButtons.size(); ++i)
        modeButtons[i]->setBounds (l.modeButtons[(size_t) i]);
    for (int i = 0; i < sectionTabs.size(); ++i)
        sectionTabs[i]->setBounds (l.tabs[(size_t) i]);
    plot.setBounds (l.plot);
    meters.setBounds (l.meters);
    for (size_t i = 0; i < visible.size(); ++i)
        visible[i]->setBounds (l.tiles[i]);
}

void LabEffectEditor::resized()
{
    layout();
}

void LabEffectEditor::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const juce::Rectangle<float> frame (0.5f, 0.5f, W - 1.0f, H - 1.0f);
    g.setColour (visual::colour (Role::surface));
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (visual::colour (Role::well));
    g.drawRoundedRectangle (frame, 10.0f, 1.0f);
    const auto* type = findEffectType (effectType);
    if (type == nullptr)
        return;
    const float hh = headerArea.getHeight();
    // Centred on a header that starts at y 10: with a height of 40 the icon reaches from 15 to 45.
    const juce::Rectangle<float> icon (14.0f, 10.0f + hh / 2.0f - 15.0f, 30.0f, 30.0f);
    g.setColour (visual::colour (Role::raised));
    g.fillRoundedRectangle (icon, 6.0f);
    g.setColour (visual::colour (Role::well));
    g.drawRoundedRectangle (icon, 6.0f, 1.0f);
    drawEffectIcon (g, effectType, icon, visual::colour (Role::orange));

    const auto nameFont = visual::uiFont (15.0f, juce::Font::bold);
    const float n = nameFont.getStringWidthFloat (type->name);
    g.setFont (nameFont);
    g.setColour (visual::colour (Role::ink));
    g.drawText (type->name, juce::Rectangle<float> (56.0f, 10.0f, n + 4.0f, hh), juce::Justification::centredLeft, true);

    // m becomes the left edge of the leftmost of these buttons, the limit for the category text.
    // With a name 60 px wide, gx is 126; buttons starting at 220 leave 94 px, so the category is
    // drawn 86 px wide.
    float m = (float) removeButton.getX();
    for (auto* b : modeButtons)
        m = std::min (m, (float) b->getX());
    const float gx = 66.0f + n;
    if (m - gx > 70.0f)
    {
        g.setFont (visual::monoFont (10.0f));
        g.setColour (visual::colour (Role::muted));
        g.drawText (type->category.toUpperCase(), juce::Rectangle<float> (gx, 10.0f, std::min (m - gx - 8.0f, 120.0f), hh),
                    juce::Justification::centredLeft, true);
    }
}

void LabEffectEditor::timerCallback()
{
    // Hidden time is not tracked; the first tick after it is cut to the longest gap that advance
    // allows.
    if (! isShowing())
        return;
    meterStep (juce::Time::getMillisecondCounterHiRes() / 1000.0);
}

void LabEffectEditor::meterStep (double now)
{
    if (! actions.getEffectNode)
        return;
    const auto node = actions.getEffectNode (insertId);
    if (node == nullptr)
        return;
    const double dt = held.advance (now);
    const bool dynamics = effectType == "osken";
    OskenTelemetry frame;
    if (dynamics && node->processor != nullptr && node->processor->popMeter (frame))
    {
        // The two gain figures are added before the hold sees them: -4 and -2 count as 6 dB of
        // reduction.
        held.takeFrame (frame.inputPeakDb, frame.outputPeakDb, frame.lowestGainDb + frame.ceilingReductionDb, dt);
        plot.setInputLevelDb (frame.inputPeakDb);
    }
    else if (! dynamics)
    {
        held.takePeaks (node->takePeakIn(), node->takePeakOut(), dt);
    }
    else
    {
        held.fallBack (dt);
        // This is below the plot's -60 dB limit, so the level dot disappears.
        plot.setInputLevelDb (-120.0f);
    }
    meters.inDb = held.inDb;
    meters.grDb = held.grDb;
    meters.outDb = held.outDb;
    meters.repaint();
    // The level dot is the one part of the plot that follows the meter, so the other types need no
    // repaint per tick.
    if (dynamics)
        plot.repaint();
}
} // namespace marrowick::lab
