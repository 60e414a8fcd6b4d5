#include "braxel/workbench/ThumbnailRequests.h"

namespace marrowick
{
ThumbnailAsk ThumbnailRequests::askFor (const SoundItem& sound, bool fileExists, bool engineConnected)
{
    ThumbnailAsk ask;
    ask.requestThumbnail = true;
    const auto& id = sound.artifactId;
    if (sound.cached && fileExists)
    {
        if (marked.insert (id).second)
        {
            ask.markWanted = true;
            // A request made before the file was there has failed in the cache and would stay so.
            ask.forgetEarlierRequest = requestedWithoutFile.erase (id) > 0;
        }
        return ask;
    }
    requestedWithoutFile.insert (id);
    if (engineConnected && fetched.insert (id).second)
        ask.fetchQuietly = true;
    return ask;
}
} // namespace marrowick
