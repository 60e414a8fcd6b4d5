#pragma once

#include "session/SessionView.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
// The LAB workspace as the workbench's controller reaches it: it takes each session view, stops
// when the mode changes, and its edit history decides the undo and redo icons. The LAB page
// itself (a component) is the workbench's child.
class HostedLab
{
public:
    virtual ~HostedLab() = default;

    virtual void stopPlayback() = 0;
    // Each session view, with the id of the Library sound whose retrieval failed when that
    // failure is new (else empty): the LAB takes its generation status, bounce and sources.
    virtual void takeSessionView (const SessionView& view, const juce::String& newPlayFailureId) = 0;
    virtual int undoPosition() const = 0;
    virtual bool canRedo() const = 0;
};
} // namespace marrowick
