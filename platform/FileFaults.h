#pragma once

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
    writeAccess // asking whether a path may be written (hasWriteAccess)
};

// The next `skip` calls of the step succeed, then the one after fails with `errorNumber` (an errno
// value), once. Several faults may be queued. Process-wide; meant for tests only.
void injectFileFault (FileStep step, int errorNumber, int skip = 0);
void clearFileFaults();

// Called by the platform's own file operations: true (with the errno to report) when this call
// of the step must fail.
bool takeInjectedFault (FileStep step, int& errorNumber);
} // namespace marrowick::platform
