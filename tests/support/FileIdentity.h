#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

namespace qvtest
{
// The file a path names (its link followed), to tell a second name of one file from a copy of it;
// 0 when nothing is there.
inline ino_t inodeOf (const juce::File& f)
{
    struct stat info {};
    return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}
} // namespace qvtest
