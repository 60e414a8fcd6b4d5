// A clip's AI panel: its settings, its making and its call-out by the clip.
#include "lab/LabWorkspace.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Starts from the controller's clip AI settings. An empty prompt is filled with the lower-case
// name of the clip's track, so "Warm Bass" gives "warm bass"; a prompt already there is kept.
LabClipAi LabWorkspace::clipAiStartSettings (const juce::String& clipId) const
{
    const auto& project = cycle.project();
    const Track* holder = nullptr;
    auto settings = control.clipAiSettings();
    if (findClip (project, clipId, &holder) != nullptr && holder != nullptr && settings.prompt.isEmpty())
        settings.prompt = holder->name.toLowerCase();
    // The region is reset because one left from another clip need not fit this one.
    settings.regionStart = settings.regionEnd = 0.0;
    settings.tempo = project.tempoBpm.value_or (0.0);
    return settings;
}

// Returns null when the clip or its track can't be found, so callers must test the result.
std::unique_ptr<LabClipAiPanel> LabWorkspace::createClipAiPanel (const juce::String& clipId, const LabClipAi& settings)
{
    const auto& project = cycle.project();
    const Track* holder = nullptr;
    const auto* clip = findClip (project, clipId, &holder);
    if (clip == nullptr || holder == nullptr)
        return nullptr;
    // Frames over the project rate: 96000 frames at 48000 give 2.0 seconds.
    const double seconds = static_cast<double> (clip->timelineDurationFrames) / project.projectSampleRate;
    // The numerator is held to at least 1, and a project without a tempo counts 4 beats to the
    // bar.
    const int beatsPerBar = project.tempoBpm.has_value() ? std::max (project.numerator, 1) : 4;
    auto panel = std::make_unique<LabClipAiPanel> (holder->name, seconds, settings, beatsPerBar);
    panel->setLookAndFeel (&getLookAndFeel());
    panel->setMusicAvailable (control.generationStatus().musicAvailable);
    juce::Component::SafePointer<LabWorkspace> page (this);
    // If the page is gone the request answers false without touching the controller. The clip goes
    // by id, not pointer, because the project may change while the panel is open.
    panel->onRequest = [page, clipId] (const LabClipAi& s) { return page != nullptr && page->control.runClipAi (clipId, s); };
    return panel;
}

void LabWorkspace::openClipAi (const juce::String& clipId, juce::Point<int> screenPos)
{
    const Track* holder = nullptr;
    if (findClip (cycle.project(), clipId, &holder) == nullptr || holder == nullptr)
        return;
    if (! handOff.onRequestGeneration)
    {
        control.setStatus ("AI needs the sound engine session (BRAXEL connection).", StatusKind::error);
        return;
    }
    auto panel = createClipAiPanel (clipId, clipAiStartSettings (clipId));
    if (panel == nullptr)
        return;
    // The call-out takes ownership of the panel. With no parent component, the one-pixel target
    // area is read as screen coordinates.
    juce::CallOutBox::launchAsynchronously (std::move (panel), { screenPos.x, screenPos.y, 1, 1 }, nullptr);
}
} // namespace marrowick::lab
