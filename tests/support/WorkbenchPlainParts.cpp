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

PlainRecipe::PlainRecipe()
{
    model.setTitle ("Model");
    model.addItem ("Sound", 1);
    model.addItem ("Music", 2);
    model.setSelectedId (1, juce::dontSendNotification);
    model.onChange = [this] {
        options.modelId = model.getSelectedId() == 2 ? "small-music" : "small-sfx";
        if (onChange)
            onChange (options, durationSec, candidates);
    };
    addAndMakeVisible (model);
}

void PlainRecipe::syncFrom (const GenerationOptions& o, double seconds, int count)
{
    options = o;
    durationSec = seconds;
    candidates = count;
    model.setSelectedId (o.modelId == "small-music" ? 2 : 1, juce::dontSendNotification);
}

void PlainRecipe::setMusicAvailable (bool available) { model.setItemEnabled (2, available); }

void PlainRecipe::resized() { model.setBounds (getLocalBounds().removeFromLeft (juce::jmin (getWidth(), 180)).removeFromTop (30)); }

PlainAdvanced::PlainAdvanced()
{
    close.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (close);
}

void PlainAdvanced::paint (juce::Graphics& g) { g.fillAll (colour (Role::paper).withAlpha (0.92f)); }

void PlainAdvanced::resized() { close.setBounds (getLocalBounds().withSizeKeepingCentre (120, 36)); }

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

PlainQuickStart::PlainQuickStart()
{
    browse.setName ("primary");
    browse.onClick = [this] {
        if (onBrowse)
            onBrowse();
    };
    addAndMakeVisible (browse);
}

void PlainQuickStart::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (colour (Role::card));
    g.fillRoundedRectangle (box, 12.0f);
    auto text = getLocalBounds().reduced (40, 36);
    g.setColour (colour (Role::ink));
    g.setFont (marrowick::visual::monoFont (18.0f, juce::Font::bold));
    g.drawText ("QUICK START", text.removeFromTop (30), juce::Justification::centredLeft);
    g.setColour (colour (Role::muted));
    g.setFont (marrowick::visual::uiFont (14.0f));
    g.drawFittedText ("Describe a sound below and press GENERATE.", text.removeFromTop (40), juce::Justification::centredLeft, 2);
}

void PlainQuickStart::resized() { browse.setBounds (40, getHeight() - 76, 170, 40); }
} // namespace qvtest
