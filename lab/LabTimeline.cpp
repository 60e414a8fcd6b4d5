/*
 * Turns pointer, key, wheel and drag-and-drop input on the timeline into callbacks, and reads the
 * project without writing to it. A press asks view.hitTest what lies under the pointer and keeps
 * the answer in live; drags update live as a preview, and the release hands a copy to
 * releaseGesture, which reports the finished edit. Seeking, track gain and rubber-band selection
 * are reported during the drag as well. Clips are kept by id and looked up again at each step,
 * because a callback may change the project in between. Dragged files and sounds use a separate
 * state, drop, which follows the pointer until the item is dropped or leaves.
 */
#include "lab/LabTimeline.h"

#include "lab/TimelineDrops.h"
#include "lab/TimelineTexts.h"
#include "model/ClipPlacement.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
// Shown over clips with Alt held: a click there splits.
const juce::MouseCursor& scissorsCursor()
{
    // Drawn once, on first use, and then shared by every later call.
    static const juce::MouseCursor cursor = [] {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        // The wide black pass goes first and the narrower white one on top of it, which leaves a
        // dark rim of 0.8 pixels on both sides of each stroke. The scissors therefore show on
        // light and dark clips alike; in the opposite order the black would cover the white.
        for (const auto& [colour, width] : { std::pair { juce::Colours::black, 3.2f }, std::pair { juce::Colours::white, 1.6f } })
        {
            g.setColour (colour);
            g.drawLine (5.0f, 3.0f, 17.0f, 17.0f, width);
            g.drawLine (17.0f, 3.0f, 5.0f, 17.0f, width);
            g.drawEllipse (2.0f, 16.0f, 6.0f, 6.0f, width);
            g.drawEllipse (14.0f, 16.0f, 6.0f, 6.0f, width);
        }
        // The hot spot is where the two blades cross: halfway along both lines, x is (5 + 17) / 2
        // = 11 and y is (3 + 17) / 2 = 10.
        return juce::MouseCursor (image, 11, 10);
    }();
    return cursor;
}

bool isListed (const std::vector<juce::String>& ids, const juce::String& id)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

juce::StringArray toArray (const std::vector<juce::String>& ids)
{
    // The result is a copy, so callers can add or remove ids without touching the project's own
    // selection.
    juce::StringArray a;
    for (const auto& id : ids)
        a.add (id);
    return a;
}

// Frames of source audio, at the project's rate, that lie before the clip's in-point and after it.
std::pair<int64_t, int64_t> sourceRoom (const Project& project, const Clip& clip)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    // Without its asset a clip has no known room, so trimStart cannot move its start any earlier.
    if (asset == nullptr)
        return { 0, 0 };
    // A reversed clip starts on the timeline with its source out-point, so the two sides change
    // places. With 1000 asset frames, in 200 and out 700 at equal rates, a forward clip gets 200
    // before and 800 after, a reversed one 300 and 700. The second number is counted from the
    // clip's own start, so it includes the part already heard.
    const bool reversed = isReversed (clip);
    const auto before = reversed ? asset->frames - clip.sourceOutFrame : clip.sourceInFrame;
    const auto available = reversed ? clip.sourceOutFrame : asset->frames - clip.sourceInFrame;
    return { convertFrames (before, asset->sampleRate, project.projectSampleRate),
             convertFrames (available, asset->sampleRate, project.projectSampleRate) };
}
} // namespace

LabTimeline::LabTimeline()
{
    setWantsKeyboardFocus (true);
    setTitle ("LAB timeline");
    setDescription ("Clips and tracks. Drag a clip to move it, its edges to trim, its top corners to fade.");
}

LabTimeline::~LabTimeline() = default;

std::optional<int64_t> LabTimeline::playhead() const
{
    // Without a getter the result is empty, and the snapping calls that take it then have no
    // playhead to work with.
    if (getPlayheadFrame)
        return getPlayheadFrame();
    return std::nullopt;
}

juce::Point<int> LabTimeline::screenPointOf (juce::Point<float> local) const
{
    const auto origin = getScreenPosition();
    return { origin.x + static_cast<int> (local.x), origin.y + static_cast<int> (local.y) };
}

void LabTimeline::resized()
{
    view.width = static_cast<float> (getWidth());
    view.height = static_cast<float> (getHeight());
    view.clampScroll();
}

void LabTimeline::refresh()
{
    // The size is stored before the scroll is clamped, so the clamp works from the current size.
    // Unlike resized, this also drops the cached clipImages, so call it when the clips themselves
    // may have changed.
    view.width = static_cast<float> (getWidth());
    view.height = static_cast<float> (getHeight());
    view.clampScroll();
    clipImages.clear();
    repaint();
}

void LabTimeline::zoomAround (double pixelsPerSecond, int64_t anchorFrame)
{
    view.zoomAround (pixelsPerSecond, anchorFrame);
    if (onViewChanged)
        onViewChanged();
    repaint();
}

void LabTimeline::zoomToFit()
{
    view.zoomToFit();
    if (onViewChanged)
        onViewChanged();
    repaint();
}

