#include "support/WorkbenchPlainParts.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace qvtest
{
using marrowick::visual::colour;
using marrowick::visual::Role;

namespace
{
template <typename Part, typename Plain, typename... Args>
void orPlain (std::function<std::unique_ptr<Part> (Args...)>& factory)
{
    if (! factory)
        factory = [] (Args...) { return std::unique_ptr<Part> (std::make_unique<Plain>()); };
}
} // namespace

marrowick::WorkbenchParts withPlainParts (marrowick::WorkbenchParts parts)
{
    orPlain<PreviewPlayer, PlainPreview> (parts.makePreview);
    orPlain<WaveformSource, PlainWaveforms> (parts.makeWaveforms);
    orPlain<LabPane, PlainLabPane> (parts.makeLab);
    orPlain<SoundTileView, PlainSoundTile> (parts.makeTile);
    orPlain<RegionEditorView, PlainRegionEditor> (parts.makeRegionEditor);
    orPlain<SeekBarView, PlainSeekBar> (parts.makeSeekBar);
    return parts;
}

void PlainPreview::load (const juce::String& key, const juce::File&, double lengthSec, bool)
{
    heldKey = key;
    heldLength = lengthSec;
}

void PlainPreview::playFrom (const juce::String& key, const juce::File&, double)
{
    heldKey = key;
    heldLength = 0.0;
}

void PlainPreview::unload()
{
    heldKey.clear();
    heldLength = 0.0;
}

void PlainLabPane::paint (juce::Graphics& g)
{
    g.setColour (colour (Role::muted));
    g.setFont (marrowick::visual::monoFont (13.0f));
    g.drawText ("LAB", getLocalBounds(), juce::Justification::centred);
}

void PlainSoundTile::showSound (const SoundItem* sound, bool selected)
{
    occupied = sound != nullptr;
    title = occupied ? sound->title : juce::String();
    length = occupied ? juce::String (sound->duration, 1) + " s" : juce::String();
    chosen = selected;
    repaint();
}

void PlainSoundTile::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (colour (occupied ? Role::card : Role::well));
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (colour (chosen ? Role::orange : Role::hair));
    g.drawRoundedRectangle (box, 8.0f, chosen ? 2.0f : 1.0f);
    if (! occupied)
        return;
    auto text = getLocalBounds().reduced (10);
    g.setColour (colour (Role::ink));
    g.setFont (marrowick::visual::uiFont (13.0f, juce::Font::bold));
    g.drawFittedText (title, text.removeFromTop (40), juce::Justification::topLeft, 2);
    g.setColour (colour (Role::muted));
    g.setFont (marrowick::visual::monoFont (11.0f));
    g.drawText (length, text.removeFromBottom (16), juce::Justification::bottomLeft);
}

void PlainSoundTile::mouseUp (const juce::MouseEvent& e)
{
    if (occupied && onChoose && getLocalBounds().contains (e.getPosition()))
        onChoose();
}

void PlainRegionEditor::setRegion (const RegionEditorInput& r)
{
    region = r;
    repaint();
}

void PlainRegionEditor::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat();
    g.setColour (colour (Role::well));
    g.fillRoundedRectangle (box, 6.0f);
    if (region.sourceDurationSec <= 0.0)
        return;
    // CONTINUE adds after the source; the band then runs past the source's end.
    const double span = juce::jmax (region.sourceDurationSec, region.endSec);
    const auto x = [&] (double t) { return box.getX() + (float) (juce::jlimit (0.0, 1.0, t / span)) * box.getWidth(); };
    g.setColour (colour (Role::orange).withAlpha (0.35f));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x (region.startSec), box.getY(), x (region.endSec), box.getBottom()));
}

void PlainSeekBar::setProgress (double fraction)
{
    progress = juce::jlimit (0.0, 1.0, fraction);
    repaint();
}

void PlainSeekBar::setOnDarkStage (bool dark)
{
    darkStage = dark;
    repaint();
}

void PlainSeekBar::paint (juce::Graphics& g)
{
    const auto track = getLocalBounds().toFloat().withSizeKeepingCentre ((float) getWidth(), 4.0f);
    g.setColour (darkStage ? juce::Colour (0xFF3A3D3F) : colour (Role::hair));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (colour (Role::orange));
    g.fillRoundedRectangle (track.withWidth (track.getWidth() * (float) progress), 2.0f);
}

void PlainSeekBar::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled() && onSeek && getWidth() > 0)
        onSeek (juce::jlimit (0.0, 1.0, (double) e.x / getWidth()));
}
} // namespace qvtest
