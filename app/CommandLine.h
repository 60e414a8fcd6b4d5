#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The built-in verification switches: each, as an exact token, ends the program with exit code 2.
const juce::StringArray& verificationSwitches();

// The command line split at blanks, line feeds, carriage returns and tabs, double-quoted parts kept
// together (quotes included).
juce::StringArray commandLineTokens (const juce::String& commandLine);

// True when any token equals one of the switches exactly, in letter case too.
bool holdsVerificationSwitch (const juce::String& commandLine);
} // namespace marrowick