void LabTimeline::ensureTrackVisible (int trackIndex)
{
    view.ensureTrackVisible (trackIndex);
    repaint();
}

void LabTimeline::followPlayhead (int64_t frame)
{
    // Repaints only when the view answers true, so a caller can pass in each new playhead position
    // without forcing a redraw every time.
    if (view.followPlayhead (frame))
        repaint();
}

void LabTimeline::clampScroll()
{
    view.clampScroll();
}

bool LabTimeline::cancelGesture()
{
    // The result tells the caller whether there was a gesture to cancel. Once live is cleared,
    // further drag events return early and the release finds nothing to report. Seeks, gain
    // changes and selections already sent during the drag are not taken back here.
    if (live.kind == hitNothing)
        return false;
    live = {};
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
    return true;
}

void LabTimeline::seekAtX (float x)
{
    // An x over the track headers counts as the header's right edge, so dragging left past it
    // seeks to the first visible frame and not to one hidden behind the headers.
    if (onSeek)
        onSeek (std::max<int64_t> (0, view.xToFrame (std::max (x, view.headerWidth()))));
    repaint();
}

void LabTimeline::gainAtX (float x, bool commit, const juce::String& trackId)
{
    // During a drag the track comes from live. The release has to pass the id itself, because
    // mouseUp has already cleared live by then. The commit flag is false for each step of the drag
    // and true for the final value.
    const auto id = trackId.isNotEmpty() ? trackId : live.trackId;
    if (view.project == nullptr || ! onTrackGain || findTrack (*view.project, id) == nullptr)
        return;
    onTrackGain (id, view.trackGainFromX (x), commit);
    // The track is looked up again because the callback may have changed the project. The hint
    // thus shows the gain the track now holds, which need not be the one computed from x.
    if (const auto* track = view.project != nullptr ? findTrack (*view.project, id) : nullptr)
        live.hint = juce::String (track->gainDb, 1) + " dB";
    repaint();
}

void LabTimeline::hover (juce::Point<float> p, const juce::ModifierKeys& mods)
{
    // Remembered so that modifierKeysChanged can repeat the hit test at the same point: pressing
    // Alt over a clip shows the scissors without the mouse having to move.
    lastPointer = p;
    const auto hit = view.hitTest (p);
    auto cursor = juce::MouseCursor (juce::MouseCursor::NormalCursor);
    switch (hit.kind)
    {
        case hitStretch: cursor = juce::MouseCursor::BottomRightCornerResizeCursor; break;
        case hitCrossfade:
        case hitTrimStart:
        case hitTrimEnd: cursor = juce::MouseCursor::LeftRightResizeCursor; break;
        case hitLoopBar:
            cursor = hit.loopPart == loopInside ? juce::MouseCursor::DraggingHandCursor
                   : hit.loopPart == loopNewRange ? juce::MouseCursor::IBeamCursor
                                                  : juce::MouseCursor::LeftRightResizeCursor;
            break;
        case hitFadeIn:
        case hitFadeOut: cursor = juce::MouseCursor::CrosshairCursor; break;
        case hitClipBody: cursor = mods.isAltDown() ? scissorsCursor() : juce::MouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case hitTrackGain:
        case hitSoloMute: cursor = juce::MouseCursor::PointingHandCursor; break;
        default: break;
    }
    setMouseCursor (cursor);
}

void LabTimeline::mouseMove (const juce::MouseEvent& e)
{
    hover (e.position, e.mods);
}

void LabTimeline::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // With the pointer elsewhere, lastPointer is an old position and must not set the cursor.
    if (isMouseOver())
        hover (lastPointer, mods);
}

void LabTimeline::focusGained (FocusChangeType cause)
{
    // Tells focus reached with the Tab key from focus gained in other ways, such as the
    // grabKeyboardFocus call in mouseDown.
    focusedByTab = cause == focusChangedByTabKey;
    repaint();
}

void LabTimeline::focusLost (FocusChangeType)
{
    focusedByTab = false;
    repaint();
}

