/*
 * Launches the file browser on a parent folder; a missing file or a directory gives false first.
 */
#include "lab/RevealFile.h"

#include "platform/FileBrowser.h"

namespace marrowick::lab
{
bool revealFileInBrowser (const juce::File& file)
{
    return file.existsAsFile() && platform::openFolderInFileBrowser (file.getParentDirectory());
}
} // namespace marrowick::lab
