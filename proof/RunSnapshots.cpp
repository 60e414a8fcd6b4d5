/*
 * Captures components as PNG files, with the workspace laid out at several sizes in turn. Each
 * size is laid out first, then the timeline is adjusted if asked, and only then is the image
 * taken, because the adjustments read the timeline's current size. Images are encoded in memory
 * and written through writeRunBytes.
 */
#include "proof/RunSnapshots.h"

#include "proof/RunContext.h"
#include "proof/RunFiles.h"

namespace marrowick
{
namespace
{
// The lane scroll that shows the last lane whole, limited to the content.
void revealLastLane (lab::LabTimeline& timeline)
{
    auto& view = timeline.view;
    const float laneHeight = std::max (66.0f * view.sy, 54.0f);
    const float headerHeight = 34.0f * view.sy + 52.0f * view.sy;
    const int tracks = view.trackCount();
    const float visible = (float) timeline.getHeight() - headerHeight;
    const float lastTop = (float) (tracks - 1) * laneHeight;
    // With sy 1, height 600 and ten tracks, lanes are 66 high and 600 - 86 = 514 is visible. The
    // last lane ends at 660, so a scroll of 0 becomes 660 - 514 = 146.
    float scroll = view.scrollY;
    if (scroll > lastTop)
        scroll = lastTop;
    else if (lastTop + laneHeight > visible + scroll)
        scroll = lastTop + laneHeight - visible;
    const float content = (float) tracks * laneHeight;
    // Without tracks lastTop is negative, and this brings the scroll back to 0.
    view.scrollY = scroll < 0.0f ? 0.0f : std::min (scroll, std::max (0.0f, content - visible));
    timeline.repaint();
}

void captureAtSizes (Workbench& workbench, const juce::File& folder, const juce::String& name,
                     std::initializer_list<std::pair<int, int>> sizes, bool fitTimeline, bool reveal)
{
    auto* lab = labWorkspaceOf (workbench);
    for (const auto& [width, height] : sizes)
    {
        layoutAt (workbench, width, height);
        // Without a LAB workspace the images are still taken, just with no timeline adjustment.
        if (lab != nullptr && fitTimeline)
        {
            auto& timeline = lab->timeline();
            // The scale follows the width, so width divided by scale is 1764 / 107, about 16.5
            // seconds, at each size.
            timeline.view.pixelsPerSecond = (double) timeline.getWidth() * 107.0 / 1764.0;
            timeline.view.viewStart = 0;
        }
        if (lab != nullptr && reveal)
            revealLastLane (lab->timeline());
        (void) writeComponentSnapshot (workbench, folder.getChildFile (snapshotFileName (name, width, height)));
    }
    // Whichever size came last, the workspace is left laid out at 1920 by 1080.
    layoutAt (workbench, 1920, 1080);
}
} // namespace

juce::String snapshotFileName (const juce::String& name, int width, int height)
{
    return name + "-" + juce::String (width) + "x" + juce::String (height) + ".png";
}

bool writeComponentSnapshot (juce::Component& component, const juce::File& file, float scale)
{
    return writeAreaSnapshot (component, component.getLocalBounds(), file, scale);
}

bool writeAreaSnapshot (juce::Component& component, juce::Rectangle<int> area, const juce::File& file, float scale)
{
    const auto image = component.createComponentSnapshot (area, true, scale);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    // An invalid image or failed encoding returns before the target is touched, so an earlier file
    // stays.
    if (! image.isValid() || ! format.writeImageToStream (image, png))
        return false;
    return writeRunBytes (file, png.getMemoryBlock());
}

void captureWorkspaceSnapshots (Workbench& workbench, const juce::String& name, bool fitTimeline, bool revealLastLane)
{
    captureAtSizes (workbench, workbench.runState().labRunFolder, name, { { 1920, 1080 }, { 1440, 900 }, { 1280, 800 } },
                    fitTimeline, revealLastLane);
}

void captureEngineSnapshots (Workbench& workbench, const juce::String& name)
{
    captureAtSizes (workbench, workbench.runState().engineRunFolder, name, { { 1920, 1080 }, { 1280, 800 } }, false, false);
}
} // namespace marrowick
