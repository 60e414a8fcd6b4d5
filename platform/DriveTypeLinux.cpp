#include "platform/DriveType.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <sys/vfs.h>
#include <utility>
#include <vector>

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

std::mutex simulatedMutex;
std::vector<std::pair<juce::File, std::uint32_t>> simulatedTypes;

std::optional<std::uint32_t> simulatedTypeOf (const juce::File& path)
{
    const std::lock_guard<std::mutex> hold (simulatedMutex);
    for (const auto& [folder, type] : simulatedTypes)
        if (path == folder || path.isAChildOf (folder))
            return type;
    return std::nullopt;
}
} // namespace

void simulateFileSystemType (const juce::File& folder, std::uint32_t fileSystemType)
{
    const std::lock_guard<std::mutex> hold (simulatedMutex);
    simulatedTypes.emplace_back (folder, fileSystemType);
}

void clearSimulatedFileSystemTypes()
{
    const std::lock_guard<std::mutex> hold (simulatedMutex);
    simulatedTypes.clear();
}

DriveType driveTypeOf (const juce::File& path)
{
    struct statfs info {};
    if (path.getFullPathName().isEmpty() || ::statfs (path.getFullPathName().toRawUTF8(), &info) != 0)
        return DriveType::unknown;
    const auto type = simulatedTypeOf (path).value_or ((std::uint32_t) info.f_type);
    for (auto magic : networkFileSystems)
        if (type == magic)
            return DriveType::network;
    return DriveType::fixed;
}
} // namespace marrowick::platform
