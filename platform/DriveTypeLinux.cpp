#include "platform/DriveType.h"

#include <cstdint>
#include <sys/vfs.h>

namespace marrowick::platform
{
namespace
{
// f_type magic numbers of the network file systems (linux/magic.h and the file systems' own).
// Compared on 32 bits: the kernel reports some of them sign-extended.
constexpr std::uint32_t networkFileSystems[] = {
    0x6969u,      // NFS
    0x517Bu,      // SMB
    0xFF534D42u,  // CIFS
    0xFE534D42u,  // SMB2
    0x65735546u,  // FUSE
    0x01021997u,  // 9P (v9fs)
    0x5346414Fu,  // AFS (OpenAFS)
    0x6B414653u,  // AFS (kAFS)
};
} // namespace

DriveType driveTypeOf (const juce::File& path)
{
    struct statfs info {};
    if (path.getFullPathName().isEmpty() || ::statfs (path.getFullPathName().toRawUTF8(), &info) != 0)
        return DriveType::unknown;
    for (auto magic : networkFileSystems)
        if ((std::uint32_t) info.f_type == magic)
            return DriveType::network;
    return DriveType::fixed;
}
} // namespace marrowick::platform
