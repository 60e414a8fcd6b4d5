/*
 * Keeps one strip per project track in a scrolling row beside a fixed master strip. A project sync
 * compares the track ids with those of the present strips, rebuilds the row only when they differ,
 * then pushes the track values into the strips. Gestures travel the other way, from a strip's
 * callback to the view's callback of the same kind, with the track id added. Meter steps run
 * separately and match peaks to strips by index. The geometry comes from one stored layout that
 * painting, hit tests and scrolling share, so it has to be recomputed before any of them after a
 * size, density or strip change.
 */
#include "lab/mixer/LabMixerView.h"

#include "audio/LabEngine.h"
#include "lab/TimelineColours.h"
#include "lab/mixer/MixerTexts.h"
#include "visual/Fonts.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
constexpr juce::uint32 quiet = 0xFF8E9392;

juce::Colour stripColour (const juce::String& token)
{
    return timeline::trackColour (token);
}
} // namespace

LabMixerView::LabMixerView (std::function<double()> secondsClock) : LabMixerPanel ("MIXER"), seconds (std::move (secondsClock))
{
    if (! seconds)
        seconds = [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };
    setTitle ("LAB mixer");
    headerTitle = mixerTitle ("Untitled");
    // No scroll bars are shown, yet sideways scrolling stays allowed, because the view paints its
    // own track, thumb and arrows.
    viewport.setScrollBarsShown (false, false, false, true);
    // The false keeps the viewport from deleting the content, which is a member of this view.
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
    addAndMakeVisible (master);
    // The target is tested when the gesture arrives, not here, so the owner may set it after
    // construction.
    master.onGain = [this] (double dB, bool final) {
        if (onMasterGain)
            onMasterGain (dB, final);
    };
    master.onOpenChannelSettings = [this] {
        if (onOpenChannelSettings)
            onOpenChannelSettings (masterChannelId);
    };
}

// Replaces every strip, which also drops their meter states. It ends with resized() because new
// strips have no bounds and the content width depends on their number.
void LabMixerView::rebuildStrips (const Project& project)
{
    strips.clear();
    stripIds.clear();
    for (const auto& track : project.tracks)
        stripIds.push_back (track.trackId);
    stripsRebuilt = true;
    for (const auto& id : stripIds)
    {
        auto strip = std::make_unique<LabMixerStrip> (false);
        // Each callback carries the strip's track id; an empty view callback is skipped.
        strip->onGain = [this, id] (double dB, bool final) {
            if (onTrackGain)
                onTrackGain (id, dB, final);
        };
        strip->onPan = [this, id] (double pan, bool final) {
            if (onTrackPan)
                onTrackPan (id, pan, final);
        };
        strip->onToggle = [this, id] (bool solo) {
            if (onTrackToggle)
                onTrackToggle (id, solo);
        };
        strip->onMenu = [this, id] (juce::Rectangle<int> area) {
            if (onTrackMenu)
                onTrackMenu (id, area);
        };
        // The returned lambda refers to the view's own callback member instead of copying it, so a
        // callback assigned after the strips were built is still the one called. This holds
        // because the targets are members of the view that owns the strips.
        const auto withId = [id] (const std::function<void (const juce::String&)>& target) {
            return [&target, id] {
                if (target)
                    target (id);
            };
        };
        strip->onSelect = withId (onTrackSelected);
        strip->onPanEntry = withId (onPanEntry);
        strip->onOpenChannelSettings = withId (onOpenChannelSettings);
        strip->onStemDragOut = withId (onStemDragOut);
        content.addAndMakeVisible (*strip);
        strips.push_back (std::move (strip));
    }
    resized();
}

