#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
enum class DriveType
{
    unknown,  // the file system could not be asked
    fixed,    // a local drive
    network   // NFS, SMB/CIFS, FUSE, 9P, AFS
};

DriveType driveTypeOf (const juce::File& path);
} // namespace marrowick::platform
