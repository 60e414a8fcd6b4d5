#pragma once

#include "braxel/workbench/SoundExport.h"

#include <map>

namespace marrowick
{
// The copies of sounds dragged out of the workbench, one per source file and name, staged as a drag
// starts so that the drop can carry the file at once without the message thread touching a file.
// Each drag stages again (the copy may have gone since); an identical copy is reused by the staging.
class DragOutCopies
{
public:
    struct Copy
    {
        enum class State
        {
            staging,
            staged,
            failed
        };
        State state = State::staging;
        juce::File file;
        juce::String error;
        juce::uint64 ticket = 0;
        bool dropWaits = false; // a drop found it staging: the copy is dragged out once it is ready
    };

    // A staging begins; its ticket names it.
    juce::uint64 begin (const DragOutStaging& staging);
    // The staging with that ticket is done; null when a later one replaced it.
    Copy* finish (const DragOutStaging& staging, juce::uint64 ticket, const Outcome<juce::File>& staged);
    Copy* find (const DragOutStaging& staging);

private:
    static juce::String keyOf (const DragOutStaging& staging);
    std::map<juce::String, Copy> copies;
    juce::uint64 lastTicket = 0;
};
} // namespace marrowick
