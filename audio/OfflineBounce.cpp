#include "audio/OfflineBounce.h"

#include "audio/FloatWavFile.h"
#include "audio/RenderProvenance.h"
#include "audio/StripParallelRender.h"
#include "core/AtomicWrite.h"
#include "core/ContentId.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
juce::String bounce_text::missingMedia (size_t clips)
{
    return juce::String ((juce::uint64) clips)
           + " audible clip(s) have missing media. Locate or remove them before bouncing; LAB does not render silence in their place.";
}

namespace
{
// The largest absolute sample of the first n frames of both channels.
float levelOf (const juce::AudioBuffer<float>& buffer, int n)
{
    float level = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (c), n);
        level = std::max ({ level, std::abs (range.getStart()), std::abs (range.getEnd()) });
    }
    return level;
}

bool isSet (const std::atomic<bool>* flag)
{
    return flag != nullptr && flag->load (std::memory_order_relaxed);
}

// The samples of one render on their way into the temporary file, and the silent tail blocks held
// back until the tail sounds again or ends.
class RenderWriter
{
public:
    RenderWriter (FloatWavFile& f, int32_t heldFrames) : file (f), held (2, heldFrames) {}

    bool write (const juce::AudioBuffer<float>& buffer, int n)
    {
        const float* channels[] = { buffer.getReadPointer (0), buffer.getReadPointer (1) };
        return file.write (channels, n);
    }

    // A silent tail block: kept aside, in order.
    void holdBack (const juce::AudioBuffer<float>& buffer, int n)
    {
        jassert (heldCount + n <= held.getNumSamples());
        for (int c = 0; c < 2; ++c)
            held.copyFrom (c, heldCount, buffer, c, 0, n);
        heldCount += n;
    }

    // Writes the held blocks; answers how many frames that was (-1 on a failed write).
    int64_t releaseHeld()
    {
        const int64_t count = heldCount;
        heldCount = 0;
        if (count == 0)
            return 0;
        return write (held, (int) count) ? count : -1;
    }

private:
    FloatWavFile& file;
    juce::AudioBuffer<float> held;
    int heldCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderWriter)
};
} // namespace

BounceResult bounceOffline (const Project& project, const MixSnapshot& snapshot, const juce::File& target,
                            const std::atomic<bool>* cancelFlag, const RenderProgress& progress)
{
    BounceResult result;
    result.sampleRate = project.projectSampleRate;
    result.revision = project.revision;
    const auto refuse = [&result] (const juce::String& sentence) {
        result.error = sentence;
        return result;
    };

    if (! snapshot.missingClipIds.empty())
        return refuse (bounce_text::missingMedia (snapshot.missingClipIds.size()));

    int64_t start = 0, end = snapshot.lengthFrames;
    if (project.renderRange)
    {
        start = project.renderRange->startFrame;
        end = project.renderRange->endFrame;
    }
    if (start >= end)
        return refuse (bounce_text::emptyRange);
    if (target.exists())
        return refuse (bounce_text::targetExists);
    if (target.getParentDirectory().createDirectory().failed())
        return refuse (bounce_text::noFolder);

    // Earlier versions rendered into "<name>.part"; one a crash left behind goes.
    target.getSiblingFile (target.getFileName() + ".part").deleteFile();
    AtomicWrite write (target); // declared before the file, so it removes the temporary after the file closes
    const auto& part = write.temporary();
    FloatWavFile wav;
    switch (wav.open (part, (double) project.projectSampleRate, 2, renderStreamBufferBytes))
    {
        case FloatWavFile::Failure::notCreated: return refuse (bounce_text::notCreated);
        case FloatWavFile::Failure::noWriter:   return refuse (bounce_text::noWriter);
        case FloatWavFile::Failure::none:       break;
    }
    const auto abandon = [&] (const char* sentence) {
        wav.remove();
        return refuse (sentence);
    };

    const bool withTail = (! project.renderRange || snapshot.includeTail) && snapshot.tailFrames >= 1;
    const int64_t tailLimit = withTail ? snapshot.tailFrames : 0;
    const int64_t planned = (end - start) + tailLimit;
    const int64_t halfSecond = project.projectSampleRate / 2;
    const auto heldBlocks = std::max<int64_t> (1, (halfSecond + renderBlockFrames - 1) / renderBlockFrames);

    juce::AudioBuffer<float> block (2, renderBlockFrames);
    RenderWriter writer (wav, (int32_t) (heldBlocks * renderBlockFrames));
    snapshot.reset();  // a render never depends on earlier playback
    // The tracks of a mix with effects are shared out over several threads; the samples are
    // those of MixSnapshot::render all the same.
    StripParallelRender mixRender (snapshot, renderBlockFrames, StripParallelRender::defaultThreads());
    const auto renderBlock = [&] (int64_t from, int n) {
        mixRender.render (from, block.getWritePointer (0), block.getWritePointer (1), n);
        return levelOf (block, n);
    };

    float peak = 0.0f;
    for (int64_t p = start; p < end; p += renderBlockFrames)
    {
        if (isSet (cancelFlag))
            return abandon (bounce_text::cancelled);
        const int n = (int) std::min<int64_t> (end - p, renderBlockFrames);
        peak = std::max (peak, renderBlock (p, n));
        if (! writer.write (block, n))
            return abandon (bounce_text::writeFailed);
        if (progress)
            progress (p + n - start, planned);
    }

    // The tail: up to tailLimit frames after the end, cut after the last block that sounded once
    // half a second of silence has followed it.
    int64_t tailFrames = 0;
    int64_t silentRun = 0;
    for (int64_t p = end; withTail && p < end + tailLimit && silentRun < halfSecond; p += renderBlockFrames)
    {
        if (isSet (cancelFlag))
            return abandon (bounce_text::cancelled);
        const int n = (int) std::min<int64_t> (end + tailLimit - p, renderBlockFrames);
        const float level = renderBlock (p, n);
        if (level < tailSilenceThreshold)
        {
            writer.holdBack (block, n);
            silentRun += n;
        }
        else
        {
            const auto released = writer.releaseHeld();
            if (released < 0 || ! writer.write (block, n))
                return abandon (bounce_text::writeFailed);
            tailFrames += released + n;
            peak = std::max (peak, level);
            silentRun = 0;
        }
        if (progress)
            progress (p + n - start, planned);
    }

    if (wav.finish().failed())
        return abandon (bounce_text::flushFailed);
    // The temporary must still be this render's own file, and the move never replaces a file that
    // appeared at the target meanwhile.
    if (! wav.isStillAt (part) || ! write.moveOverTarget (false))
        return abandon (bounce_text::notFinalised);

    result.file = target;
    result.tailFrames = tailFrames;
    result.frames = (end - start) + tailFrames;
    result.peak = peak;
    result.oversAboveFullScale = peak > 1.0f;
    result.sha256 = sha256OfFile (target);

    result.provenanceFile = provenanceFileFor (target);
    const auto document = buildRenderProvenance (project, snapshot, result, start);
    if (writeProvenanceSidecar (result.provenanceFile, document).failed())
        return refuse (bounce_text::provenanceFailed);
    result.ok = true;
    return result;
}
} // namespace marrowick::lab
