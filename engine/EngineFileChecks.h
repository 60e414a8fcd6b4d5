#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace marrowick
{
// The cancel check passed to every long engine-setup operation: returns true when the operation
// must stop. An empty one never cancels. It may be called from several threads at once.
using ShouldCancel = std::function<bool()>;

inline bool cancelRequested (const ShouldCancel& cancel) { return cancel && cancel(); }

// The installation folder of a launcher at "launcher/launcher.exe" (names compared exactly), or empty.
juce::File engineFolderFromLauncher (const juce::File& launcher);

// An existing directory whose canonical path is its own path and with no link on its way to the root.
bool isRealDirectory (const juce::File& folder);

// A regular file that lies below `folder` by path and by canonical path, with no link between the
// file and the folder (the folder itself is not examined).
bool isInsideFolder (const juce::File& file, const juce::File& folder);

// True when the path's own status cannot be read or the path is a symbolic link.
bool isReparsePointOrMissing (const juce::File& path);

// A harmless "/"-separated relative path: no empty, "." or ".." part, no backslash, colon, tab, CR, LF.
bool isSafeRelativePath (const juce::String& text);

// Appends every regular file below `folder` (which must lie at or below `base`) to `list`, without
// following links; false on a link, any non-regular entry, an enumeration error or a cancel.
bool listRegularFiles (const juce::File& base, const juce::File& folder, juce::Array<juce::File>& list,
                       const ShouldCancel& cancel);

// The path of `file` relative to `base` with "/" separators. Only the system's own separator is
// turned into "/": a backslash inside a name on this system stays, so the path is not mistaken for a safe one.
juce::String relativePathWithSlashes (const juce::File& file, const juce::File& base);

// SHA-256 of a regular file as 64 lower-case hexadecimal digits, or empty (error or cancel).
juce::String fileSha256 (const juce::File& file, const ShouldCancel& cancel);
} // namespace marrowick
