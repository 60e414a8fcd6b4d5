/*
 * Maps frames to x and lanes to y, and builds hit testing, snapping, zooming and drop placement on
 * that one mapping. x follows from viewStart, pixelsPerSecond and the sample rate, y from scrollY
 * and the lane height, so a change to this state moves painting and hit areas together. dropTarget
 * and xToFrameSnapped go through snap, and hitTest walks a track's clips in the order clipsByStart
 * gives. That order lives in one mutable buffer, so even the const hitTest must not run on two
 * threads at once.
 */
#include "lab/TimelineGeometry.h"

#include "model/ClipPlacement.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
// Built once: copying a juce::String shares its text, so snap can hand out labels without
// allocating.
const juce::String zeroLabel { "ZERO" };
const juce::String clipEdgeLabel { "CLIP EDGE" };
const juce::String playheadLabel { "PLAYHEAD" };

bool within (juce::Rectangle<float> r, juce::Point<float> p)
{
    // Left and top edges count as inside, right and bottom don't, so a point where two rectangles
    // touch belongs to one of them.
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}
} // namespace

double TimelineGeometry::rate() const
{
    // Stays above 0 even without a project, as the conversions divide by it.
    return project != nullptr && project->projectSampleRate > 0 ? static_cast<double> (project->projectSampleRate) : 44100.0;
}

int TimelineGeometry::trackCount() const
{
    return project != nullptr ? static_cast<int> (project->tracks.size()) : 0;
}

int TimelineGeometry::laneAt (float y) const
{
    // floor, not a plain cast, so that a y just above the first lane gives -1 instead of 0. The
    // result can also lie past the last track, so callers check both ends.
    return static_cast<int> (std::floor ((y - lanesTop() + scrollY) / laneHeight()));
}

float TimelineGeometry::frameToX (int64_t frame) const
{
    // With sx 1, 100 px/s, 44100 Hz and viewStart 0, frame 22050 is half a second in and lands at
    // 370 + 50 = 420.
    return static_cast<float> (static_cast<double> (frame - viewStart) / rate() * pixelsPerSecond + headerWidth());
}

int64_t TimelineGeometry::xToFrame (float x) const
{
    // One pixel can span many frames, 441 at 100 px/s and 44100 Hz, so going to x and back needn't
    // return the same frame.
    return viewStart + roundToFrames ((static_cast<double> (x) - headerWidth()) / pixelsPerSecond * rate());
}

int64_t TimelineGeometry::xToFrameSnapped (float x, bool bypassSnap, std::optional<int64_t> playhead) const
{
    auto frame = std::max<int64_t> (0, xToFrame (std::max (x, headerWidth())));
    if (snapOn && ! bypassSnap)
        frame = std::max<int64_t> (0, snap (frame, {}, true, playhead).frame);
    return frame;
}

juce::Rectangle<float> TimelineGeometry::clipRect (int lane, int64_t start, int64_t length) const
{
    const auto x = frameToX (start);
    // At least 2 px wide, so a very short clip can still be seen and hit; its rectangle then ends
    // later than its last frame.
    const auto w = std::max (2.0f, frameToX (start + length) - x);
    return { x, laneTop (lane) + 3.0f * sy, w, laneHeight() - 12.0f * sy };
}

juce::Rectangle<float> TimelineGeometry::glyphSquare (float laneTopY) const
{
    const auto side = std::min (laneHeight() - 14.0f, std::min (sx, sy) * 48.0f + 4.0f);
    return { 2.0f, laneTopY + 0.45f * laneHeight() - side / 2.0f, side, side };
}

juce::Rectangle<float> TimelineGeometry::soloButton (float laneTopY) const
{
    // hitTest doesn't call this but repeats the numbers of the solo, mute and badge rectangles
    // with a margin, so a change here has to be made there too.
    return { trackNameLeft(), laneTopY + 0.58f * laneHeight(), 20.0f, 20.0f };
}

juce::Rectangle<float> TimelineGeometry::muteButton (float laneTopY) const
{
    return { trackNameLeft() + 28.0f, laneTopY + 0.58f * laneHeight(), 20.0f, 20.0f };
}