void LabMixerView::syncProject (const Project& project, const juce::String& selectedTrackId)
{
    selectedId = selectedTrackId;
    headerTitle = mixerTitle (project.title);
    // Count, order and ids must all match. A change of name, colour or gain therefore keeps the
    // strips and their meters, while swapping two tracks rebuilds them.
    const bool sameTracks = std::equal (stripIds.begin(), stripIds.end(), project.tracks.begin(), project.tracks.end(),
                                        [] (const juce::String& id, const Track& track) { return id == track.trackId; });
    if (! sameTracks)
        rebuildStrips (project);
    // After the check above there is exactly one strip per track in the same order, which is what
    // makes strips[i] valid here.
    for (size_t i = 0; i < project.tracks.size(); ++i)
    {
        const auto& t = project.tracks[i];
        auto& strip = *strips[i];
        strip.setState (t.trackId, t.name, stripColour (t.colorToken), t.gainDb, t.pan, t.mute, t.solo, t.trackId == selectedTrackId);
        strip.setEffects ((int) t.inserts.size(), t.channelEq.on);
    }
    // The master gets an empty id and a centred pan; lookups find it by masterChannelId instead.
    master.setState ({}, "MASTER", timeline::accentColour(), project.masterGainDb, 0.0, false, false, false);
    master.setEffects ((int) project.masterInserts.size(), project.masterEq.on);
    repaint();
}

void LabMixerView::revealStrip (const juce::String& trackId)
{
    const auto found = std::find (stripIds.begin(), stripIds.end(), trackId);
    if (found == stripIds.end())
        return;
    const int index = (int) (found - stripIds.begin());
    scrollTo (revealStripX (layout, contentWidth(), index, viewport.getViewPositionX()));
}

// Does not call onDensityChanged; only a click on a pill does, so a density set by the owner is
// not reported back.
void LabMixerView::setNarrow (bool value)
{
    if (value == narrow)
        return;
    narrow = value;
    resized();
    repaint();
}

void LabMixerView::updateMeters (LabEngine& engine, bool repaint)
{
    updateMetersFrom (engine.peakArray(), repaint);
}

void LabMixerView::updateMetersFrom (MixMeters& peaks, bool repaintStrips)
{
    const double now = seconds();
    const double dt = meterClock.advance (now);
    // Peaks are matched to strips by index, so after a rebuild the waiting ones may belong to
    // another track. They are dropped once, before the new strips are fed.
    if (std::exchange (stripsRebuilt, false))
        discardPeaks (peaks);
    // Strips scrolled out of view are fed too, so their meters are current when they come back.
    for (size_t i = 0; i < strips.size(); ++i)
        feedTrackMeter (peaks, (int) i, strips[i]->meter, now, dt);
    feedMasterMeter (peaks, master.meter, now, dt);
    if (! repaintStrips)
        return;
    // Only the meters move: the strips in view repaint their meter and lamp, nothing else.
    const auto view = viewport.getViewArea();
    // The view area and the strip bounds are both in the content's coordinates, so they compare
    // directly.
    for (auto& strip : strips)
        if (view.intersects (strip->getBounds()))
            strip->repaint (stripMeterArea (strip->currentLayout()));
    master.repaint (stripMeterArea (master.currentLayout()));
}

bool LabMixerView::metersActive() const
{
    for (const auto& strip : strips)
        if (strip->meter.isActive())
            return true;
    return master.meter.isActive();
}

// The pointer leads into a strip or the master. One to a track's meter dies when the strips are
// rebuilt, so don't keep it across a project sync. An unknown id gives null.
const MeterState* LabMixerView::meterState (const juce::String& channel) const
{
    if (channel == masterChannelId)
        return &master.meter;
    const auto found = std::find (stripIds.begin(), stripIds.end(), channel);
    return found == stripIds.end() ? nullptr : &strips[(size_t) (found - stripIds.begin())]->meter;
}

std::array<float, 3> LabMixerView::trackMeter (int index) const
{
    const auto* strip = stripAt (index);
    // For an index without a strip, -120 lies below the -119 limit under which the meter drawing
    // shows nothing.
    if (strip == nullptr)
        return { -120.0f, -120.0f, 0.0f };
    return { strip->meter.levelLeft, strip->meter.levelRight, strip->meter.clipped ? 1.0f : 0.0f };
}

LabMixerStrip* LabMixerView::stripAt (int index) const
{
    return index >= 0 && index < (int) strips.size() ? strips[(size_t) index].get() : nullptr;
}

int LabMixerView::visibleStripCount() const
{
    return mixerVisibleStrips (layout, (int) strips.size());
}

// The left end is limited here and the right end by the viewport itself. The repaint is needed
// because the thumb is painted by this view and is no child component.
void LabMixerView::scrollTo (int x)
{
    viewport.setViewPosition (std::max (x, 0), 0);
    repaint();
}

void LabMixerView::scrollToX (float x)
{
    if (contentWidth() > layout.viewport.getWidth())
        scrollTo (scrollXForPointer (layout, contentWidth(), x));
}