void LabTimeline::mouseDown (const juce::MouseEvent& e)
{
    if (isShowing())
        grabKeyboardFocus();
    if (view.project == nullptr)
        return;
    const auto& project = *view.project;
    // The hit result becomes the gesture. Cases that act at once copy what they need, clear live
    // and then call out; cases that can be dragged leave live filled for mouseDrag and mouseUp.
    live = view.hitTest (e.position);
    live.pressPoint = e.position;
    const Track* track = nullptr;
    const auto* clip = live.clipId.isNotEmpty() ? findClip (project, live.clipId, &track) : nullptr;
    const auto& selection = project.uiState.selectedClipIds;

    if (e.mods.isPopupMenu())
    {
        const auto screen = screenPointOf (e.position);
        // A press on a crossfade belongs to two clips, so it gets its own menu and leaves the
        // selection alone. As in the other immediate cases, the ids are copied out before live is
        // cleared.
        if (live.outgoingClipId.isNotEmpty() && onCrossfadeMenu)
        {
            const auto outgoing = live.outgoingClipId, incoming = live.incomingClipId;
            live = {};
            onCrossfadeMenu (outgoing, incoming, screen);
            return;
        }
        const auto id = clip != nullptr ? live.clipId : juce::String();
        live = {};
        // A clip outside the selection becomes the selection before its menu opens, while a clip
        // inside it keeps the whole group selected. With no clip under the pointer the menu
        // callback gets an empty id.
        if (id.isNotEmpty() && ! isListed (selection, id) && onSelectClips)
            onSelectClips ({ id });
        if (onClipMenu)
            onClipMenu (id, screen);
        return;
    }

    switch (live.kind)
    {
        case hitEmptyLane:
            if (live.rulerPress)
                seekAtX (e.position.x);
            else
            {
                // A press on an empty lane is treated as a rubber band from the start; if the
                // pointer hardly moves, releaseGesture handles it as a click.
                live.kind = hitRubberBand;
                if (e.mods.isShiftDown() || e.mods.isCommandDown())
                {
                    // With Shift or Command the band adds to what was selected at the press. The
                    // flag is needed besides the list, because an empty list alone would not tell
                    // releaseGesture that a modifier was held and that the selection must stay.
                    live.selectionBase = toArray (selection);
                    live.selectionBaseTaken = true;
                }
            }
            break;
        case hitTrackGain: gainAtX (e.position.x, false, {}); break;
        case hitSoloMute:
        {
            const auto id = live.trackId;
            const auto solo = live.flag;
            live = {};
            if (onToggleSoloMute)
                onToggleSoloMute (id, solo);
            break;
        }
        case hitTrackMenu:
        {
            const auto id = live.trackId;
            const auto local = live.trackMenuArea;
            live = {};
            if (onTrackMenu)
                onTrackMenu (id, local + getScreenPosition());
            break;
        }
        case hitLoopBar:
            // The second click ends the gesture here, so its release neither moves the loop nor
            // seeks.
            if (e.getNumberOfClicks() >= 2 && live.loopPart == loopInside)
            {
                live = {};
                if (onLoopDoubleClick)
                    onLoopDoubleClick();
                break;
            }
            // The anchor is the fixed end of a newly drawn range; the handles and the move work
            // from the two AtPress values instead.
            live.loopAnchor = view.xToFrameSnapped (e.position.x, e.mods.isShiftDown(), playhead());
            if (project.renderRange.has_value())
            {
                live.loopStartAtPress = project.renderRange->startFrame;
                live.loopEndAtPress = project.renderRange->endFrame;
            }
            live.loopStart = live.loopStartAtPress;
            live.loopEnd = live.loopEndAtPress;
            break;
        case hitRulerMode:
        {
            const auto bars = live.flag;
            live = {};
            if (onRulerMode)
                onRulerMode (bars);
            repaint();
            break;
        }
        // For a crossfade newEdge holds an offset in frames, not a timeline position, so zero
        // means unmoved.
        case hitCrossfade: live.newEdge = 0; break;
        case hitTrackHeader:
        {
            const auto id = live.trackId;
            const auto index = trackIndex (project, id);
            // A track can be dragged out only by its glyph, with 2 pixels of tolerance around it.
            // A press elsewhere on the header, or with no onTrackDragOut set, clears live, so it
            // just selects the track.
            const bool onGlyph = index >= 0 && view.glyphSquare (view.laneTop (index)).expanded (2.0f).contains (e.position);
            if (! onTrackDragOut || ! onGlyph)
                live = {};
            if (onSelectTrack)
                onSelectTrack (id);
            repaint();
            break;
        }
        case hitEffectsBadge:
        {
            const auto id = live.trackId;
            live = {};
            if (onSelectTrack)
                onSelectTrack (id);
            if (onTrackEffects)
                onTrackEffects (id);
            repaint();
            break;
        }
        case hitClipBody:
        case hitTrimStart:
        case hitTrimEnd:
        case hitFadeIn:
        case hitFadeOut:
        case hitStretch:
        {
            // The hit can name a clip that the project does not hold; there is nothing to drag
            // then.
            if (clip == nullptr)
            {
                live = {};
                break;
            }
            const auto id = live.clipId;
            // A Command press toggles the clip and ends the gesture, so it cannot turn into a
            // drag.
            if (e.mods.isCommandDown())
            {
                auto toggled = toArray (selection);
                if (toggled.contains (id))
                    toggled.removeString (id);
                else
                    toggled.add (id);
                live = {};
                if (onSelectClips)
                    onSelectClips (toggled);
                break;
            }
            if (e.mods.isShiftDown())
            {
                // Shift adds the clip but does not remove one already selected, and the gesture
                // goes on, so a Shift press can still lead into a drag, where Shift turns snapping
                // off.
                if (! isListed (selection, id) && onSelectClips)
                {
                    auto added = toArray (selection);
                    added.add (id);
                    onSelectClips (added);
                }
            }
            else if (! isListed (selection, id) && onSelectClips)
                onSelectClips ({ id });
            // The selection callback may have changed the project; look the clip up again.
            clip = findClip (project, id, &track);
            if (clip == nullptr || track == nullptr)
            {
                live = {};
                break;
            }
            if (live.kind == hitClipBody)
            {
                // Taken after the selection callback, so it holds the new selection. The pressed
                // clip is added in case the callback did not select it, otherwise the drag would
                // leave it behind.
                live.movingClips = toArray (project.uiState.selectedClipIds);
                live.movingClips.addIfNotAlreadyThere (id);
            }
            // The edge that the gesture moves: the clip's end for an end trim or a stretch, its
            // start for everything else. Later steps measure from this value, and a release with
            // newEdge still equal to it reports no trim or stretch.
            live.edgeAtPress = live.kind == hitTrimEnd || live.kind == hitStretch ? clipEndFrame (*clip) : clip->timelineStartFrame;
            live.newEdge = live.edgeAtPress;
            // Both fades are stored although a drag changes one of them, because onSetFades sends
            // the pair and the other must go back unchanged.
            live.fadeIn = clip->fadeInFrames;
            live.fadeOut = clip->fadeOutFrames;
            live.targetTrackId = live.trackId;
            live.trackIndexAtPress = trackIndex (project, live.trackId);
            break;
        }
        default: break;
    }
    repaint();
}

