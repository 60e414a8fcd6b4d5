// The page's share of renders and of sounds leaving it: RENDER NEW and EXPORT, the render card and
// its menu, the drag tile, the clipboard, the stem and clip drags and the track menu's stem items.
#include "lab/LabWorkspace.h"

#include "lab/ControlState.h"
#include "lab/LabMenuResults.h"
#include "lab/TimelineColours.h"
#include "lab/TimelineDrops.h"
#include "lab/channel/ChannelDrawings.h"
#include "model/ProjectQueries.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
constexpr const char* notReady = "That sound's file is not ready yet.";
constexpr const char* clipboardRefused = "The file could not be put on the clipboard.";
constexpr const char* tileShown
    = "The drag tile stays on top: switch to an audio workstation or your file manager and drag the sound from the tile.";
constexpr const char* stemCancelled = "Stem render cancelled. Nothing was kept.";
constexpr const char* noClipsToDrag = "That track has no clips: there is no stem to drag out.";

// The 44 x 44 image of a stem drag: the track colour as a disc with the track glyph over it.
juce::Image stemDragImage (juce::Colour colour)
{
    // The last argument clears the image, so the corners outside the disc are transparent.
    juce::Image image (juce::Image::ARGB, 44, 44, true);
    juce::Graphics g (image);
    // Inset by 2 on each side, which keeps the smoothed edge of the disc inside the image.
    const juce::Rectangle<float> disc (2.0f, 2.0f, 40.0f, 40.0f);
    g.setColour (colour);
    g.fillEllipse (disc);
    drawTrackGlyph (g, disc, trackGlyphInk(), TrackGlyphStyle::centred());
    return image;
}
} // namespace

// Joins the render and stem hooks, the two buttons and the render card to the controller. Card
// actions read renderFile when clicked, so they work on the render shown at that moment.
void LabWorkspace::wireRenders()
{
    auto& renders = control.rendering();
    renders.hooks.showRenderResult = [this] (const BounceResult& result, const std::vector<float>& peaks) {
        showRenderResult (result, peaks);
    };
    auto& stems = control.stems();
    stems.hooks.tileReady = [this] (const juce::String& key, const juce::File& staged, const juce::String& label, juce::Colour colour) {
        auto& body = tile().body;
        // The tile waits for one stem at a time. A stem that finishes after the tile was given
        // another sound has a different key and is ignored, so it can't replace what the tile now
        // shows.
        if (body.stemKey != key)
            return;
        body.file = staged;
        body.title = label;
        body.colour = colour;
        body.rendering = staged == juce::File();
        body.stemKey.clear();
        body.repaint();
    };
    stems.hooks.copyAsFile = [this] (const juce::File& staged, const juce::String& label, juce::Colour colour) {
        // Mode 1 sends the staged stem to the clipboard and leaves the tile alone.
        offerFile (staged, label, colour, 1);
    };

    button (Button::renderNew).onClick = [this] { control.rendering().renderProject(); };
    button (Button::exportButton).onClick = [this] { chooseExportTarget(); };

    auto& card = *renderCard;
    card.onAddToProject = [this] { control.rendering().addLastRenderToProject(); };
    card.onSendToBraxel = [this] { control.rendering().sendRenderToBraxel (renderCard->renderFile); };
    card.onBounceToLibrary = [this] { control.rendering().bounceRenderToLibrary (renderCard->renderFile); };
    card.onReveal = [this] {
        if (! out->revealFile (renderCard->renderFile))
            control.setStatus (render_text::renderUnavailable, StatusKind::error);
    };
    card.onCircleMenu = [this] (juce::Point<int> at) { showRenderCircleMenu (at); };
}

// Made on first use and then kept, so callers may ask for it at any time. Its drag callback passes
// on the ended function, to be run by the file drag.
LabDragTile& LabWorkspace::tile()
{
    if (dragTile == nullptr)
    {
        dragTile = std::make_unique<LabDragTile>();
        dragTile->body.onDragOut = [this] (const juce::StringArray& files, std::function<void()> ended) {
            return out->dragFilesOut (files, &dragTile->body, std::move (ended));
        };
    }
    return *dragTile;
}

void LabWorkspace::chooseExportTarget()
{
    // No file dialog is opened while a render is running.
    if (control.rendering().inProgress())
        return;
    juce::Component::SafePointer<LabWorkspace> safe (this);
    // The page may close while the dialog is open, so the answer goes through the safe pointer.
    out->chooseWavToSave ("Export LAB bounce", control.rendering().exportProposal(), [safe] (const juce::File& chosen) {
        if (safe != nullptr)
            safe->control.rendering().exportChosen (chosen);
    });
}

