#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The connection part of the Diagnostics report: the runtime connection file, the folders, the
// saved and registered launcher, the engine flags given by the caller, the installation candidates
// and the action to take. Local paths appear only when includePaths is true. Only reads.
juce::String connectionDiagnosticsReport (bool includePaths, bool engineVerified, bool engineConnected,
                                          bool engineReady, const juce::String& buildId);
} // namespace marrowick
