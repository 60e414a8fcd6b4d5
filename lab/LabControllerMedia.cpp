/*
 * Answers what the timeline can draw for an asset, found by its content hash: whether its audio is
 * ready, and its peak table. Peaks are made on first request, either copied from the decoder or
 * built on the job thread, and then kept in peakTables. The tables are filled on the message
 * thread only.
 */
#include "lab/LabController.h"

namespace marrowick::lab
{
// Decoded audio outranks any recorded status. With neither, the asset counts as loading; a
// recorded hash mismatch means changed, and any other status means missing.
TimelineMediaState LabController::mediaState (const juce::String& sha) const
{
    if (cycle.media.count (sha) != 0)
        return TimelineMediaState::ready;
    const auto& status = opener.mediaStatus();
    const auto it = status.find (sha);
    if (it == status.end())
        return TimelineMediaState::loading;
    return it->second == DecodeResult::hashMismatch ? TimelineMediaState::changed : TimelineMediaState::missing;
}

const TimelinePeaks* LabController::peaks (const juce::String& sha) const
{
    if (const auto it = peakTables.find (sha); it == peakTables.end())
        // Painting asks first; a table the decoder did not make is built on the job thread.
        const_cast<LabController*> (this)->requestPeaks (sha);
    // Looked up a second time because requestPeaks may have filled the table within the call.
    const auto it = peakTables.find (sha);
    return it != peakTables.end() ? it->second.get() : nullptr;
}

void LabController::requestPeaks (const juce::String& sha)
{
    // The order of the tests matters: the hash is marked as requested only once audio exists, so
    // asking too early does not block a later request.
    const auto it = cycle.media.find (sha);
    if (it == cycle.media.end() || it->second == nullptr || ! peaksRequested.insert (sha).second)
        return;
    std::shared_ptr<const DecodedAsset> audio = it->second;
    // The decoder's peaks fit only if both sides use the same block size.
    if (! audio->peaks.empty() && DecodedAsset::framesPerPeak == timelinePeakBlock)
    {
        // The decoder already made them: a copy of a few thousand values.
        auto table = std::make_shared<TimelinePeaks>();
        table->peaks = audio->peaks;
        table->frames = audio->frames;
        peakTables[sha] = std::move (table);
        return;
    }
    std::weak_ptr<LabController*> weak = self;
    pool.add ([weak, audio, sha] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto table = std::make_shared<TimelinePeaks> (
            buildTimelinePeaks (audio->audio.getArrayOfReadPointers(), audio->audio.getNumChannels(), audio->frames));
        juce::MessageManager::callAsync ([weak, table, sha] {
            if (const auto alive = weak.lock())
            {
                (*alive)->peakTables[sha] = table;
                call ((*alive)->hooks.peaksArrived);
            }
        });
    });
}
} // namespace marrowick::lab
