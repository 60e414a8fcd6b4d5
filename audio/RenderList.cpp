/*
 * Pairs each WAV in the package's render folder with its provenance sidecar and takes the title
 * and length from that sidecar, so the audio itself is never opened here.
 */
#include "audio/RenderList.h"

#include "audio/RenderProvenance.h"
#include "core/JsonValues.h"

#include <algorithm>

namespace marrowick::lab
{
std::vector<SourceItem> listRenders (const juce::File& packageFolder)
{
    // Holds the modification time read once per file, so the sort compares fixed values and does
    // not query the disk.
    struct Found
    {
        SourceItem item;
        juce::Time modified;
    };
    std::vector<Found> found;
    for (const auto& file : packageFolder.getChildFile ("renders").findChildFiles (juce::File::findFiles, false, "*.wav"))
    {
        const auto sidecar = readProvenanceSidecar (provenanceFileFor (file));
        if (sidecar.isVoid())
            continue;
        const auto output = jsonMember (sidecar, "output");
        const double rate = jsonNumber (jsonMember (output, "sampleRate"), 0.0);
        const double frames = jsonNumber (jsonMember (output, "frames"), 0.0);
        SourceItem item;
        item.kind = SourceItem::projectRender;
        item.file = file;
        item.title = "Render r" + jsonMember (jsonMember (sidecar, "project"), "revision").toString();
        // Guards the division: 96000 frames at 48000 give 2.0 seconds, while a rate of 0 gives a
        // length of 0 and still lists the render.
        item.durationSeconds = rate > 0.0 ? frames / rate : 0.0;
        found.push_back ({ std::move (item), file.getLastModificationTime() });
    }
    std::sort (found.begin(), found.end(), [] (const Found& a, const Found& b) { return a.modified > b.modified; });

    std::vector<SourceItem> items;
    items.reserve (found.size());
    for (auto& f : found)
        items.push_back (std::move (f.item));
    return items;
}
} // namespace marrowick::lab
