/*
 * Builds one mixer strip, for a track or the master, from a fader, an editable readout, a pan knob
 * and buttons, and paints the header, badge, meter and scale around them. The user's changes leave
 * through the strip's callbacks, and setState brings the owner's values back without notifying, so
 * the two directions do not loop. resized computes the layout that painting and mouse hit tests
 * then share. The master strip shows no knob or buttons and does not send onSelect, hence the
 * isMaster tests.
 */
#include "lab/mixer/LabMixerStrip.h"

#include "lab/TimelineColours.h"
#include "lab/TimelineTexts.h"
#include "lab/channel/ChannelDrawings.h"
#include "lab/mixer/ControlSteps.h"
#include "lab/mixer/MeterDrawing.h"
#include "lab/mixer/MixerTexts.h"
#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
constexpr juce::uint32 nameInk = 0xFFF1F0EC;
constexpr juce::uint32 rule = 0xFF2A2D2E;
constexpr juce::uint32 quiet = 0xFF8E9392;

void call (const std::function<void()>& f)
{
    if (f)
        f();
}
} // namespace

LabMixerStrip::LabMixerStrip (bool master) : isMaster (master), colour (timeline::accentColour())
{
    // The owner hears the value first; showing it afterwards leaves the readout on the dB just
    // sent, even if the owner refreshed the strip during the call.
    fader.onChange = [this] (double dB, bool final) {
        if (onGain)
            onGain (dB, final);
        showGain (dB);
        repaint();
    };
    addAndMakeVisible (fader);

    // A double-click opens the editor, a single click does not, and losing focus keeps the typed
    // text instead of discarding it.
    readout.setEditable (false, true, false);
    readout.setJustificationType (juce::Justification::centred);
    readout.setFont (visual::monoFont (12.0f, juce::Font::bold));
    readout.setColour (juce::Label::textColourId, juce::Colour (nameInk));
    readout.setColour (juce::Label::textWhenEditingColourId, visual::colour (visual::Role::ink));
    readout.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xFFFCFBF8));
    readout.setTooltip (gainReadoutTooltip);
    readout.onTextChange = [this] { commitTypedGain(); };
    addAndMakeVisible (readout);

    // The master ends here: its knob and buttons are neither wired nor added as children, and
    // resized skips them in the same way.
    if (isMaster)
        return;
    knob.onChange = [this] (double pan, bool final) {
        if (onPan)
            onPan (pan, final);
        repaint();
    };
    knob.onTypeIn = [this] { call (onPanEntry); };
    knob.setTooltip (panKnobTooltip);
    addAndMakeVisible (knob);
    // The buttons refuse keyboard focus so that a click on them leaves it where it was, for
    // example on the fader with its keys.
    const auto setUp = [this] (juce::TextButton& b, const char* componentId, const char* tooltip) {
        b.setComponentID (componentId);
        b.setWantsKeyboardFocus (false);
        b.setMouseClickGrabsKeyboardFocus (false);
        b.setTooltip (tooltip);
        addAndMakeVisible (b);
    };
    setUp (solo, "round:solo", "Solo");
    setUp (mute, "round:mute", "Mute");
    setUp (more, "dark:more", trackMenuTooltip);
    // One callback serves both buttons: true means solo, false means mute. The lit state is not
    // flipped here but comes back through setState.
    solo.onClick = [this] {
        if (onToggle)
            onToggle (true);
    };
    mute.onClick = [this] {
        if (onToggle)
            onToggle (false);
    };
    more.onClick = [this] {
        if (onMenu)
            onMenu (more.getScreenBounds());
    };
}

// A refresh must not overwrite a text that is still being typed.
void LabMixerStrip::showGain (double dB)
{
    if (! readout.isBeingEdited())
        readout.setText (timeline::dbText (dB), juce::dontSendNotification);
}

void LabMixerStrip::setState (const juce::String& id, const juce::String& name, juce::Colour c, double gain, double pan, bool muted,
                              bool soloed, bool isSelected)
{
    trackId = id;
    trackName = name;
    colour = c;
    selected = isSelected;
    gainDb = gain;
    // During a drag the incoming value may lag behind: with the fader at -4 and a gain of -6
    // coming in, fader and readout stay at -4 while gainDb takes -6.
    if (! fader.dragging)
    {
        fader.value = gain;
        fader.repaint();
    }
    if (! isMaster && ! knob.dragging)
    {
        knob.value = pan;
        knob.repaint();
    }
    showGain (fader.dragging ? fader.value : gain);
    mute.setToggleState (muted, juce::dontSendNotification);
    solo.setToggleState (soloed, juce::dontSendNotification);
    setTooltip (isMaster ? juce::String (masterStripTooltip) : name);
    repaint();
}

