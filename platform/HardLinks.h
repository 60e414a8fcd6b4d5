#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
enum class HardLinkOutcome
{
    linked,      // target is now a second name of source's file
    notPossible, // the file system cannot link these paths (other volume, no link support, too many links)
    failed       // nothing was created, for any other reason (target exists, no access, source missing...)
};

// Makes `target` a new name of the file `source` names; a link at source's end is linked itself,
// not followed. Never replaces an existing target. The new folder entry is not flushed: a caller
// that needs the link to survive a crash flushes target's folder.
HardLinkOutcome createHardLink (const juce::File& source, const juce::File& target);
} // namespace marrowick::platform
