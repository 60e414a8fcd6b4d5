/*
 * Keeps one map entry per source and name while a copy is staged elsewhere: a caller takes a
 * ticket from begin and hands the result back through finish with that ticket.
 */
#include "braxel/workbench/DragOutCopies.h"

namespace marrowick
{
juce::String DragOutCopies::keyOf (const DragOutStaging& staging)
{
    return staging.source.getFullPathName() + "\n" + staging.baseName;
}

juce::uint64 DragOutCopies::begin (const DragOutStaging& staging)
{
    auto& copy = copies[keyOf (staging)];
    // Drops whatever an earlier drag left here, including its file, error and dropWaits.
    copy = {};
    copy.ticket = ++lastTicket;
    return copy.ticket;
}

DragOutCopies::Copy* DragOutCopies::finish (const DragOutStaging& staging, juce::uint64 ticket, const Outcome<juce::File>& staged)
{
    auto* copy = find (staging);
    // After two begins for one key with tickets 1 and 2, a late result for 1 is ignored.
    if (copy == nullptr || copy->ticket != ticket)
        return nullptr;
    if (staged.failed())
    {
        copy->state = Copy::State::failed;
        copy->error = staged.getErrorMessage();
    }
    else
    {
        copy->state = Copy::State::staged;
        copy->file = staged.value();
    }
    return copy;
}

DragOutCopies::Copy* DragOutCopies::find (const DragOutStaging& staging)
{
    const auto it = copies.find (keyOf (staging));
    return it == copies.end() ? nullptr : &it->second;
}
} // namespace marrowick