bool LabMixerStrip::setEffects (int inserts, bool eq)
{
    if (inserts == insertCount && eq == eqOn)
        return false;
    insertCount = inserts;
    eqOn = eq;
    repaint();
    return true;
}

// Text that cannot be read as a gain is replaced by the last value given to setState. A readable
// one goes out as a final change, moves the fader and is rewritten in the usual format. gainDb is
// left alone here, because it holds what the owner last passed in.
void LabMixerStrip::commitTypedGain()
{
    const auto typed = typedStripGain (readout.getText());
    if (! typed)
    {
        readout.setText (timeline::dbText (gainDb), juce::dontSendNotification);
        return;
    }
    if (onGain)
        onGain (*typed, true);
    if (! fader.dragging)
    {
        fader.value = *typed;
        fader.repaint();
    }
    readout.setText (timeline::dbText (*typed), juce::dontSendNotification);
}

void LabMixerStrip::resized()
{
    layout = layoutStrip (getWidth(), getHeight(), isMaster);
    fader.setBounds (layout.fader);
    readout.setBounds (layout.readout);
    if (isMaster)
        return;
    solo.setBounds (layout.solo);
    mute.setBounds (layout.mute);
    knob.setBounds (layout.panKnob);
    more.setBounds (layout.menuButton);
    // An empty rectangle hides the button; a later size can bring it back.
    more.setVisible (! layout.menuButton.isEmpty());
}

void LabMixerStrip::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto accent = timeline::accentColour();
    g.setColour (juce::Colour (isMaster ? 0xFF1A1C1D : 0xFF17191A));
    g.fillRoundedRectangle ({ 1.0f, 1.0f, W - 2.0f, H - 2.0f }, 6.0f);
    const bool accented = isMaster || selected;
    g.setColour (accented ? accent : juce::Colour (rule));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.5f), 6.0f, accented ? 1.6f : 1.0f);

    // The meter tick repaints only the meters: the texts above them are skipped then.
    const auto upper = getLocalBounds().withBottom (layout.region.getY());
    if (g.clipRegionIntersects (upper))
    {
        if (isMaster)
            paintMasterHeader (g);
        else
            paintTrackHeader (g);
        drawFxBadge (g, stripBadgeBox (layout).toFloat(), insertCount, eqOn, badgeHover, FxBadgeLook::outlined);
    }

    g.setColour (juce::Colour (rule));
    for (const int y : layout.separators)
        if (y > 0)
            g.fillRect (9.0f, (float) y, W - 18.0f, 1.0f);

    paintMeters (g);
    paintDbScale (g, layout.scale.toFloat(), layout.wide);
}