void LabTimeline::mouseDrag (const juce::MouseEvent& e)
{
    lastPointer = e.position;
    if (view.project == nullptr || live.kind == hitNothing)
        return;
    const auto distance = e.getDistanceFromDragStart();
    switch (live.kind)
    {
        case hitTrackHeader:
        {
            const auto index = trackIndex (*view.project, live.trackId);
            // The track leaves after 8 pixels, provided the press itself was on the glyph.
            // Clearing live before the callback makes it fire once per press.
            if (distance >= 8 && onTrackDragOut && index >= 0
                && view.glyphSquare (view.laneTop (index)).expanded (2.0f).contains (live.pressPoint))
            {
                const auto id = live.trackId;
                live = {};
                onTrackDragOut (id);
            }
            break;
        }
        case hitEmptyLane:
            if (live.rulerPress)
                seekAtX (e.position.x);
            break;
        case hitTrackGain: gainAtX (e.position.x, false, {}); break;
        case hitScrollBar:
        {
            const auto visible = view.visibleLaneHeight();
            // Centres the visible part on the pointer. With 1000 pixels of content, 200 visible
            // and the pointer 50 below the top of the lanes, scrollY becomes 1000 * 50 / 200 - 100
            // = 150. The clamp then corrects values past either end.
            view.scrollY = view.contentHeight() * ((e.position.y - view.lanesTop()) / visible) - visible / 2.0f;
            view.clampScroll();
            repaint();
            break;
        }
        case hitRubberBand: dragRubberBand (e); break;
        case hitLoopBar: dragLoop (e); break;
        case hitCrossfade:
            // Movements under 3 pixels count as a click. Once dragging is set it stays set, so the
            // pointer can come back to the press point and the offset to zero.
            if (! live.dragging && distance < 3)
                break;
            live.dragging = true;
            // Measured from the press point each time, so rounding does not build up. At 100
            // pixels per second and 48000 Hz, 50 pixels give 24000 frames.
            live.newEdge = roundToFrames ((e.position.x - live.pressPoint.x) / view.pixelsPerSecond * view.rate());
            live.hint = "MOVE CROSSFADE " + timeline::signedSecondsText (live.newEdge, view.rate()) + "  (LENGTH KEPT)";
            repaint();
            break;
        default:
            if (isClipHit (live.kind))
                dragClip (e);
            break;
    }
}

void LabTimeline::dragRubberBand (const juce::MouseEvent& e)
{
    if (! live.dragging && e.getDistanceFromDragStart() < 3)
        return;
    live.dragging = true;
    live.rubberBand = juce::Rectangle<float> (live.pressPoint, e.position);
    // Each step starts again from the selection taken at the press, not from the current one, so
    // clips the band no longer touches drop out again.
    auto selection = live.selectionBase;
    const auto& project = *view.project;
    for (size_t t = 0; t < project.tracks.size(); ++t)
        for (const auto& clip : project.tracks[t].clips)
        {
            const auto overlap = view.clipRect (static_cast<int> (t), clip.timelineStartFrame, clip.timelineDurationFrames)
                                     .getIntersection (live.rubberBand);
            // The band must cover some area of the clip; touching its edge, or a band without
            // height, selects nothing.
            if (overlap.getWidth() > 0.0f && overlap.getHeight() > 0.0f)
                selection.addIfNotAlreadyThere (clip.clipId);
        }
    if (onSelectClips)
        onSelectClips (selection);
    repaint();
}

