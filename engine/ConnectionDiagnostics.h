#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The connection part of the Diagnostics dialog: one line per fact, each ended by "\n". The safe
// form (includePaths false) holds no path at all; the private form adds every path it examined.
// It only reads. The three engine flags and the build identifier come from the dialog.
juce::String connectionDiagnosticsReport (bool includePaths, bool engineVerified, bool engineConnected, bool engineReady,
                                          const juce::String& buildId);
} // namespace marrowick