void LabMixerView::resized()
{
    // Must come first: contentWidth() and the strip bounds below read the new layout.
    layout = layoutMixerView (getWidth(), getHeight(), narrow);
    viewport.setBounds (layout.viewport);
    master.setBounds (layout.master);
    content.setSize (contentWidth(), layout.stripHeight);
    for (size_t i = 0; i < strips.size(); ++i)
        strips[i]->setBounds (mixerStripBounds (layout, (int) i));
}

void LabMixerView::paint (juce::Graphics& g)
{
    const auto header = layout.header;
    g.setFont (visual::monoFont (10.5f));
    g.setColour (juce::Colour (quiet));
    g.drawText (headerTitle, header.withTrimmedLeft (10), juce::Justification::centredLeft, true);
    const bool scrolls = contentWidth() > layout.viewport.getWidth();
    g.drawText (mixerCountText ((int) strips.size(), visibleStripCount(), scrolls), header.withTrimmedRight (4),
                juce::Justification::centredRight, false);

    for (const bool pillNarrow : { false, true })
    {
        const auto pill = densityPill (layout, pillNarrow).toFloat();
        const bool current = pillNarrow == narrow;
        if (current)
        {
            g.setColour (juce::Colour (0xFF3A3D3E));
            g.fillRoundedRectangle (pill, 10.0f);
        }
        g.setColour (juce::Colour (current ? 0xFFF1F0EC : quiet));
        g.setFont (visual::monoFont (9.5f, current ? juce::Font::bold : juce::Font::plain));
        g.drawText (pillNarrow ? "NARROW" : "WIDE", pill, juce::Justification::centred, false);
    }

    if (strips.empty())
    {
        g.setColour (juce::Colour (quiet));
        g.setFont (visual::uiFont (13.0f));
        g.drawText (emptyMixerText, layout.viewport, juce::Justification::centred, true);
    }

    // The row is empty when the view is no taller than its 36 pixel header; there is then no room
    // for arrows or thumb.
    if (layout.scrollRow.isEmpty())
        return;
    const auto track = scrollTrack (layout);
    g.setColour (juce::Colour (0xFF2A2D2E));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0xFF6C7171));
    g.fillRoundedRectangle (scrollThumb (layout, contentWidth(), viewport.getViewPositionX()), 3.0f);
    g.setColour (juce::Colour (0xFFD1D3D2));
    g.setFont (visual::uiFont (16.0f, juce::Font::bold));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xb9")), scrollArrow (layout, false), juce::Justification::centred, false);
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xba")), scrollArrow (layout, true), juce::Justification::centred, false);
}

// The pills are tested first, then the arrows, then the track. A click on the pill already in
// force changes nothing in the view but is still reported.
void LabMixerView::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    for (const bool pillNarrow : { false, true })
        if (densityPill (layout, pillNarrow).contains (at))
        {
            setNarrow (pillNarrow);
            if (onDensityChanged)
                onDensityChanged (pillNarrow);
            return;
        }
    if (scrollArrow (layout, false).contains (at))
    {
        scrollTo (viewport.getViewPositionX() - mixerArrowStep (layout));
        return;
    }
    if (scrollArrow (layout, true).contains (at))
    {
        scrollTo (viewport.getViewPositionX() + mixerArrowStep (layout));
        return;
    }
    const auto track = scrollTrack (layout);
    // A press within 3 pixels of the track's centre line jumps there at once and starts a drag,
    // which then follows x alone, however far the pointer strays vertically.
    if (e.position.x >= track.getX() && e.position.x <= track.getRight() && std::abs (e.position.y - track.getCentreY()) <= 3.0f)
    {
        scrollDragging = true;
        scrollToX (e.position.x);
    }
}

void LabMixerView::mouseDrag (const juce::MouseEvent& e)
{
    if (scrollDragging)
        scrollToX (e.position.x);
}

void LabMixerView::mouseUp (const juce::MouseEvent&)
{
    scrollDragging = false;
}

void LabMixerView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The stronger axis wins, so a plain vertical wheel scrolls the row as well. A delta of 0.25
    // moves it 100 pixels towards the first strip, -0.25 as far the other way.
    const float d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    scrollTo (viewport.getViewPositionX() - (int) (d * 400.0f));
}
} // namespace marrowick::lab
