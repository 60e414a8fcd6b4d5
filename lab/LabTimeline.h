#pragma once

#include "lab/TimelineClipImages.h"
#include "lab/TimelineClipEnds.h"
#include "lab/TimelineGeometry.h"
#include "lab/TimelineMedia.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <utility>

namespace marrowick::lab
{
// The LAB's arrangement view: track headers, lanes with clips and crossfades, the ruler with its
// loop bar, the playhead and the scroll bar. It reads the project it is handed and never changes
// it: every gesture is reported through the callback members below, which the workspace binds.
class LabTimeline : public juce::Component,
                    public juce::FileDragAndDropTarget,
                    public juce::DragAndDropTarget
{
public:
    LabTimeline();
    ~LabTimeline() override;

    // The coordinate system, with the members the workspace hands (project, scales, switches).
    TimelineGeometry view;
    // Decode states and peak tables of the clips' audio; may be null (clips then read "LOADING").
    const TimelineMediaSource* media = nullptr;
    // The opaque colour the host paints behind the timeline; transparent when it paints none. With
    // it, a clip clear of its neighbours keeps its final pixels and is copied, not blended.
    juce::Colour backdrop;
    juce::String selectedTrackId;

    std::function<int64_t()> getPlayheadFrame;
    std::function<void (const juce::StringArray&)> onSelectClips;
    std::function<void (int64_t)> onSeek;
    std::function<void (const juce::String& clipId, const juce::String& trackId, int64_t start)> onMoveClip;
    std::function<void (const juce::StringArray& clipIds, int64_t deltaFrames, int trackDelta, bool duplicate)> onMoveClips;
    std::function<void (const juce::String& clipId, juce::Point<int> screenPos)> onClipMenu;
    std::function<void (const juce::String& clipId, bool atStart, int64_t frame)> onTrimClip;
    std::function<void (const juce::String& clipId, int64_t newLength)> onStretchClip;
    std::function<void (const juce::String& outgoing, const juce::String& incoming, int64_t offset)> onMoveCrossfade;
    std::function<void (const juce::String& outgoing, const juce::String& incoming, juce::Point<int> screenPos)> onCrossfadeMenu;
    std::function<void (const juce::String& clipId, int64_t fadeIn, int64_t fadeOut)> onSetFades;
    std::function<void (const juce::String& clipId, int64_t frame)> onSplitClip;
    std::function<void (const juce::String& trackId, bool solo)> onToggleSoloMute;
    std::function<void (const juce::String& trackId, double gainDb, bool commit)> onTrackGain;
    std::function<void (const juce::String& trackId, juce::Rectangle<int> screenArea)> onTrackMenu;
    std::function<void (const juce::StringArray& sources, const juce::String& trackId, int64_t frame)> onDropSources;
    std::function<void()> onViewChanged;
    std::function<void (std::pair<int64_t, int64_t> range)> onLoopRange;
    std::function<void()> onLoopDoubleClick;
    std::function<void (bool bars)> onRulerMode;
    std::function<void (const juce::String& trackId)> onSelectTrack;
    std::function<void (const juce::String& trackId)> onTrackEffects;
    std::function<void (const juce::String& trackId)> onTrackDragOut;
    std::function<std::array<float, 3> (int trackIndex)> getTrackMeter;
    std::function<int64_t (const juce::String& dragDescription)> getDragLength;

    // View operations; each that changes zoom or position reports onViewChanged.
    void zoomAround (double pixelsPerSecond, int64_t anchorFrame);
    void zoomToFit();
    void ensureTrackVisible (int trackIndex);
    void followPlayhead (int64_t frame);
    void clampScroll();
    // What the workspace calls after it changed the project or the handed members: the scroll is
    // clamped and the view repainted, every clip painted anew; a gesture in progress keeps its live
    // values.
    void refresh();
    // Ends a gesture in progress without reporting it (Escape); false when none ran.
    bool cancelGesture();

    const TimelineGesture& gesture() const { return live; }
    // How many clips have an image, which the next paint with the view unchanged draws them from.
    size_t clipImageCount() const { return clipImages.imageCount(); }
    bool isGestureInProgress() const { return live.kind != hitNothing; }

    // The drop preview, written by the drop handling below.
    struct DropPreview
    {
        bool visible = false;
        juce::String item;
        int64_t length = 0;
        int lane = -1;
        int64_t frame = 0;
        juce::String label;
        juce::String hint;
        juce::Point<float> pointer;
    };
    const DropPreview& dropPreview() const { return drop; }
    void setDragHover (const juce::String& item, juce::Point<float> pointer);
    void clearDragHover();
    void dropItems (const juce::StringArray& items, juce::Point<float> pointer);

    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    std::optional<int64_t> playhead() const;
    juce::Point<int> screenPointOf (juce::Point<float> local) const;
    void hover (juce::Point<float> p, const juce::ModifierKeys& mods);
    void seekAtX (float x);
    void gainAtX (float x, bool commit, const juce::String& trackId);
    void dragClip (const juce::MouseEvent& e);
    void dragLoop (const juce::MouseEvent& e);
    void dragRubberBand (const juce::MouseEvent& e);
    void releaseGesture (const TimelineGesture& done, const juce::MouseEvent& e);

    // Painting (LabTimelinePaint.cpp).
    void paintTitleRow (juce::Graphics&) const;
    void paintRulerHeader (juce::Graphics&) const;
    void paintRulerTicks (juce::Graphics&) const;
    void paintLoopStrip (juce::Graphics&) const;
    // What lies under the lanes' clips: the ticks and grid lines, the loop, in the ruler's clip.
    void paintBackdrop (juce::Graphics&) const;
    void paintLaneSeparator (juce::Graphics&, float laneTop) const;
    void paintTrack (juce::Graphics&, int index) const;
    void paintHeader (juce::Graphics&, const Track& track, int index, float top) const;
    // One clip as this paint draws it: its rectangle and fades with a gesture's live values, its
    // alpha, and the first and last pixel columns any of its shapes can touch.
    struct ClipLook
    {
        const Clip* clip = nullptr;
        juce::Rectangle<float> rect;
        float xIn = 0.0f, xOut = 0.0f;
        bool fadeIn = false, fadeOut = false, selected = false;
        float alpha = 1.0f;
        int firstColumn = 0, lastColumn = 0;
    };
    void paintClips (juce::Graphics&, const Track& track, int lane) const;
    void paintClipRun (juce::Graphics&, juce::Colour colour, const ClipLook* first, const ClipLook* last) const;
    void paintClipContent (juce::Graphics&, const ClipLook& look) const;
    void paintClipSelection (juce::Graphics&, const ClipLook& look) const;
    void paintWaveform (juce::Graphics&, const Clip& clip, juce::Rectangle<float> rect, float alpha) const;
    // The waveform's bars of a clip in `rect`, in the order they are drawn.
    void waveformBars (const Clip& clip, juce::Rectangle<float> rect, std::vector<juce::Rectangle<float>>& bars) const;
    // The pixels of a lane its clips are painted in.
    juce::Rectangle<int> laneClipArea (float top) const;
    // The image of a plain clip (ready media, no label, not selected or moving); null for any
    // other, which is painted directly.
    const juce::Image* clipImage (const ClipLook& look, juce::Colour colour, juce::Rectangle<int> lane, float laneTop, bool alone) const;
    void paintCrossfade (juce::Graphics&, const Clip& outgoing, const Clip& incoming, const Track& track, int lane) const;
    void paintMoveGhosts (juce::Graphics&) const;
    void paintDropGhost (juce::Graphics&) const;
    void paintHint (juce::Graphics&, const juce::String& text, juce::Point<float> pointer) const;
    void paintPlayheadAndScrollBar (juce::Graphics&) const;

    TimelineGesture live;
    DropPreview drop;
    bool focusedByTab = false;
    juce::Point<float> lastPointer;
    mutable std::vector<int> paintOrder;
    mutable std::vector<ClipLook> clipLooks;
    mutable TimelineClipImages clipImages;
    mutable bool clipImagesInUse = false;
    // The images of the clips' ends, kept across paints; used only where one image pixel is one
    // pixel.
    mutable TimelineClipEnds clipEnds;
    mutable bool clipEndsInUse = false;
    mutable std::vector<bool> aloneInLane;
    mutable std::vector<size_t> byFirstColumn;
    mutable ClipPicture picture;
    mutable std::vector<juce::Rectangle<float>> barScratch;
};
} // namespace marrowick::lab
