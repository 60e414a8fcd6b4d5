/*
 * Builds the one-clip project to render as an AI run's source and picks a free file name for it.
 */
#include "lab/ClipAiSource.h"

#include "model/DragOut.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
Project clipSourceProject (const Project& project, const juce::String& clipId)
{
    Project only = project;
    // Only the copy is emptied; the clip is looked up in the original, so the pointers found below
    // stay valid.
    only.tracks.clear();
    only.masterGainDb = 0.0;
    only.masterInserts.clear();
    only.masterEq = ChannelEq {};
    only.renderRange.reset();
    const Track* holder = nullptr;
    const auto* clip = findClip (project, clipId, &holder);
    if (clip == nullptr || holder == nullptr)
        return only;
    Track track = *holder;
    track.gainDb = 0.0;
    track.pan = 0.0;
    track.mute = false;
    track.solo = false;
    track.inserts.clear();
    track.channelEq = ChannelEq {};
    Clip moved = *clip;
    moved.timelineStartFrame = 0;
    track.clips = { moved };
    only.tracks.push_back (std::move (track));
    return only;
}

juce::File clipSourceTarget (const juce::File& projectFolder, const juce::String& trackName, int64_t revision)
{
    const auto folder = projectFolder.getChildFile ("ai-sources");
    const auto stem = safeSoundName (trackName) + "_r" + juce::String (revision);
    auto file = folder.getChildFile (stem + ".wav");
    // Counting starts at 2 because the plain name is the first: after "Kick_r3.wav" comes
    // "Kick_r3_2.wav". The folder is not created here.
    for (int n = 2; file.exists(); ++n)
        file = folder.getChildFile (stem + "_" + juce::String (n) + ".wav");
    return file;
}
} // namespace marrowick::lab