void LabTimeline::dragLoop (const juce::MouseEvent& e)
{
    if (! live.dragging && e.getDistanceFromDragStart() < 3)
        return;
    live.dragging = true;
    const bool bypass = e.mods.isShiftDown();
    const auto J = view.xToFrameSnapped (e.position.x, bypass, playhead());
    switch (live.loopPart)
    {
        case loopStartHandle:
            // The dragged handle stops 16 frames short of the other, so the loop cannot collapse
            // or turn over: with the end at 48000 the start goes no further than 47984.
            live.loopStart = std::min (live.loopEndAtPress - 16, J);
            live.loopEnd = live.loopEndAtPress;
            break;
        case loopEndHandle:
            live.loopStart = live.loopStartAtPress;
            live.loopEnd = std::max (live.loopStartAtPress + 16, J);
            break;
        case loopInside:
        {
            // Moves the loop by the distance between press and pointer. Just the start is snapped
            // and held at zero or later; the end follows at the old length, so a loop of 1000 to
            // 5000 pushed far left becomes 0 to 4000.
            auto S = std::max<int64_t> (0, view.xToFrame (e.position.x) - view.xToFrame (live.pressPoint.x) + live.loopStartAtPress);
            if (view.snapOn && ! bypass)
                S = std::max<int64_t> (0, view.snap (S, {}, true, playhead()).frame);
            live.loopStart = S;
            live.loopEnd = live.loopEndAtPress + S - live.loopStartAtPress;
            break;
        }
        default:
            // The pointer may go to either side of the anchor; min and max keep the start before
            // the end.
            live.loopStart = std::min (J, live.loopAnchor);
            live.loopEnd = std::max (J, live.loopAnchor);
            break;
    }
    const auto* project = view.project;
    live.hint = "LOOP " + timeline::positionText (project, view.barsRuler, live.loopStart)
              + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x93 ")) + timeline::positionText (project, view.barsRuler, live.loopEnd)
              + "  (" + juce::String (static_cast<double> (live.loopEnd - live.loopStart) / view.rate(), 3) + " s)";
    repaint();
}