juce::Rectangle<float> TimelineGeometry::effectsBadge (float laneTopY) const
{
    return { badgeRight() - badgeWidth(), laneTopY + 6.0f, badgeWidth(), 18.0f };
}

void TimelineGeometry::clampScroll()
{
    scrollY = scrollY < 0.0f ? 0.0f : std::min (scrollY, scrollLimit());
}

void TimelineGeometry::ensureTrackVisible (int trackIndex)
{
    // Scrolls only as far as needed. With lanes of 66 px, 200 px visible and scrollY 0, track 4
    // spans 264 to 330, so scrollY becomes 130.
    const auto top = static_cast<float> (trackIndex) * laneHeight();
    if (scrollY > top)
        scrollY = top;
    else if (top + laneHeight() > visibleLaneHeight() + scrollY)
        scrollY = top + laneHeight() - visibleLaneHeight();
    clampScroll();
}

void TimelineGeometry::zoomAround (double z, int64_t anchorFrame)
{
    // Taken before the zoom changes, as it is the anchor's distance in pixels under the old zoom.
    // At 100 px/s and 44100 Hz, frame 88200 is 200 px in; at 200 px/s that is one second, so
    // viewStart becomes 44100. Where viewStart would go below 0 it stops there and the anchor
    // moves.
    const auto offset = static_cast<float> (static_cast<double> (anchorFrame - viewStart) / rate() * pixelsPerSecond);
    pixelsPerSecond = std::clamp (z, minPixelsPerSecond, maxPixelsPerSecond);
    viewStart = std::max<int64_t> (0, anchorFrame - static_cast<int64_t> (offset / pixelsPerSecond * rate()));
}

void TimelineGeometry::zoomToFit()
{
    const auto length = project != nullptr ? projectEndFrame (*project) : 0;
    const auto visibleWidth = static_cast<double> (width - rightMargin() - headerWidth());
    // Leaves 8% free after the end and shows at least 4 seconds, which also keeps the divisor
    // above 0 for a length of 0.
    pixelsPerSecond = std::clamp (visibleWidth / std::max (4.0, static_cast<double> (length) / rate() * 1.08),
                                  minPixelsPerSecond, maxPixelsPerSecond);
    viewStart = 0;
}

bool TimelineGeometry::followPlayhead (int64_t frame)
{
    const auto x = frameToX (frame);
    if (x <= laneAreaRight() - 8.0f && x >= headerWidth())
        return false;
    const auto lead = static_cast<int64_t> (static_cast<double> (laneAreaRight() - headerWidth()) * 0.1 / pixelsPerSecond * rate());
    // Within the first tenth the view stops at frame 0 and the playhead sits further left.
    viewStart = std::max<int64_t> (0, frame - lead);
    return true;
}

double TimelineGeometry::trackGainFromX (float x) const
{
    const auto p = (static_cast<double> (x) - gainSliderCanvasLeft * sx) / (gainSliderCanvasWidth * sx);
    // At p 0.0005 the formula below would give -60 dB, so the slider jumps from there to -120, and
    // log10 never sees 0. The right end, 6.02 dB, is cut to 6.
    if (p < 0.0 || p <= 0.0005)
        return -120.0;
    return std::clamp (20.0 * std::log10 (2.0 * std::min (p, 1.0)), -120.0, 6.0);
}

juce::Rectangle<float> TimelineGeometry::hintBubble (float textWidth, juce::Point<float> pointer, float componentWidth)
{
    const auto width = textWidth + 20.0f;
    auto left = pointer.x + 14.0f;
    if (left + width > componentWidth - 4.0f)
        left = pointer.x - width - 14.0f;
    auto top = pointer.y - 34.0f;
    // A pointer at y 30 would put the top at -4, so the bubble goes to 46 instead.
    if (top < 2.0f)
        top = pointer.y + 16.0f;
    return { left, top, width, 24.0f };
}