void LabMixerStrip::paintMasterHeader (juce::Graphics& g)
{
    const auto header = layout.header.toFloat();
    g.setColour (timeline::accentColour());
    // Six bars 4 px apart, by turns 8 and 14.4 px high and centred on the header; the last ends
    // 35.6 px in, clear of the title at 46.
    for (int i = 0; i < 6; ++i)
    {
        const float h = (i % 2 == 0 ? 0.5f : 0.9f) * 16.0f;
        g.fillRect (header.getX() + 14.0f + 4.0f * (float) i, header.getCentreY() - h / 2.0f, 1.6f, h);
    }
    g.setColour (juce::Colour (nameInk));
    g.setFont (visual::uiFont (15.0f, juce::Font::bold));
    g.drawText ("MASTER", header.withTrimmedLeft (46.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (quiet));
    g.setFont (visual::monoFont (9.0f));
    const auto text = layout.masterText.reduced (6, 4);
    if (layout.shortStrip)
        g.drawFittedText ("MIX OUT: PLAYS AND RENDERS", text, juce::Justification::centred, 2, 0.8f);
    else
        g.drawFittedText ("MIX OUT\nPLAYS AND RENDERS\nSPEAKER IS MONITOR ONLY", text, juce::Justification::centred, 3, 0.8f);
}

void LabMixerStrip::paintTrackHeader (juce::Graphics& g)
{
    const auto header = layout.header.toFloat();
    const auto dot = gripBounds();
    g.setColour (colour);
    g.fillEllipse (dot);
    drawTrackGlyph (g, dot, trackGlyphInk(), TrackGlyphStyle::mixerStrip());

    g.setColour (juce::Colour (nameInk));
    if (! layout.wide)
    {
        g.setFont (visual::uiFont (10.5f, juce::Font::bold));
        const juce::Rectangle<float> nameBox (header.getX(), dot.getBottom() + 2.0f, header.getWidth(),
                                              std::max (header.getBottom() - dot.getBottom() - 2.0f, 0.0f));
        g.drawFittedText (trackName.toUpperCase(), nameBox.toNearestInt(), juce::Justification::centred, 1, 0.8f);
    }
    else
    {
        g.setFont (visual::uiFont (12.5f, juce::Font::bold));
        const float left = dot.getRight() + 12.0f;
        const juce::Rectangle<float> nameBox (left, header.getY(), std::max (header.getRight() - 14.0f - left, 0.0f), header.getHeight());
        g.drawFittedText (trackName.toUpperCase(), nameBox.toNearestInt(), juce::Justification::centredLeft, 2, 0.8f);
        visual::drawChevron (g, { header.getRight() - 5.0f, header.getBottom() - 6.0f }, juce::Colour (0xFFA9ADAC), 3.5f);
    }

    const auto pan = layout.pan.toFloat();
    g.setColour (juce::Colour (0xFF9AA09F));
    g.setFont (visual::monoFont (layout.wide ? 10.5f : 9.0f));
    // Read from the knob, not from the last setState, so that the text follows a drag.
    const auto panText = timeline::panText (knob.value);
    if (layout.shortStrip)
    {
        g.drawText (panText, pan.withTrimmedLeft (34.0f), juce::Justification::centredLeft, false);
        return;
    }
    if (layout.wide)
        g.drawText ("PAN", pan.withWidth (std::max (pan.getWidth() / 2.0f - 20.0f, 0.0f)), juce::Justification::centred, false);
    // With a pan area 100 px wide on a wide strip, PAN is centred in the first 30 px and the value
    // starts at 70, which leaves the middle 40 px free.
    const float textX = pan.getX() + pan.getWidth() / 2.0f + (layout.wide ? 20.0f : 14.0f);
    g.drawText (panText, pan.withLeft (textX), juce::Justification::centredLeft, false);
}

void LabMixerStrip::paintMeters (juce::Graphics& g)
{
    paintSegmentedMeter (g, layout.meter.toFloat(), (float) layout.region.getBottom(), meter, isMaster ? timeline::accentColour() : colour);
}

void LabMixerStrip::mouseMove (const juce::MouseEvent& e)
{
    const bool over = stripBadgeBox (layout).contains (e.getPosition());
    // Repaints only when the pointer crosses the badge's edge, not on each move.
    if (over != badgeHover)
    {
        badgeHover = over;
        repaint();
    }
}

void LabMixerStrip::mouseExit (const juce::MouseEvent&)
{
    if (badgeHover)
    {
        badgeHover = false;
        repaint();
    }
}

// The order of the tests decides what a press does: badge, then meter or clip lamp, then menu,
// then selection. A right press on the badge falls through to the later tests. A press on the
// meter or lamp clears the clip mark and peaks with either button and does not select the strip.
void LabMixerStrip::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    const bool right = e.mods.isRightButtonDown();
    if (stripBadgeBox (layout).contains (at) && ! right)
    {
        if (! isMaster)
            call (onSelect);
        call (onOpenChannelSettings);
        return;
    }
    if (stripClipLampZone (layout).contains (at) || layout.meter.contains (at))
    {
        meter.clipped = false;
        meter.peakLeft = meter.peakRight = -120.0f;
        repaint();
        return;
    }
    if (! isMaster && opensStripMenu (layout, at, right))
    {
        if (onMenu)
            onMenu (localAreaToGlobal (layout.header));
        return;
    }
    if (! isMaster && ! right)
        call (onSelect);
}

void LabMixerStrip::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! layout.header.contains (e.getPosition()) || e.mods.isRightButtonDown())
        return;
    // Selecting comes first, so the owner knows the track before it is asked to open the settings.
    if (! isMaster)
        call (onSelect);
    call (onOpenChannelSettings);
}

void LabMixerStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (isMaster || stemDragging || ! onStemDragOut)
        return;
    // The press must have begun on the dot, with 2 px to spare around it, and the pointer must be
    // 8 px away; at 7 px nothing starts.
    if (e.getDistanceFromDragStart() >= 8 && gripBounds().expanded (2.0f).contains (e.mouseDownPosition))
    {
        // Set before the call, so that further drag events cannot start a second drag-out until
        // mouseUp clears it.
        stemDragging = true;
        onStemDragOut();
    }
}

void LabMixerStrip::mouseUp (const juce::MouseEvent&)
{
    stemDragging = false;
}
} // namespace marrowick::lab