void LabTimeline::dragClip (const juce::MouseEvent& e)
{
    const auto& project = *view.project;
    const Track* track = nullptr;
    const auto* clip = findClip (project, live.clipId, &track);
    if (clip == nullptr || track == nullptr)
        return;
    if (! live.dragging && e.getDistanceFromDragStart() < 3)
        return;
    live.dragging = true;
    const auto rate = view.rate();
    const auto delta = roundToFrames ((e.position.x - live.pressPoint.x) / view.pixelsPerSecond * rate);
    const bool snapping = view.snapOn && ! e.mods.isShiftDown();
    const auto ph = playhead();
    const auto start = clip->timelineStartFrame;
    const auto length = clip->timelineDurationFrames;
    const auto end = clipEndFrame (*clip);
    juce::String label;
    // Snaps a single edge and records the label of what it met for snapText. With snapping off the
    // frame passes through and the label stays empty.
    auto snapped = [&] (int64_t frame) {
        if (! snapping)
            return frame;
        const auto s = view.snap (frame, live.clipId, true, ph);
        label = s.label;
        return s.frame;
    };
    auto snapText = [&] { return label.isNotEmpty() ? "  SNAP " + label : juce::String(); };

    switch (live.kind)
    {
        case hitClipBody:
        {
            auto S = std::max<int64_t> (0, live.edgeAtPress + delta);
            if (snapping)
            {
                // Both ends of the clip look for a snap point and the nearer one wins, with a tie
                // going to the start. Take a clip 1000 long at 4900: if its start is 100 away from
                // 5000 and its end at 5900 is 50 away from 5950, the end wins and the clip starts
                // at 4950.
                const auto s1 = view.snap (S, live.clipId, true, ph);
                const auto s2 = view.snap (S + length, live.clipId, false, ph);
                if (s2.label.isNotEmpty() && s2.distance < s1.distance)
                {
                    S = s2.frame - length;
                    label = s2.label;
                }
                else
                {
                    S = s1.frame;
                    label = s1.label;
                }
                // Snapping the end can push the start below zero: an end snapped to 300 with a
                // length of 1000 would give -700.
                S = std::max<int64_t> (0, S);
            }
            // A pointer above or below the lanes stays on the first or last track. The range is
            // valid because the clip was found, so there is at least one track.
            const auto lane = std::clamp (view.laneAt (e.position.y), 0, static_cast<int> (project.tracks.size()) - 1);
            live.targetTrackId = project.tracks[static_cast<size_t> (lane)].trackId;
            live.trackDelta = lane - live.trackIndexAtPress;
            live.duplicate = e.mods.isAltDown();
            // No clip of the group may start before zero. With the pressed clip at 5000 and
            // another at 2000, S cannot go below 3000. This comes after snapping and overrides it.
            for (const auto& id : live.movingClips)
                if (const auto* m = findClip (project, id))
                    S = std::max (S, live.edgeAtPress - m->timelineStartFrame);
            live.newEdge = S;
            live.overlap = false;
            live.crossfadeMove = false;
            if (live.movingClips.size() <= 1 && ! live.duplicate)
            {
                // A lone clip that is moved, not copied, gets the full placement check, which also
                // recognises a crossfade. Groups and copies get the plain overlap test below.
                const auto check = checkPlacement (project.tracks[static_cast<size_t> (lane)], live.clipId, S, S + length);
                live.overlap = check.outcome == placementRefused;
                live.crossfadeMove = check.outcome == placementCrossfade;
            }
            else
                for (const auto& id : live.movingClips)
                {
                    const Track* from = nullptr;
                    const auto* m = findClip (project, id, &from);
                    if (m == nullptr)
                        continue;
                    // Each clip keeps its lane distance to the others, so all shift by the same
                    // trackDelta; one that would leave the track list marks the whole move.
                    const auto target = trackIndex (project, from->trackId) + live.trackDelta;
                    if (target < 0 || target >= static_cast<int> (project.tracks.size()))
                    {
                        live.overlap = true;
                        break;
                    }
                    const auto mStart = m->timelineStartFrame + S - live.edgeAtPress;
                    const auto mEnd = mStart + m->timelineDurationFrames;
                    // When moving, clips of the group are no obstacle to each other, since they
                    // leave their places. When duplicating, the originals stay and do count. Clips
                    // that merely touch, one ending where the next starts, do not overlap.
                    for (const auto& other : project.tracks[static_cast<size_t> (target)].clips)
                        if ((live.duplicate || ! live.movingClips.contains (other.clipId))
                            && other.timelineStartFrame < mEnd && mStart < clipEndFrame (other))
                            live.overlap = true;
                }
            auto hint = juce::String (live.duplicate ? "DUPLICATE  " : "") + (live.crossfadeMove ? "CROSSFADE  " : "");
            hint << timeline::positionText (&project, view.barsRuler, S) << "  (" << timeline::signedSecondsText (S - start, rate) << ")"
                 << snapText();
            if (live.movingClips.size() >= 2)
                hint << "  " << live.movingClips.size() << " CLIPS";
            // The flag does not stop the move: releaseGesture reports it all the same, and the
            // hint announces what follows.
            if (live.overlap)
                hint << (live.duplicate ? "  OVERLAPS: NEW TRACKS WHERE TAKEN"
                         : live.movingClips.size() >= 2 ? "  OVERLAPS: PARTIAL ONES CROSSFADE"
                                                        : "  OVERLAPS: RELEASE TO CHOOSE");
            live.hint = hint;
            break;
        }
        case hitTrimStart:
        {
            const auto E = snapped (live.edgeAtPress + delta);
            // The start can go back as far as the source has audio, but must stay a frame after
            // the start of an earlier clip, so it may overlap that clip without covering it. From
            // 10000 with 3000 frames of room the limit is 7000; an earlier clip starting at 8000
            // raises it to 8001.
            auto lower = std::max<int64_t> (0, start - sourceRoom (project, *clip).first);
            for (const auto& other : track->clips)
                if (other.clipId != clip->clipId && other.timelineStartFrame < start)
                    lower = std::max (lower, other.timelineStartFrame + 1);
            // The other limit leaves the clip at least 16 frames long.
            live.newEdge = E >= lower ? std::min (E, end - 16) : lower;
            live.hint = "START " + timeline::positionText (&project, view.barsRuler, live.newEdge) + "  ("
                      + timeline::signedSecondsText (live.newEdge - live.edgeAtPress, rate) + ")" + snapText();
            break;
        }
        case hitTrimEnd:
        {
            const auto E = snapped (live.edgeAtPress + delta);
            // The mirror of the start trim: a start at 10000 with 30000 frames available allows an
            // end at 40000, and a later clip ending at 35000 lowers that to 34999.
            auto upper = start + sourceRoom (project, *clip).second;
            for (const auto& other : track->clips)
                if (other.clipId != clip->clipId && other.timelineStartFrame > start)
                    upper = std::min (upper, clipEndFrame (other) - 1);
            const auto lower = start + 16;
            // The inner max covers an upper limit that falls below the 16-frame minimum; the
            // minimum wins then.
            live.newEdge = E >= lower ? std::min (std::max (lower, upper), E) : lower;
            live.hint = "END " + timeline::positionText (&project, view.barsRuler, live.newEdge) + "  ("
                      + timeline::signedSecondsText (live.newEdge - live.edgeAtPress, rate) + ")" + snapText();
            break;
        }
        case hitFadeIn:
        case hitFadeOut:
        {
            const auto M = view.xToFrame (e.position.x);
            const bool in = live.kind == hitFadeIn;
            // Each fade may use what the other leaves: in a clip of 48000 frames with a fade out
            // of 8000, the fade in stops at 40000. The inner max keeps the upper bound from going
            // below zero, which std::clamp does not allow.
            if (in)
                live.fadeIn = std::clamp<int64_t> (M - start, 0, std::max<int64_t> (0, length - clip->fadeOutFrames));
            else
                live.fadeOut = std::clamp<int64_t> (start + length - M, 0, std::max<int64_t> (0, length - clip->fadeInFrames));
            live.hint = juce::String (in ? "FADE IN " : "FADE OUT ")
                      + juce::String (static_cast<double> (in ? live.fadeIn : live.fadeOut) * 1000.0 / rate, 1) + " ms";
            break;
        }
        case hitStretch:
        {
            const auto T = snapped (live.edgeAtPress + delta);
            const auto N = clipSourceLengthInProjectFrames (project, *clip);
            // A stretch runs from half to twice the unstretched length N, with the half rounded
            // up: N = 1001 allows 501 to 2002 frames. A later clip can lower the upper limit, as
            // in an end trim.
            const auto lower = start + (N + 1) / 2;
            auto upper = start + 2 * N;
            for (const auto& other : track->clips)
                if (other.clipId != clip->clipId && other.timelineStartFrame > start)
                    upper = std::min (upper, clipEndFrame (other) - 1);
            // If a later clip leaves less than half of N, no length is allowed and the end stays
            // where it is, so the release reports nothing.
            live.newEdge = upper < lower ? end : (T >= lower ? std::min (upper, T) : lower);
            const auto newLength = live.newEdge - start;
            // The percentage refers to N, not to the length before the drag, so a clip stretched
            // earlier shows its total stretch.
            auto hint = "STRETCH " + juce::String (static_cast<double> (newLength) * 100.0 / static_cast<double> (std::max<int64_t> (N, 1)), 1)
                      + "%  " + timeline::timeText (&project, newLength);
            if (const auto grid = tempoGrid (project))
            {
                // The time signature gives whole notes per bar, and 240 / bpm is the length of a
                // whole note in seconds. 4/4 at 120 bpm is 2 seconds, or 96000 frames at 48000 Hz.
                const auto barFrames = static_cast<double> (grid->numerator) / grid->denominator * 240.0 / grid->bpm * rate;
                hint << "  " << juce::String (static_cast<double> (newLength) / barFrames, 2) << " BARS";
            }
            live.hint = hint + snapText() + "  PITCH KEPT";
            break;
        }
        default: break;
    }
    repaint();
}

