#include "lab/WorkspacePanels.h"

#include "audio/LabEngine.h"
#include "lab/mixer/MixerMeters.h"
#include "visual/Fonts.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
std::function<std::unique_ptr<LabPanel>()> plain (const char* name)
{
    return [name] { return std::make_unique<PlaceholderPanel> (name); };
}
} // namespace

LabPanelFactory placeholderPanels()
{
    LabPanelFactory f;
    f.sourcePanel = plain ("ADD SOUND");
    f.reviewShelf = plain ("REVIEW");
    f.processShelf = plain ("PROCESS");
    f.inspector = plain ("INSPECTOR");
    f.renderCard = plain ("RENDER");
    f.effectsBrowser = plain ("EFFECTS");
    f.mixer = [] (const Project&) { return std::make_unique<PlaceholderMixer>(); };
    return f;
}

PlaceholderPanel::PlaceholderPanel (const juce::String& name) : LabPanel (name)
{
    close.setTooltip ("Close");
    close.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (close);
}

void PlaceholderPanel::resized()
{
    close.setBounds (getWidth() - 40, 8, 32, 32);
}

void PlaceholderPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (0xFF17191A));
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (juce::Colour (0xFF2A2D2E));
    g.drawRoundedRectangle (area, 12.0f, 1.0f);
    g.setColour (juce::Colour (0xFF8E9392));
    g.setFont (visual::monoFont (10.5f, juce::Font::bold));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

PlaceholderMixer::PlaceholderMixer (std::function<double()> secondsClock)
    : LabMixerPanel ("MIXER"), seconds (std::move (secondsClock))
{
    if (! seconds)
        seconds = [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };
}

void PlaceholderMixer::updateMeters (LabEngine& engine, bool repaint)
{
    const double now = seconds();
    feedMasterMeter (engine.peakArray(), master, now, clock.advance (now));
    if (repaint)
        this->repaint();
}

const MeterState* PlaceholderMixer::meterState (const juce::String& trackIdOrMaster) const
{
    return trackIdOrMaster == "MASTER" ? &master : nullptr;
}

void PlaceholderMixer::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF8E9392));
    g.setFont (visual::monoFont (10.5f, juce::Font::bold));
    g.drawText ("MIXER", getLocalBounds(), juce::Justification::centred, false);
}
} // namespace marrowick::lab