// Copies the result into the card, which then no longer depends on the arguments. The file set
// here is the one that later card and menu actions use.
void LabWorkspace::showRenderResult (const BounceResult& result, const std::vector<float>& peaks)
{
    auto& card = *renderCard;
    card.renderFile = result.file;
    card.lengthFrames = result.frames;
    card.sampleRate = result.sampleRate;
    card.overFullScale = result.oversAboveFullScale;
    card.peakDb = peakDbfs (result.peak);
    card.peaks = peaks;
    // Revision 7 of "Demo" is named "Demo  /  render r7".
    card.name = cycle.project().title + "  /  render r" + juce::String ((juce::int64) result.revision);
    card.setVisible (true);
    card.repaint();
    repaint();
}

void LabWorkspace::showRenderCircleMenu (juce::Point<int> at)
{
    showMenu (renderedSoundMenu(), { at.x, at.y, 1, 1 }, [this] (int id) { handleRenderCircleResult (id); });
}

void LabWorkspace::handleRenderCircleResult (int id)
{
    // Taken once when the menu answers and captured by value, so the three actions share one file
    // whatever the card shows later.
    const auto file = renderCard->renderFile;
    RenderedSoundActions actions;
    actions.offer = [this, file] (int mode) { offerFile (file, file.getFileNameWithoutExtension(), visual::colour (visual::Role::orange), mode); };
    actions.sendToBraxel = [this, file] { control.rendering().sendRenderToBraxel (file); };
    actions.bounceToLibrary = [this, file] { control.rendering().bounceRenderToLibrary (file); };
    handleRenderedSoundResult (id, actions);
}

// Mode 1 puts the file on the clipboard; other modes load it into the drag tile and show that
// beside the page. Both need the file on disk, so this is checked first and a missing file changes
// neither.
void LabWorkspace::offerFile (const juce::File& file, const juce::String& label, juce::Colour colour, int mode)
{
    if (! file.existsAsFile())
    {
        control.setStatus (notReady, StatusKind::error);
        return;
    }
    if (mode == 1)
    {
        if (out->copyFilesToClipboard (juce::StringArray (file.getFullPathName())))
            control.setStatus ("Copied " + file.getFileName() + " as a file: paste it into your file manager or any app that takes pasted files.",
                               StatusKind::information);
        else
            control.setStatus (clipboardRefused, StatusKind::error);
        return;
    }
    auto& body = tile().body;
    body.file = file;
    body.title = label;
    body.colour = colour;
    body.rendering = false;
    // The tile no longer waits for a stem. If an older key stayed here, that stem would overwrite
    // this sound on finishing.
    body.stemKey.clear();
    body.repaint();
    tile().showBeside (getScreenBounds().getTopRight());
    control.setStatus (tileShown, StatusKind::information);
}

// Renders the clip and then offers the file in the given mode. A clip that is gone gives an error
// status and starts no render.
void LabWorkspace::offerClip (const juce::String& clipId, int mode)
{
    const Track* track = nullptr;
    if (findClip (cycle.project(), clipId, &track) == nullptr || track == nullptr)
    {
        control.setStatus ("That clip no longer exists.", StatusKind::error);
        return;
    }
    // Label and colour are worked out now and captured by value. The track pointer may be stale by
    // the time the file is ready, as the project can change meanwhile.
    const auto label = track->name + " clip";
    const auto colour = timeline::trackColour (track->colorToken);
    juce::Component::SafePointer<LabWorkspace> safe (this);
    // Rendered on the job thread; the file is offered when it is there.
    control.dragOut().renderClip (clipId, [safe, label, colour, mode] (const juce::File& file, const juce::String& error) {
        if (safe == nullptr)
            return;
        // An empty file marks a failed render, and the error text then goes to the status.
        if (file == juce::File())
            safe->control.setStatus (error, StatusKind::error);
        else
            safe->offerFile (file, label, colour, mode);
    });
}

// A stem that is ready is offered at once. Otherwise a copy waits without showing the tile, while
// a drag offer shows the tile in its rendering state until tileReady fills it.
void LabWorkspace::offerStem (const juce::String& trackId, int mode)
{
    const auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    const auto label = track->name + " stem";
    const auto colour = timeline::trackColour (track->colorToken);
    auto& stems = control.stems();
    if (const auto ready = stems.readyStem (trackId); ready != juce::File())
    {
        offerFile (ready, label, colour, mode);
        return;
    }
    if (mode == 1)
    {
        stems.awaitStemForCopy (trackId);
        return;
    }
    auto& body = tile().body;
    body.file = juce::File();
    body.title = label;
    body.colour = colour;
    body.rendering = true;
    // The key is set before the wait begins, so that even an immediate answer finds the tile
    // expecting it.
    body.stemKey = stems.stemKey (trackId);
    body.repaint();
    tile().showBeside (getScreenBounds().getTopRight());
    stems.awaitStemForTile (trackId);
}

