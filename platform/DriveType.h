#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::platform
{
enum class DriveType
{
    unknown,  // the file system could not be asked
    fixed,    // a local drive
    network   // NFS, SMB/CIFS, FUSE, 9P, AFS
};

DriveType driveTypeOf (const juce::File& path);

// For tests: every path at or below `folder` answers as if a file system of the given statfs type
// (for example 0x6969, NFS) were mounted there. Process-wide until cleared.
void simulateFileSystemType (const juce::File& folder, std::uint32_t fileSystemType);
void clearSimulatedFileSystemTypes();
} // namespace marrowick::platform
