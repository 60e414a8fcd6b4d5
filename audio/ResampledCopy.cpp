/*
 * Converts a render into the Library's 44.1 kHz float format in one pass: open and measure, stop
 * early if the target already fits, load the whole file, resample each channel, then write to a
 * temporary file and move it into place. isFinishedCopy decides both the early stop and the
 * outcome when the final move is refused.
 */
#include "audio/ResampledCopy.h"

#include "audio/FloatWavFile.h"
#include "audio/OfflineBounce.h"
#include "audio/Resampler.h"
#include "core/AtomicWrite.h"
#include "core/WavChecks.h"

#include <cmath>
#include <limits>

namespace marrowick::lab
{
namespace
{
// Compares format and length only; the samples are not looked at.
bool isFinishedCopy (const juce::File& file, int channels, int64_t frames)
{
    const auto reader = openWavReader (file);
    return reader != nullptr && reader->sampleRate == (double) libraryCopyRate && (int) reader->numChannels == channels
           && reader->lengthInSamples == frames && reader->usesFloatingPointData && reader->bitsPerSample == 32;
}
} // namespace

juce::Result writeResampledCopy44k (const juce::File& sourceRender, const juce::File& target)
{
    const auto fail = [] (const char* sentence) { return juce::Result::fail (sentence); };

    const auto reader = openWavReader (sourceRender);
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0
        || reader->lengthInSamples > std::numeric_limits<int>::max())
        return fail (copy_text::unreadable);
    const int channels = (int) std::min<unsigned int> (reader->numChannels, 2);
    const int sourceRate = (int) std::lround (reader->sampleRate);
    const auto sourceFrames = (int64_t) reader->lengthInSamples;
    // In double and floored, as the Library expects: 48000 frames at 48 kHz give 44099.
    const double ratio = reader->sampleRate / (double) libraryCopyRate;
    // A ratio that is exact in double loses no frame: 88200 frames at 88200 Hz give 44100.
    const auto frames = (int64_t) std::floor ((double) sourceFrames / ratio);

    // A low source rate lengthens the copy: 1.5 billion frames at 22050 Hz would become 3 billion,
    // too many for the int casts below.
    if (frames > std::numeric_limits<int>::max())
        return fail (copy_text::notWritten);
    if (isFinishedCopy (target, channels, frames))
        return juce::Result::ok();

    juce::AudioBuffer<float> source;
    if (! readWholeWav (*reader, source))
        return fail (copy_text::unreadable);

    // At least one frame is allocated even when the copy is empty, as for a single frame at 48
    // kHz, which floors to 0.
    juce::AudioBuffer<float> converted (channels, (int) std::max<int64_t> (frames, 1));
    for (int c = 0; c < channels; ++c)
        resample (source.getReadPointer (c), sourceFrames, sourceRate, converted.getWritePointer (c), frames, libraryCopyRate);

    // A copy found wanting is removed first, so the no-replace move below never takes the place of
    // one that another writer completes meanwhile.
    if (target.exists() && ! target.deleteFile())
        return fail (copy_text::notWritten);
    AtomicWrite write (target);
    FloatWavFile wav;
    if (wav.open (write.temporary(), (double) libraryCopyRate, channels, renderStreamBufferBytes) != FloatWavFile::Failure::none)
        return fail (copy_text::notWritten);
    // finish runs only if the samples were written, and both must succeed before the file may be
    // moved.
    const bool written = wav.write (converted.getArrayOfReadPointers(), (int) frames) && wav.finish().wasOk();
    if (! written)
    {
        wav.remove();
        return fail (copy_text::notWritten);
    }
    // A refused move can mean that another writer got there first; its file is accepted if it
    // reads as the expected copy.
    if (! write.moveOverTarget (false))
        return isFinishedCopy (target, channels, frames) ? juce::Result::ok() : fail (copy_text::notWritten);
    return juce::Result::ok();
}
} // namespace marrowick::lab
