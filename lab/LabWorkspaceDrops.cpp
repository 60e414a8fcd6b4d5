#include "lab/LabWorkspace.h"
#include "lab/TimelineDrops.h"

namespace marrowick::lab
{
bool LabWorkspace::isInterestedInFileDrag (const juce::StringArray& files)
{
    return timeline::isWavFileList (files);
}

void LabWorkspace::filesDropped (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files))
        control.addSoundPaths (files, {}, engine.position());
}
} // namespace marrowick::lab
