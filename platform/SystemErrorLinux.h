#pragma once

#include "platform/FileFaults.h"

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// For the Linux forms only: the system's sentence for an error number.
juce::String systemErrorText (int errorNumber);

// A failed result with the sentence of the error the last system call left, after
// "<context>: " when a context is given.
juce::Result systemFailure (const char* context = nullptr);
// The error number an injected fault stands for.
int errorNumberOf (FileFault fault);

// True when the step must fail now (a fault was injected for it); errno then holds its error.
bool injectedFault (FileStep step);
} // namespace marrowick::platform
