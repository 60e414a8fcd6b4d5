// The page's share of the PITCH / TIME panel: its controls report to the LAB's pitch/time, take
// the panel's rules after each change, and the panel's cells and lines are painted here.
#include "lab/LabWorkspace.h"

#include "core/ValueText.h"
#include "lab/PitchTimePanelRules.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
using visual::Role;

// Text colour of the info line when the panel reports an error.
const juce::Colour problemColour { 0xffa33b25 };
} // namespace

// The handlers keep a reference to the controller's pitch/time object, so that object must outlive
// these controls.
void LabWorkspace::wirePitchTime()
{
    auto& pt = control.pitchTime();
    const auto slidersMoved = [this, &pt] {
        // Set while updatePitchTimeControls writes to the controls, so that a refresh is not
        // reported back as a user's edit.
        if (pitchTimeMuted)
            return;
        // One handler serves three sliders and sends their values together, so moving one also
        // reports where the other two stand.
        pt.slidersMoved ({ slider (Slider::pitch).getValue(), slider (Slider::fine).getValue(), slider (Slider::length).getValue() });
    };
    for (auto s : { Slider::pitch, Slider::fine, Slider::length })
        slider (s).onValueChange = slidersMoved;
    box (Box::sourceTempo).onChange = [this, &pt] {
        if (! pitchTimeMuted)
            pt.setSourceTempo (box (Box::sourceTempo).getText());
    };
    button (Button::preview).onClick = [&pt] { pt.preview(); };
    button (Button::ab).onClick = [&pt] { pt.toggleAudition(); };
    button (Button::apply).onClick = [&pt] { pt.applyPitchTime(); };
    button (Button::bypass).onClick = [&pt] { pt.toggleBypass(); };
    button (Button::revert).onClick = [&pt] { pt.revert(); };
}

// Brings the controls in line with the pitch/time state: which are enabled comes from the rules
// worked out from its facts, the slider values from the panel. It ends with a repaint because the
// value texts are painted, not held by controls.
void LabWorkspace::updatePitchTimeControls()
{
    auto& pt = control.pitchTime();
    const auto& panel = pt.panel();
    const auto rules = pitchTimeControls (pt.facts());
    // Puts the old value back on leaving the method, whichever way it is left.
    const juce::ScopedValueSetter<bool> muted (pitchTimeMuted, true);

    // Sliders are written only when slidersSynced differs from the value seen last time. Other
    // refreshes leave them where they are, so a slider is not pulled about while the user moves
    // it.
    if (panel.slidersSynced != shownPitchTimeSliders)
    {
        shownPitchTimeSliders = panel.slidersSynced;
        slider (Slider::pitch).setValue (panel.sliders.pitch, juce::dontSendNotification);
        slider (Slider::fine).setValue (panel.sliders.fine, juce::dontSendNotification);
        slider (Slider::length).setValue (panel.sliders.length, juce::dontSendNotification);
    }
    for (auto s : { Slider::pitch, Slider::fine, Slider::length })
        slider (s).setEnabled (rules.sliders);
    button (Button::preview).setEnabled (rules.preview);
    button (Button::apply).setEnabled (rules.apply);
    button (Button::bypass).setEnabled (rules.bypass);
    button (Button::bypass).setToggleState (rules.bypassTicked, juce::dontSendNotification);
    button (Button::revert).setEnabled (rules.revert);
    button (Button::ab).setEnabled (rules.ab);
    button (Button::ab).setButtonText (rules.abText);
    button (Button::fit).setEnabled (rules.fit);
    follow.setEnabled (rules.follow);
    follow.setToggleState (rules.followTicked, juce::dontSendNotification);

    auto& source = box (Box::sourceTempo);
    source.setEnabled (rules.sourceTempo);
    const auto* clip = cycle.selectedClip();
    // Without a selected clip, or with a clip that has no pitch/time settings, the tempo box is
    // emptied.
    const auto settings = clip != nullptr ? pitchTimeSettings (*clip) : std::nullopt;
    // The true argument also counts focus in a child, such as the box's text editor. Text being
    // typed is not overwritten.
    if (! source.hasKeyboardFocus (true))
        source.setText (settings.has_value() ? sourceTempoText (settings->sourceBpm) : juce::String(), juce::dontSendNotification);
    const auto* asset = clip != nullptr ? findAsset (cycle.project(), clip->assetSha256) : nullptr;
    // The placeholder offers a tempo read from the sound's file name, if one is found. It is a
    // hint and does not become the box's text.
    source.setTextWhenNothingSelected (sourceTempoPlaceholder (asset != nullptr ? bpmFromName (asset->sourceName) : std::nullopt));
    repaint();
}