const std::vector<int>& TimelineGeometry::clipsByStart (const Track& track) const
{
    // clear() keeps the capacity, so the buffer allocates only when a track has more clips than
    // any before. The returned reference shows the new order after the next call.
    order.clear();
    for (int i = 0; i < static_cast<int> (track.clips.size()); ++i)
        order.push_back (i);
    // Index as the tie-break keeps equal starts in list order without a stable sort's buffer.
    std::sort (order.begin(), order.end(), [&track] (int a, int b) {
        const auto sa = track.clips[static_cast<size_t> (a)].timelineStartFrame;
        const auto sb = track.clips[static_cast<size_t> (b)].timelineStartFrame;
        return sa != sb ? sa < sb : a < b;
    });
    return order;
}

// The first match returns, so the order of the tests decides who wins where areas overlap: scroll
// bar, ruler, track header, crossfade grips, clip handles, clip bodies, empty lane.
TimelineGesture TimelineGeometry::hitTest (juce::Point<float> p) const
{
    TimelineGesture hit;
    if (project == nullptr)
        return hit;
    const auto x = p.x, y = p.y;
    const auto H = headerWidth();

    // Present only when the lanes overflow the view; it then takes presses even from clips lying
    // under it.
    if (x >= scrollBarGrabLeft() && y >= lanesTop() && contentHeight() > visibleLaneHeight())
    {
        hit.kind = hitScrollBar;
        return hit;
    }

    if (y < lanesTop() - 2.0f)
    {
        if (y < rulerTop())
            return hit;
        if (x < H - 10.0f)
        {
            // The later button wins where both would contain the point.
            const auto w = std::max (0.0f, rulerButtonWidth() + 4.0f);
            const auto h = std::max (0.0f, rulerButtonHeight() + 4.0f);
            const juce::Rectangle<float> timeButton { timeButtonLeft() - 2.0f, rulerButtonTop() - 2.0f, w, h };
            const juce::Rectangle<float> barsButton { barsButtonLeft() - 2.0f, rulerButtonTop() - 2.0f, w, h };
            if (within (barsButton, p) || within (timeButton, p))
            {
                hit.kind = hitRulerMode;
                // True for BARS, false for TIME. At sx 0.5 TIME reaches from 5 to 38 and BARS from
                // 36 to 69, so x 37 selects BARS.
                hit.flag = within (barsButton, p);
            }
            return hit;
        }
        // The 6 px before this edge do nothing. The ruler then begins 4 px left of the lanes,
        // which leaves room to grab a loop handle sitting at the view's start.
        if (x < H - 4.0f)
            return hit;
        if (y < loopBarTop() + loopBarHeight() + 2.0f)
        {
            hit.kind = hitLoopBar;
            hit.loopPart = loopNewRange;
            if (project->renderRange.has_value())
            {
                const auto xs = frameToX (project->renderRange->startFrame);
                const auto xe = frameToX (project->renderRange->endFrame);
                // The start handle is tested first, so on a range only 8 px wide its middle moves
                // the start.
                if (std::abs (x - xs) <= 6.0f)
                    hit.loopPart = loopStartHandle;
                else if (std::abs (x - xe) <= 6.0f)
                    hit.loopPart = loopEndHandle;
                else if (x > xs && x < xe)
                    hit.loopPart = loopInside;
            }
            return hit;
        }
        hit.kind = hitEmptyLane;
        // Tells a press on the ruler from one on an empty lane, which has the same kind.
        hit.rulerPress = true;
        return hit;
    }

    const auto lane = laneAt (y);
    if (lane < 0 || lane >= trackCount())
    {
        if (x >= H)
            hit.kind = hitEmptyLane;
        return hit;
    }
    const auto& track = project->tracks[static_cast<size_t> (lane)];
    const auto top = laneTop (lane);
    const auto L = laneHeight();
    // From here on each result names the track, even one that hits nothing else.
    hit.trackId = track.trackId;

    // The header's last 10 px go on to the clip tests, so a clip at the lanes' left edge keeps the
    // 8 px its handles reach outwards.
    if (x < H - 10.0f)
    {
        // Each area below is the drawn control with a margin. From the name's left edge solo
        // covers -3 to 23 and mute 25 to 51, so the two don't meet.
        const auto m = top + 0.58f * L;
        if (within ({ trackNameLeft() - 3.0f, m - 3.0f, 26.0f, 26.0f }, p))
        {
            hit.kind = hitSoloMute;
            hit.flag = true;
        }
        else if (within ({ trackNameLeft() + 25.0f, m - 3.0f, 26.0f, 26.0f }, p))
            hit.kind = hitSoloMute;
        else if (within ({ gainSliderLeft() - 4.0f, m - 2.0f, std::max (0.0f, gainSliderWidth() + 8.0f), 24.0f }, p))
            hit.kind = hitTrackGain;
        else if (within ({ badgeRight() - badgeWidth() - 2.0f, top + 4.0f, std::max (0.0f, badgeWidth() + 4.0f), 22.0f }, p))
            hit.kind = hitEffectsBadge;
        else if (within ({ trackMenuLeft() - 6.0f, top + 0.5f * L - 6.0f, 34.0f, 34.0f }, p))
        {
            hit.kind = hitTrackMenu;
            hit.trackMenuArea = { static_cast<int> (trackMenuLeft()), static_cast<int> (top + 0.5f * L), 22, 22 };
        }
        else
            hit.kind = hitTrackHeader;
        return hit;
    }

    const auto& sorted = clipsByStart (track);
    const auto& clips = track.clips;

    // Crossfades are the partial overlaps of clips next to each other in start order (a track
    // never has three clips sounding at once).
    for (size_t k = 0; k + 1 < sorted.size(); ++k)
    {
        const auto& a = clips[static_cast<size_t> (sorted[k])];
        const auto& b = clips[static_cast<size_t> (sorted[k + 1])];
        const auto aEnd = clipEndFrame (a);
        // b must start inside a, later than a, and outlast it. With a from 0 to 1000, b from 800
        // to 1500 crossfades over 800 to 1000, while b from 200 to 600 lies wholly inside a and is
        // skipped.
        if (! (b.timelineStartFrame < aEnd && b.timelineStartFrame != a.timelineStartFrame && aEnd < clipEndFrame (b)))
            continue;
        const auto r = clipRect (lane, b.timelineStartFrame, aEnd - b.timelineStartFrame);
        if (within ({ r.getCentreX() - 9.0f, r.getBottom() - 15.0f, 18.0f, 18.0f }, p))
        {
            hit.kind = hitCrossfade;
            hit.outgoingClipId = a.clipId;
            hit.incomingClipId = b.clipId;
            return hit;
        }
        // Off the grip the kind stays open, but the ids are kept: the fade tests below use them,
        // and they stay in the result whichever part of a clip is hit.
        if (within (r, p))
        {
            hit.outgoingClipId = a.clipId;
            hit.incomingClipId = b.clipId;
        }
    }

    const auto handleReach = fadeHandleReach();
    const auto k = cornerHandleSize();
    // Runs from the latest start, so the later clip wins in an overlap. Handles of all clips are
    // tried before the bodies, or a neighbour's body would hide a handle reaching over it.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        const auto& c = clips[static_cast<size_t> (*it)];
        const auto r = clipRect (lane, c.timelineStartFrame, c.timelineDurationFrames);
        const auto x0 = r.getX(), y0 = r.getY(), w = r.getWidth(), h = r.getHeight();
        // Widened by 8 px on both sides, since the edge handles can be grabbed from outside the
        // clip.
        if (! (x >= x0 - 8.0f && x < x0 - 8.0f + std::max (0.0f, w + 16.0f) && y >= y0 && y < y0 + std::max (0.0f, h)))
            continue;
        int kind = hitNothing;
        // Fades come before trims because without a fade both handles sit on the clip's edge: the
        // top 12 px at sy 1 take the fade, the rest trims. Clips up to 30 px wide offer trims
        // only, and up to 24 px the start handle inside the clip ends at its middle, so a 10 px
        // clip still has an end to grab. In an overlap the incoming clip's fade-in and the
        // outgoing clip's fade-out are left out.
        if (y <= y0 + handleReach && std::abs (x - frameToX (c.timelineStartFrame + c.fadeInFrames)) <= 8.0f && w > 30.0f
            && c.clipId != hit.incomingClipId)
            kind = hitFadeIn;
        else if (y <= y0 + handleReach && std::abs (x - frameToX (clipEndFrame (c) - c.fadeOutFrames)) <= 8.0f && w > 30.0f
                 && c.clipId != hit.outgoingClipId)
            kind = hitFadeOut;
        else if (std::abs (x - (x0 + w - k / 2.0f)) <= 8.0f && y >= y0 + h - k - 2.0f && w > 30.0f)
            kind = hitStretch;
        else if (std::abs (x - x0) <= 8.0f && (w > 24.0f || x < x0 + w / 2.0f))
            kind = hitTrimStart;
        else if (std::abs (x - (x0 + w)) <= 8.0f)
            kind = hitTrimEnd;
        if (kind != hitNothing)
        {
            hit.kind = kind;
            hit.clipId = c.clipId;
            return hit;
        }
    }
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        const auto& c = clips[static_cast<size_t> (*it)];
        if (within (clipRect (lane, c.timelineStartFrame, c.timelineDurationFrames), p))
        {
            hit.kind = hitClipBody;
            hit.clipId = c.clipId;
            return hit;
        }
    }
    if (x >= H)
        hit.kind = hitEmptyLane;
    return hit;
}

