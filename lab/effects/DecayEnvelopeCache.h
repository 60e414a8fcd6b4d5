#pragma once

#include "lab/LabWorkspaceServices.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// The reverb plot's decay envelopes: rendering one means running seconds of reverb, so it happens
// on the LAB's job thread and the plot draws the last envelope that finished. Envelopes are kept
// by their key (the parameter values and the sample rate), so returning to earlier settings costs
// nothing. One render runs at a time; settings that change while it runs are rendered next, only
// the newest of them. Message thread only, except the render itself.
class DecayEnvelopeCache
{
public:
    explicit DecayEnvelopeCache (BackgroundRunner& runner);
    ~DecayEnvelopeCache();

    // The envelope for these settings when it is ready, else the last finished one (empty before
    // the first); asks for a render when needed.
    const std::vector<float>& envelopeFor (const std::vector<float>& parameters, int sampleRate);
    // Whether the envelope last returned belongs to the settings asked for.
    bool isCurrent() const;

    // On the message thread when a render finished.
    std::function<void()> onReady;

    // For the verification runs, which never return to the message loop: the renders finished on
    // the job thread are taken now, as their posted message would (onReady included).
    void takeFinished();
    // The envelope envelopeFor last returned.
    const std::vector<float>& shownEnvelope() const;

    // Renders started so far.
    int renderCount() const;

private:
    struct State;
    std::shared_ptr<State> state;
};
} // namespace marrowick::lab
