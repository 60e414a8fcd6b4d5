/*
 * Lays out and paints the composer from one stored scene. paint uses the rectangles that resized
 * computed and keeps the waveform rectangle paintComposer returns, so that one is current only
 * after a paint.
 */
#include "braxel/ComposerPanel.h"

namespace marrowick
{
ComposerPanel::ComposerPanel()
{
    addAndMakeVisible (recipe);
}

void ComposerPanel::setScene (ComposerScene scene)
{
    current = std::move (scene);
    // Called by hand because the scene's mode and operation feed the layout too, and JUCE calls it
    // only when the size changes.
    resized();
    repaint();
}

void ComposerPanel::resized()
{
    placed = layoutWorkbench ({ getWidth(), getHeight(), current.mode, current.options.operation, false });
    const bool text = current.options.operation == "text";
    recipe.setVisible (text);
    recipe.setBounds (placed[WorkbenchControl::recipe]);
    recipe.setExtrasRowShown (placed.recipeExtras);
}

void ComposerPanel::paint (juce::Graphics& g)
{
    paintBackdrop (g, getLocalBounds());
    paintModeHeader (g, getLocalBounds(), { current.mode, placed.navBar, placed[WorkbenchControl::engine], placed[WorkbenchControl::open], true, true });
    waveform = paintComposer (g, current,
                              { placed.modeRow, placed.previewArea, placed.recipeArea, placed[WorkbenchControl::transport],
                                placed[WorkbenchControl::stop] });
}
} // namespace marrowick