void LabTimeline::mouseUp (const juce::MouseEvent& e)
{
    // live is copied and cleared before anything is reported, so a callback that repaints or
    // changes the project no longer finds a gesture in progress.
    const auto done = live;
    live = {};
    repaint();
    if (view.project != nullptr && ! e.mods.isPopupMenu())
        releaseGesture (done, e);
}

void LabTimeline::releaseGesture (const TimelineGesture& done, const juce::MouseEvent& e)
{
    const auto* project = view.project;
    // The clip may have gone since the press. The pointer is then null, and moves, trims,
    // stretches and fades are dropped.
    const auto* clip = done.clipId.isNotEmpty() ? findClip (*project, done.clipId) : nullptr;
    switch (done.kind)
    {
        case hitClipBody:
            if (clip == nullptr)
                break;
            if (done.dragging)
            {
                // Groups and copies are reported as a distance in frames and lanes, a single clip
                // as its new track and absolute start.
                if ((done.movingClips.size() >= 2 || done.duplicate) && onMoveClips)
                    onMoveClips (done.movingClips, done.newEdge - done.edgeAtPress, done.trackDelta, done.duplicate);
                else if (onMoveClip)
                    onMoveClip (done.clipId, done.targetTrackId, done.newEdge);
            }
            else if (e.mods.isAltDown() && onSplitClip)
            {
                // Alt splits on a click without a drag; with a drag it duplicates. The cut snaps
                // like an edge unless Shift is held.
                auto F = view.xToFrame (e.position.x);
                if (view.snapOn && ! e.mods.isShiftDown())
                    F = view.snap (F, {}, true, playhead()).frame;
                onSplitClip (done.clipId, F);
            }
            break;
        case hitTrimStart:
        case hitTrimEnd:
            if (clip != nullptr && done.dragging && done.newEdge != done.edgeAtPress && onTrimClip)
                onTrimClip (done.clipId, done.kind == hitTrimStart, done.newEdge);
            break;
        case hitStretch:
            // A stretch is reported as the new length, while a trim is reported as the position of
            // its edge.
            if (clip != nullptr && done.dragging && done.newEdge != done.edgeAtPress && onStretchClip)
                onStretchClip (done.clipId, done.newEdge - clip->timelineStartFrame);
            break;
        case hitFadeIn:
        case hitFadeOut:
            if (clip != nullptr && done.dragging && onSetFades)
                onSetFades (done.clipId, done.fadeIn, done.fadeOut);
            break;
        case hitTrackGain:
        {
            // Sends the final value with commit set. gainAtX writes its hint into live, which
            // therefore has to be cleared once more.
            gainAtX (e.position.x, true, done.trackId);
            live = {};
            break;
        }
        case hitRubberBand:
            // A press without a drag is a click: it empties the selection unless Shift or Command
            // was held, and seeks in either case.
            if (! done.dragging)
            {
                if (! done.selectionBaseTaken && onSelectClips)
                    onSelectClips ({});
                seekAtX (e.position.x);
            }
            break;
        case hitLoopBar:
            if (done.dragging)
            {
                // A new range shorter than 16 frames is dropped and the loop stays as it was.
                if (done.loopEnd - done.loopStart >= 16 && onLoopRange)
                    onLoopRange ({ done.loopStart, done.loopEnd });
            }
            else
                seekAtX (e.position.x);
            break;
        case hitCrossfade:
            if (done.dragging && done.newEdge != 0 && onMoveCrossfade)
                onMoveCrossfade (done.outgoingClipId, done.incomingClipId, done.newEdge);
            break;
        default: break;
    }
}