void LabWorkspace::chooseStemExport (const juce::String& trackId)
{
    const auto proposal = control.stems().stemExportProposal (trackId);
    // An empty proposal means there is nothing to export, so no dialog opens.
    if (proposal == juce::File())
        return;
    juce::Component::SafePointer<LabWorkspace> safe (this);
    out->chooseWavToSave ("Export stem", proposal, [safe, trackId] (const juce::File& chosen) {
        if (safe != nullptr)
            safe->control.stems().stemExportChosen (trackId, chosen);
    });
}

void LabWorkspace::startStemDrag (const juce::String& trackId)
{
    const auto* track = findTrack (cycle.project(), trackId);
    // A second drag can't begin while one is running.
    if (track == nullptr || isDragAndDropActive())
        return;
    if (track->clips.empty())
    {
        control.setStatus (noClipsToDrag, StatusKind::error);
        return;
    }
    // The drag does not wait for the render. It starts at once, and the file is looked up when the
    // drag leaves the window.
    if (control.stems().readyStem (trackId) == juce::File())
        control.stems().awaitStemForDrag (trackId);
    // The prefix tells stem drags from clip drags, and the rest of the description is the track
    // id. The last argument lets the drag go beyond this window.
    startDragging (timeline::stemDragPrefix + trackId, &timelineView,
                   juce::ScaledImage (stemDragImage (timeline::trackColour (track->colorToken))), true);
}

// False means there was no render to cancel, so the caller can tell that nothing happened and the
// status is left as it was.
bool LabWorkspace::cancelStemRender()
{
    if (! control.stems().cancel())
        return false;
    control.setStatus (stemCancelled, StatusKind::information);
    return true;
}

// Asked by JUCE when a drag leaves the application's windows. The drag's description is resolved
// to files, and the answer also says whether to drop them.
bool LabWorkspace::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                                         bool& canMoveFiles)
{
    // The receiver may copy the files but not move them, so they stay in place for another drag.
    canMoveFiles = false;
    const auto answer = control.dragOut().resolve (details.description.toString());
    files = answer.files;
    return answer.drop;
}

// The area is scaled separately across and down, so the smaller side is used and centred to keep a
// circle. With sx 1.5 and sy 1.0 the sides are 108 and 72, giving 72.
juce::Rectangle<int> LabWorkspace::clipCircle() const
{
    const auto& s = placed.scale;
    const auto side = std::min (72.0f * s.sx, 72.0f * s.sy);
    return s.place (74.0f, 897.0f, 72.0f, 72.0f).toFloat().withSizeKeepingCentre (side, side).toNearestInt();
}

void LabWorkspace::mouseMove (const juce::MouseEvent& e)
{
    // The hand shows where a clip can be dragged: over the circle, with a clip selected and the
    // review shelf out of the way.
    const bool over = clipCircle().contains (e.getPosition()) && cycle.selectedClip() != nullptr && ! reviewShelf->isVisible();
    setMouseCursor (over ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void LabWorkspace::mouseDown (const juce::MouseEvent& e)
{
    // Remembered for mouseDrag, because by then the pointer may have left the circle. A press that
    // began elsewhere never starts a clip drag.
    clipCirclePressed = clipCircle().contains (e.getPosition());
}

void LabWorkspace::mouseDrag (const juce::MouseEvent& e)
{
    // Looked up afresh on each move, as the selection may change or vanish after the press.
    const auto* clip = cycle.selectedClip();
    // Below 8 pixels of travel the gesture still counts as a click. The check for a running drag
    // matters because mouseDrag keeps being called after the drag has started.
    if (clip == nullptr || reviewShelf->isVisible() || transportCommands.view.lowerPanelHidden || isDragAndDropActive()
        || ! clipCirclePressed || e.getDistanceFromDragStart() < 8)
        return;
    const auto image = createComponentSnapshot (clipCircle(), true, 1.0f);
    // The description carries the clip's id and not a pointer, so it stays usable as text until
    // the drop is resolved.
    startDragging (timeline::clipDragPrefix + clip->clipId, this, juce::ScaledImage (image), true);
}
} // namespace marrowick::lab