// Positions are design coordinates which placed.scale turns into pixels. With no clip selected the
// value texts get null and are drawn faint.
void LabWorkspace::paintPitchTimePanel (juce::Graphics& g) const
{
    const auto& s = placed.scale;
    const auto& project = cycle.project();
    const auto& panel = control.pitchTime().panel();
    const auto* clip = cycle.selectedClip();
    const auto* shown = clip != nullptr ? &panel.edited : nullptr;

    const float columns[] = { 423, 600, 777, 1048 };
    g.setColour (visual::colour (Role::hair));
    // Dividers stand 21 units left of each column, so the first is at 402; the last, at 1226,
    // closes the row. They end at 888 + 88 = 976, just above the info line at 978.
    for (const auto x : { columns[0] - 21, columns[1] - 21, columns[2] - 21, columns[3] - 21, 1226.0f })
    {
        // The dividers stop above the info line, which runs across the first three columns.
        const auto line = s.place (x, 888, 1, 88);
        g.drawVerticalLine (line.getX(), (float) line.getY(), (float) line.getBottom());
    }

    g.setFont (visual::uiFont (12.5f));
    g.setColour (visual::colour (Role::muted));
    const char* labels[] = { "PITCH", "FINE / CENTS", "LENGTH", "SOURCE TEMPO" };
    for (size_t i = 0; i < std::size (labels); ++i)
        g.drawText (labels[i], s.place (columns[i], 889, 240, 22), juce::Justification::centredLeft, false);

    // Length of the clip's source counted in project frames, the measure that the processed length
    // is set against; 0 without a clip.
    const auto sourceFrames = clip != nullptr ? clipSourceLengthInProjectFrames (project, *clip) : 0;
    g.setFont (visual::uiFont (21.0f, juce::Font::bold));
    g.setColour (clip != nullptr ? visual::colour (Role::orange) : visual::colour (Role::ink).withAlpha (0.55f));
    g.drawText (pitchValueText (shown), s.place (columns[0], 915, 160, 36), juce::Justification::centredLeft, false);
    g.drawText (centsValueText (shown), s.place (columns[1], 915, 160, 36), juce::Justification::centredLeft, false);
    g.drawText (lengthValueText (shown, sourceFrames), s.place (columns[2], 915, 110, 36), juce::Justification::centredLeft, false);

    if (clip != nullptr)
    {
        const auto rate = project.projectSampleRate;
        // Uses the panel's edited values, so the length shown follows the sliders before anything
        // is applied.
        const auto processed = processedLengthFrames (project, *clip, panel.edited);
        // Second line of the length: the source length, unless a tempo grid lets it be given in
        // bars.
        juce::String span = "OF " + formatTime (sourceFrames, rate, true);
        if (const auto grid = tempoGrid (project))
        {
            const auto start = clip->timelineStartFrame;
            // The grid converts positions, not lengths, so the length is the end position less the
            // start position, both in whole notes.
            const auto wholeNotes = framesToWholeNotes (*grid, rate, start + processed) - framesToWholeNotes (*grid, rate, start);
            // A bar in whole notes: 4/4 gives 1.0 and 3/4 gives 0.75. A clip of 1.5 whole notes
            // thus reads "1.50 BARS" in 4/4 and "2.00 BARS" in 3/4. The casts keep 3/4 from
            // becoming 0 in integer division.
            const auto barLength = (double) grid->numerator / (double) grid->denominator;
            span = juce::String (wholeNotes / barLength, 2) + " BARS";
        }
        g.setFont (visual::monoFont (10.0f));
        g.setColour (visual::colour (Role::muted));
        g.drawText (formatTime (processed, rate, true), s.place (885, 913, 140, 20), juce::Justification::centredLeft, false);
        g.drawText (span, s.place (885, 931, 140, 20), juce::Justification::centredLeft, false);
    }

    g.setFont (visual::monoFont (10.0f));
    // An error left in the panel is not coloured when no clip is selected.
    g.setColour (clip != nullptr && panel.infoError ? problemColour : visual::colour (Role::ink));
    // Kept to one line: long text is squeezed to no less than three quarters of its width and then
    // cut short.
    g.drawFittedText (pitchTimeInfoLine (clip != nullptr, panel.info, panel.edited), s.place (423, 978, 600, 22),
                      juce::Justification::centredLeft, 1, 0.75f);
}
} // namespace marrowick::lab