void LabTimeline::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (view.project == nullptr)
        return;
    auto scrollBy = [this] (float d) {
        // A wheel step of 1 is worth 400 pixels at any zoom, turned into frames: 0.5 at 100 pixels
        // per second and 48000 Hz is 2 seconds, or 96000 frames. A positive step moves towards the
        // start and stops at zero.
        view.viewStart = std::max<int64_t> (0, view.viewStart - static_cast<int64_t> (d * 400.0 / view.pixelsPerSecond * view.rate()));
        if (onViewChanged)
            onViewChanged();
        repaint();
    };
    // One step in and one step out cancel, since the factors are 1.18 and its inverse. The zoom is
    // anchored at the frame under the pointer, or at the header's edge if the pointer is left of
    // it.
    if (e.mods.isCommandDown())
        zoomAround (view.pixelsPerSecond * (wheel.deltaY > 0.0f ? 1.18 : 1.0 / 1.18),
                    view.xToFrame (std::max (e.position.x, view.headerWidth())));
    else if (e.mods.isShiftDown())
        scrollBy (wheel.deltaY);
    else if (std::abs (wheel.deltaX) > std::abs (wheel.deltaY))
        scrollBy (wheel.deltaX);
    else
    {
        view.scrollY -= wheel.deltaY * 220.0f;
        view.clampScroll();
        repaint();
    }
}

// Drops ---------------------------------------------------------------------------------------

void LabTimeline::setDragHover (const juce::String& item, juce::Point<float> pointer)
{
    // Hover events come with each pointer move, so the length is asked for only when the dragged
    // item changes.
    if (item != drop.item)
    {
        drop.item = item;
        drop.length = getDragLength ? getDragLength (item) : 0;
    }
    drop.visible = true;
    const auto target = view.dropTarget (pointer, drop.length, playhead());
    drop.lane = target.lane;
    drop.frame = target.frame;
    drop.label = target.label;
    drop.pointer = pointer;
    drop.hint = timeline::positionText (view.project, view.barsRuler, drop.frame) + (drop.lane < 0 ? "  NEW TRACK" : "")
              + (drop.label.isNotEmpty() ? "  SNAP " + drop.label : juce::String());
    repaint();
}

void LabTimeline::clearDragHover()
{
    drop = {};
    repaint();
}

void LabTimeline::dropItems (const juce::StringArray& items, juce::Point<float> pointer)
{
    if (items.isEmpty())
        return;
    // Must come before clearDragHover, which wipes the length kept from the hover. The first item
    // alone decides the length used for placing; the rest just travel along in the list.
    const auto length = items[0] == drop.item ? drop.length : (getDragLength ? getDragLength (items[0]) : 0);
    // Worked out from the drop point itself, not taken from the last hover. A negative lane means
    // a new track and reaches the callback as an empty track id.
    const auto target = view.dropTarget (pointer, length, playhead());
    clearDragHover();
    if (onDropSources && view.project != nullptr)
        onDropSources (items, target.lane >= 0 ? view.project->tracks[static_cast<size_t> (target.lane)].trackId : juce::String(),
                       target.frame);
}

bool LabTimeline::isInterestedInFileDrag (const juce::StringArray& files)
{
    return timeline::isWavFileList (files);
}

void LabTimeline::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    // The preview follows the first file, the same one dropItems measures.
    setDragHover (files[0], { static_cast<float> (x), static_cast<float> (y) });
}

void LabTimeline::fileDragMove (const juce::StringArray& files, int x, int y)
{
    setDragHover (files[0], { static_cast<float> (x), static_cast<float> (y) });
}

void LabTimeline::fileDragExit (const juce::StringArray&)
{
    clearDragHover();
}

void LabTimeline::filesDropped (const juce::StringArray& files, int x, int y)
{
    dropItems (files, { static_cast<float> (x), static_cast<float> (y) });
}

bool LabTimeline::isInterestedInDragSource (const SourceDetails& details)
{
    // Drags from inside the program carry their item as text in the description; one that yields
    // no reference is ignored.
    return timeline::itemReference (details.description.toString()).isNotEmpty();
}

void LabTimeline::itemDragEnter (const SourceDetails& details)
{
    setDragHover (timeline::itemReference (details.description.toString()), details.localPosition.toFloat());
}

void LabTimeline::itemDragMove (const SourceDetails& details)
{
    setDragHover (timeline::itemReference (details.description.toString()), details.localPosition.toFloat());
}

void LabTimeline::itemDragExit (const SourceDetails&)
{
    clearDragHover();
}

void LabTimeline::itemDropped (const SourceDetails& details)
{
    dropItems ({ timeline::itemReference (details.description.toString()) }, details.localPosition.toFloat());
}
} // namespace marrowick::lab
