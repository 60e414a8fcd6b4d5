#pragma once

#include <optional>

namespace marrowick::platform
{
// The file steps that tests can make fail. Running as root defeats permission tricks, so a test
// that needs a failing link, write or move asks for it here instead.
enum class FileStep
{
    write,     // writing bytes to a new file
    flush,     // flushing a written file to the disk
    move,      // moving a file over or onto a target
    hardLink,  // creating a hard link
    copy,      // copying bytes into a new file
    read,      // reading a whole file
    lookUp,    // reading one path's own attributes (readAttributes; not the walk up its folders)
    writeAccess, // asking whether a path may be written (hasWriteAccess)
    createFolder, // creating one new folder (createNewFolder)
    probe      // writing and flushing a probe file (writeProbeFile)
};

// The system error an injected fault stands for; each platform form reports it as its own error.
enum class FileFault
{
    ioError,        // the device failed
    diskFull,       // no space left
    accessDenied,   // no permission (on the path or a folder above it)
    notFound,       // nothing at that path
    otherVolume,    // a link across volumes
    notPermitted,   // the file system forbids the operation (no hard links here)
    notSupported    // the file system does not offer the operation
};

// The next `skip` calls of the step succeed, then the one after fails with `fault`, once. Several
// faults may be queued. Process-wide; meant for tests only.
void injectFileFault (FileStep step, FileFault fault, int skip = 0);
void clearFileFaults();

// Called by the platform's own file operations: the fault this call of the step must fail with,
// or nothing.
std::optional<FileFault> takeInjectedFault (FileStep step);
} // namespace marrowick::platform
