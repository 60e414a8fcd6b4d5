#pragma once

#include "support/TempDir.h"

#include <juce_core/juce_core.h>

#include <string>

namespace qvtest
{
// An xdg-open stand-in in a folder of its own: run, it records the arguments it was given and its
// process id, and ends at once. The folder goes first on PATH for the scope.
class FakeFolderOpener
{
public:
    FakeFolderOpener();
    ~FakeFolderOpener();
    FakeFolderOpener (const FakeFolderOpener&) = delete;
    FakeFolderOpener& operator= (const FakeFolderOpener&) = delete;

    // Waits for the opener to have run (the test program ends with a message if it never does):
    // its arguments after the program name, one per line, and its process id.
    std::string argumentsOnceRun() const;
    int processIdOnceRun() const;

    // True once no process of that id remains, not even one that ended and was never collected
    // (a zombie); false when it is still there after a generous wait.
    static bool processIsGone (int processId);

private:
    TempDir temp;
    juce::File bin = temp / "bin";
    std::string previousPath;
};
} // namespace qvtest