TimelineSnap TimelineGeometry::snap (int64_t frame, const juce::String& excludedClipId, bool gridAllowed,
                                     std::optional<int64_t> playhead) const
{
    // With no magnet in reach the asked frame comes back with an empty label.
    TimelineSnap best { frame, 1e9, {} };
    if (project == nullptr)
        return best;
    const auto tolerance = 8.0 * std::max (1.0f, sx);
    const auto xFrame = frameToX (frame);
    auto distanceTo = [&] (int64_t candidate) { return static_cast<double> (std::abs (frameToX (candidate) - xFrame)); };

    if (gridAllowed && gridStep > 0.0)
        if (const auto grid = tempoGrid (*project))
        {
            const auto g = snapToGrid (*grid, rate(), frame, gridStep);
            // The grid is taken at any distance, while the magnets below must lie within the
            // tolerance and be nearer. The small biases settle ties: for a grid line, the playhead
            // and a clip edge all 3 px away the scores are 3.02, 3.01 and 3.00, so the clip edge
            // gives the label.
            best = { g, distanceTo (g) + 0.02, gridLabel };
        }
    auto offer = [&] (int64_t candidate, double bias, const juce::String& label) {
        const auto d = distanceTo (candidate) + bias;
        // Strictly nearer, so the earlier offer keeps a tie: frame 0 stays "ZERO" even when a clip
        // starts there.
        if (d <= tolerance && d < best.distance)
            best = { candidate, d, label };
    };
    offer (0, 0.0, zeroLabel);
    for (const auto& track : project->tracks)
        for (const auto& clip : track.clips)
            if (clip.clipId != excludedClipId)
            {
                offer (clip.timelineStartFrame, 0.0, clipEdgeLabel);
                offer (clipEndFrame (clip), 0.0, clipEdgeLabel);
            }
    if (playhead.has_value())
        offer (*playhead, 0.01, playheadLabel);
    return best;
}

TimelineDropTarget TimelineGeometry::dropTarget (juce::Point<float> p, int64_t itemLength, std::optional<int64_t> playhead) const
{
    TimelineDropTarget target;
    // Over the track headers the item goes to frame 0, not to the view's left edge as in
    // xToFrameSnapped.
    target.frame = std::max<int64_t> (0, p.x >= headerWidth() ? xToFrame (p.x) : 0);
    if (snapOn)
    {
        const auto s = snap (target.frame, {}, true, playhead);
        target.frame = std::max<int64_t> (0, s.frame);
        target.label = s.label;
    }
    if (project != nullptr && p.y >= lanesTop())
    {
        const auto lane = laneAt (p.y);
        // Checked after snapping, as the snapped frame is where the item would land. An overlap
        // leaves the lane at -1, and a length of 0 is tested as one frame.
        if (lane >= 0 && lane < trackCount()
            && ! clipOverlapsOthers (project->tracks[static_cast<size_t> (lane)], {}, target.frame,
                                     target.frame + std::max<int64_t> (1, itemLength)))
            target.lane = lane;
    }
    return target;
}
} // namespace marrowick::lab
