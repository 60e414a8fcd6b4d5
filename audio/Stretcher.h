#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand
{
class RubberBandStretcher;
}

namespace marrowick::lab
{
// Time-stretching and pitch-shifting of one block of audio, on the Rubber Band library's R3
// ("finer") engine, one channel set per object.
//
// R3 is used because it keeps the frequencies of tonal material where the R2 engine moves them by up
// to 1 % (a stretched 1 kHz sine comes out of R2 at 990 Hz), and because its short-window form is as
// fast as R2 for the cheaper preset. The default preset uses the library's high-quality pitch method
// and the cheaper preset (R3's short single window) its faster one, which measured cleaner with that
// window. The two methods differ in the order of the work: the high-quality one resamples before
// stretching for a shift down and after it for a shift up, the faster one the other way round.
//
// The library has two interfaces. The real-time one takes input as it comes; its start pad and start
// delay, handled here, are the input and output latency it reports. The offline one studies the
// whole input first and is about a fifth faster for pitch shifts, but has no choice of pitch method:
// it always resamples after stretching. The order matters, since R3 leaves steady tones clean at some
// stretch ratios and frequencies and not at others: on a chord of four tones at 0.8 and -5 semitones
// with the standard window, resampling first (the high-quality method) keeps 47 dB of signal to
// residue, the offline interface 6 dB; with the same order both interfaces measure alike. So
// preferOffline() takes the offline interface only where it works as the preset's method would: no
// shift, a shift up with the high-quality method or a shift down with the faster one. A caller that
// has the whole signal may instead shift by converting the rate itself, before or after the stretch
// as shiftsBeforeStretching says the preset's method does, and ask for no shift, so that the
// offline interface serves every preset: the real-time one converts each block with a resampler
// built for changing ratios, which costs more than the stretch itself.
// Exact lengths are the caller's rule: flush() writes up to any requested length.
//
// How the queries and steps map onto the library (values the library has no equivalent for are
// defined here):
// - seed: the library has no random generator; equal inputs always give equal outputs. The seed is
//   kept only so that it stays part of the render's recipe.
// - inputLatency: the silent frames the library wants before the first input frame (its preferred
//   start pad); outputLatency: the output frames it produces before the one aligned with input
//   frame 0 (its start delay). Both follow the time ratio and transposition set before they are read.
// - blockSamples: the analysis block the preset or configure() asked for; it chooses the library's
//   window (the short single window up to 0.1 s, else its full multi-resolution windows);
//   configure() uses the high-quality pitch method.
//   intervalSamples: the step in which input is handed to the library and output collected.
//   splitComputation has no equivalent (the library never spreads its work over calls) and is ignored.
// - tonality limit: the library has no equivalent; the limit is accepted and has no effect.
// - outputSeek: starts the output at the first input frame: the start pad of silence goes in first
//   and the start delay is dropped from the output; the given frames are then processed as usual,
//   so their output is kept (the library cannot take input without producing output for it).
// - process: hands the frames to the library and writes what it has ready to the output in order;
//   the library works in its own steps, so a call's output is not tied to its input's length.
// - flush: feeds silence until the output holds the requested number of frames (offline: collects
//   the rest of the output; the library's offline length is the time ratio times the input, so at
//   most rounding is left, filled with silence).
// The output goes into arrays given by setOutput, from frame 0 on; frames past their capacity are
// dropped. Not thread-safe; one object serves one render.
class Stretcher
{
public:
    explicit Stretcher (std::uint32_t seed);
    ~Stretcher();

    void presetDefault (int channels, int sampleRate);
    void presetCheaper (int channels, int sampleRate);
    void configure (int channels, int sampleRate, int blockSamples, int intervalSamples, bool splitComputation);

    void setTransposeSemitones (double semitones, double tonalityLimit);
    // Output frames per input frame; the library needs it before its latencies are known.
    void setTimeRatio (double outputPerInput);

    // For a caller that has its whole input before the first process(): asks for the offline
    // interface, taken when the library is first used if it gives the preset's pitch method for the
    // transposition set by then. The caller then hands that input to study() before processing it.
    void preferOffline() { offlinePreferred = true; }
    // Whether the preset's pitch method converts the rate before it stretches for this pitch scale
    // (output frequency / input frequency): the high-quality one for a shift down, the faster one
    // for a shift up.
    bool shiftsBeforeStretching (double scale) const { return scale != 1.0 && (scale < 1.0) == highQualityPitch; }
    // Offline: the library's study pass over the whole input, which process() then takes in order
    // (its last frame ends the input). Real time: nothing.
    void study (const float* const* input, int64_t frames);

    int inputLatency();
    int outputLatency();
    int blockSamples() const { return block; }
    int intervalSamples() const { return interval; }
    // The input frames outputSeek takes at this playback rate (input frames per output frame):
    // outputLatency x rate + inputLatency, in single precision.
    int outputSeekLength (float playbackRate);

    void setOutput (std::vector<float*> outputs, int64_t capacity);
    int64_t outputFrames() const { return written; }

    void outputSeek (const float* const* input, int frames);
    void process (const float* const* input, int frames);
    // False when the library stopped producing output before the length was reached.
    bool flush (int64_t totalFrames);

    std::uint32_t seed() const { return randomSeed; }
    // 3 for the R3 engine this class asks for (the library reports the engine it runs).
    int engineVersion();

private:
    RubberBand::RubberBandStretcher& library();
    void start();
    void feed (const float* const* input, int frames);
    void collect();

    std::uint32_t randomSeed;
    int channelCount = 0;
    int rate = 0;
    int block = 0;
    int interval = 0;
    bool shortWindow = false;
    bool highQualityPitch = true;
    double pitchScale = 1.0;
    double timeRatio = 1.0;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
    bool offlinePreferred = false;
    bool offline = false;
    int64_t studied = 0;
    int64_t fed = 0;
    bool started = false;
    int64_t toDrop = 0;
    std::vector<float*> outputs;
    int64_t capacity = 0;
    int64_t written = 0;
    std::vector<std::vector<float>> scratch;
    std::vector<float*> scratchPointers;
    std::vector<float> silence;
    std::vector<const float*> silencePointers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stretcher)
};
} // namespace marrowick::lab
