/*
 * Renders a stereo sound from a recipe by arithmetic alone: the class, given or guessed from the
 * prompt, picks the generators, which run once per channel into a buffer of doubles. Some
 * generators overwrite that buffer and others add to it, which matters when they are layered. A
 * one-shot is then faded and scaled, while a loop has its tail folded onto its start and is only
 * scaled. Noise values are drawn in sequence, so adding, dropping or reordering a draw changes the
 * sound of existing seeds.
 */
#include "standin/Synthesiser.h"

#include "standin/WavCodec.h"

#include <cmath>
#include <vector>

namespace marrowick::standin
{
namespace
{
constexpr double twoPi = 6.283185307179586;

// splitmix64: a small generator whose sequence depends only on the seed.
struct Noise
{
    uint64_t state;
    explicit Noise (uint64_t seed) : state (seed ^ 0x9e3779b97f4a7c15ull) {}
    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fit a double exactly, so the result runs from 0 up to but not including 1.
    double uniform() { return (double) (next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Noise)
};

// Note 69 is 440 Hz and every 12 notes double it, so note 57 gives 220 Hz.
double midiToHz (double midi) { return 440.0 * std::pow (2.0, (midi - 69.0) / 12.0); }

// A resonant band-pass (state-variable filter), enough to colour noise.
struct BandPass
{
    double low = 0, band = 0, f, q;
    // The 16 kHz cap keeps the sine's argument below a quarter turn, where f still rises with hz.
    // A higher resonance means a smaller q, less damping and a longer ring.
    BandPass (double hz, double resonance) : f (2.0 * std::sin (juce::MathConstants<double>::pi * juce::jmin (hz, 16000.0) / engineSampleRate)), q (1.0 / resonance) {}
    double process (double in)
    {
        // The order is part of the filter: low moves by the previous band value, then high is
        // taken from the new low.
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        return band;
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandPass)
};

struct OnePoleLow
{
    double state = 0, a;
    // The share of the gap between state and input that is closed at each sample: close to 0 for a
    // low cutoff, towards 1 for a high one.
    explicit OnePoleLow (double hz) : a (1.0 - std::exp (-twoPi * hz / engineSampleRate)) {}
    double process (double in) { return state += a * (in - state); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePoleLow)
};

using Mono = std::vector<double>;

bool contains (const std::string& text, const char* word) { return text.find (word) != std::string::npos; }

// The prompt's own share of the noise, so that one seed and class give each prompt its own sound
// (FNV-1a over the prompt's bytes) rather than the same sound under several prompts.
uint64_t promptVoice (const std::string& prompt)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    // Read as unsigned, since a signed char would spread its sign over the upper bits and make
    // non-ASCII prompts sound different between platforms.
    for (const unsigned char c : prompt)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// The first test wins, so a prompt with both "short" and "long" gets 0.5. Words match anywhere in
// the text and only in lower case, which synthesise sees to beforehand.
double promptTail (const std::string& prompt)
{
    return contains (prompt, "short") || contains (prompt, "tight") ? 0.5 : contains (prompt, "long") ? 1.8 : 1.0;
}

// Brightness 0.6 gives 5700 Hz; "dark" lowers that to 1995 Hz, "bright" raises it to 10260 Hz, and
// both together give 3591 Hz.
double promptCutoff (const SynthesisRecipe& r)
{
    double cutoff = 1500.0 + 7000.0 * r.brightness;
    if (contains (r.prompt, "dark") || contains (r.prompt, "warm"))
        cutoff *= 0.35;
    if (contains (r.prompt, "bright") || contains (r.prompt, "airy"))
        cutoff *= 1.8;
    return cutoff;
}

void kick (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootHz)
{
    const double decay = (0.25 + 0.35 * r.body) * promptTail (r.prompt);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / engineSampleRate;
        // The pitch starts at six times the root and drops towards it with a time constant of 30
        // ms.
        const double hz = rootHz + rootHz * 5.0 * std::exp (-t / 0.03);
        // The phase is summed sample by sample because the pitch changes; multiplying the current
        // pitch by the time would bend it wrongly.
        phase += twoPi * hz / engineSampleRate;
        // Noise is drawn only during the first 4 ms, so the click also settles how many values a
        // later hit finds used up.
        const double click = t < 0.004 ? noise.bipolar() * (1.0 - t / 0.004) * 0.5 : 0.0;
        out[i] = std::sin (phase) * std::exp (-t / decay) + click;
    }
}

// Sends one short noise burst through three band-passes side by side and sums them. The metallic
// form adds four sines whose ratios are not whole numbers, which gives the bell-like clang. It
// overwrites the buffer.
void struck (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootHz, bool metallic)
{
    BandPass bands[] { { rootHz * 2.0, 8.0 }, { rootHz * 5.3, 12.0 }, { promptCutoff (r), 4.0 } };
    const double decay = (metallic ? 0.6 : 0.18) * promptTail (r.prompt);
    const double partials[] { 1.0, 2.76, 5.40, 8.93 };
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / engineSampleRate;
        const double n = noise.bipolar() * std::exp (-t / (decay * 0.3));
        double v = 0;
        // By reference, because each filter carries its state from sample to sample.
        for (auto& b : bands)
            v += b.process (n);
        if (metallic)
            for (const double p : partials)
                v += 0.2 * std::sin (twoPi * rootHz * 2.0 * p * t) * std::exp (-t / (decay / p));
        out[i] = v * std::exp (-t / decay);
    }
}

void sustained (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootHz)
{
    // In semitones; such small offsets make the three saws beat slowly against each other.
    const double detune[] { -0.07, 0.0, 0.06 };
    // Braced initialisers run from left to right, so the three draws keep a fixed order.
    double phases[3] { noise.uniform(), noise.uniform(), noise.uniform() };
    OnePoleLow filter (promptCutoff (r) * 0.5);
    const double length = (double) out.size() / engineSampleRate;
    // Bounded by shares of the length that add up to 0.7, so the ramps never overlap: a 1 s sound
    // gets 0.3 s of attack and 0.4 s of release.
    const double attack = juce::jmin (0.4, length * 0.3), release = juce::jmin (0.8, length * 0.4);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / engineSampleRate;
        double v = 0;
        for (int k = 0; k < 3; ++k)
        {
            phases[k] += rootHz * std::pow (2.0, detune[k] / 12.0) / engineSampleRate;
            // Phases count in turns; keeping only the fraction holds the saw between -1 and 1.
            phases[k] -= std::floor (phases[k]);
            v += 2.0 * phases[k] - 1.0; // saw
        }
        const double env = juce::jmin (1.0, t / attack) * juce::jmin (1.0, (length - t) / release);
        const double wobble = 1.0 + 0.2 * std::sin (twoPi * 0.3 * t);
        out[i] = filter.process (v / 3.0) * env * wobble;
    }
}

void sweep (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootHz, bool upwards)
{
    double phase = 0;
    const double length = (double) out.size() / engineSampleRate;
    BandPass band (rootHz * 4.0, 3.0);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / engineSampleRate;
        // Position in the sweep, from 0 to 1 upwards or from 1 to 0 downwards. It drives both
        // pitch and level.
        const double x = upwards ? t / length : 1.0 - t / length;
        // Four octaves in all: x = 0 is the root and x = 1 is sixteen times the root.
        const double hz = rootHz * std::pow (2.0, 4.0 * x);
        phase += twoPi * hz / engineSampleRate;
        // Retunes the running filter two octaves above the tone; building a new one here would
        // lose its state.
        band.f = 2.0 * std::sin (juce::MathConstants<double>::pi * juce::jmin (hz * 4.0, 16000.0) / engineSampleRate);
        // Rising, the level grows from nothing with x; falling, it goes from full to a tenth.
        out[i] = (0.6 * std::sin (phase) + 0.8 * band.process (noise.bipolar())) * (upwards ? x : 1.0 - 0.9 * (1.0 - x)) * (0.3 + r.brightness);
    }
}

// Karplus-Strong: a noise burst circulating in a damped delay line.
void plucked (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootHz, size_t start, size_t length)
{
    // The line's length sets the pitch in whole samples: 220 Hz gives 200. At least two are
    // needed, since each value is averaged with its neighbour.
    const auto period = (size_t) juce::jmax (2.0, engineSampleRate / rootHz);
    std::vector<double> line (period);
    for (auto& v : line)
        v = noise.bipolar();
    // Loss per trip round the line: brightness 0.6 gives 0.992, and "short" lowers it to 0.982.
    const double damping = 0.996 - 0.01 * (1.0 - r.brightness) - (contains (r.prompt, "short") ? 0.01 : 0.0);
    for (size_t i = 0; i < length && start + i < out.size(); ++i)
    {
        const size_t k = i % period;
        const double v = line[k];
        // Averaging neighbours takes away high frequencies on every trip, so the tone grows duller
        // as it fades.
        line[k] = damping * 0.5 * (v + line[(k + 1) % period]);
        // Adds instead of writing, so notes that overlap ring on together.
        out[start + i] += v;
    }
}

void rhythm (Mono& out, const SynthesisRecipe& r, Noise& noise, double bpm)
{
    // At 120 bpm a step is 5512 samples.
    const auto step = (size_t) (engineSampleRate * 60.0 / bpm / 4.0); // sixteenths
    // Drawn once for the whole sound, so every bar repeats the same pattern.
    const uint64_t pattern = noise.next();
    for (size_t s = 0; s * step < out.size(); ++s)
    {
        const size_t at = s * step;
        const int inBar = (int) (s % 16);
        // A hit may ring over the next step, but is cut to what is left so that the mixing loop
        // stays inside the buffer.
        Mono hit (juce::jmin (step * 2, out.size() - at));
        // Steps 0, 4, 8 and 12 are kicks in every bar; steps 2, 6, 10 and 14 only when their
        // pattern bit is set.
        if (inBar % 4 == 0 || (((pattern >> inBar) & 1) != 0 && inBar % 2 == 0))
            kick (hit, r, noise, 50.0);
        else if (inBar == 4 || inBar == 12)
            struck (hit, r, noise, 180.0, false);
        else
        {
            for (size_t i = 0; i < hit.size(); ++i)
                hit[i] = noise.bipolar() * std::exp (-(double) i / (engineSampleRate * 0.015)) * 0.3;
        }
        for (size_t i = 0; i < hit.size(); ++i)
            out[at + i] += hit[i];
    }
}

void arpeggio (Mono& out, const SynthesisRecipe& r, Noise& noise, double rootMidi, double bpm)
{
    const auto step = (size_t) (engineSampleRate * 60.0 / bpm / 2.0); // eighths
    const int intervals[] { 0, 3, 7, 10, 12, 7 };
    for (size_t s = 0; s * step < out.size(); ++s)
        plucked (out, r, noise, midiToHz (rootMidi + intervals[(s + (size_t) (noise.next() % 2)) % 6]), s * step, step * 2);
}

void glitch (Mono& out, Noise& noise)
{
    size_t at = 0;
    while (at < out.size())
    {
        // Blocks last 10 to 70 ms, so the position always advances. All three values are drawn for
        // a silent block too, which keeps the sequence in step.
        const auto length = (size_t) (engineSampleRate * (0.01 + 0.06 * noise.uniform()));
        const double hz = 100.0 + 2000.0 * noise.uniform();
        const bool on = noise.uniform() > 0.3;
        for (size_t i = 0; i < length && at + i < out.size(); ++i)
            out[at + i] = on ? (std::fmod ((double) i * hz / engineSampleRate, 1.0) < 0.5 ? 0.5 : -0.5) : 0.0;
        at += length;
    }
}

// MIDI notes, from 31 (about 49 Hz) for the lowest classes to 57 (220 Hz) for those not named
// here.
int defaultRoot (const std::string& cls)
{
    if (cls == "kick" || cls == "kick_layer" || cls == "sub")
        return 31;
    if (cls == "bass_hit" || cls == "bass_stab")
        return 36;
    if (cls == "pad" || cls == "drone" || cls == "atmosphere" || cls == "texture" || cls == "granular")
        return 48;
    return 57;
}
} // namespace

std::string guessSampleClass (const std::string& promptText, bool music)
{
    const auto prompt = juce::String (promptText).toLowerCase().toStdString();
    // Table order decides, not order in the prompt: "drum loop" gives loop_rhythmic because "drum"
    // stands before "loop", while "kick drum loop" gives kick. A new keyword must go ahead of any
    // more general one it should beat.
    static const std::pair<const char*, const char*> keywords[] {
        { "kick", "kick" },        { "sub", "sub" },           { "bass", "bass_hit" },     { "pluck", "pluck" },
        { "lead", "lead_oneshot" }, { "stab", "tonal_stab" },  { "pad", "pad" },           { "drone", "drone" },
        { "atmos", "atmosphere" }, { "ambien", "atmosphere" }, { "riser", "riser" },       { "rise", "riser" },
        { "downlift", "downlifter" }, { "impact", "impact" },  { "hit", "perc_hit" },      { "metal", "metallic_fx" },
        { "alien", "alien_fx" },   { "laser", "laser_zap" },   { "zap", "laser_zap" },     { "glitch", "glitch" },
        { "texture", "texture" },  { "grain", "granular" },    { "drum", "loop_rhythmic" }, { "beat", "loop_rhythmic" },
        { "loop", "loop_tonal" },  { "arp", "loop_tonal" },    { "snare", "perc_hit" },    { "clap", "perc_hit" },
    };
    for (const auto& [word, cls] : keywords)
        if (prompt.find (word) != std::string::npos)
            return cls;
    return music ? "loop_tonal" : "other";
}

juce::AudioBuffer<float> synthesise (const SynthesisRecipe& recipe)
{
    // Never less than one frame, so a zero or negative duration still gives a buffer.
    const auto length = (size_t) juce::jmax (1.0, std::round (recipe.durationSec * engineSampleRate));
    // A loop is made longer, and what sounds past its end is laid over its start.
    const auto frames = recipe.loop ? length + (size_t) (engineSampleRate / 2) : length;
    const auto cls = recipe.sampleClass.empty() ? guessSampleClass (recipe.prompt, recipe.music) : recipe.sampleClass;
    const auto prompt = juce::String (recipe.prompt).toLowerCase().toStdString();
    // The copy carries the lower-case prompt for the word tests. The noise is seeded from the
    // prompt as written, so a change of capitals alters the noise but not the class.
    SynthesisRecipe r = recipe;
    r.prompt = prompt;
    const double rootMidi = recipe.rootMidi >= 0 ? recipe.rootMidi : defaultRoot (cls);
    const double rootHz = midiToHz (rootMidi);
    const double bpm = recipe.bpm > 0 ? recipe.bpm : 120.0;

    juce::AudioBuffer<float> audio (2, (int) frames);
    for (int channel = 0; channel < 2; ++channel)
    {
        // Each channel has its own noise, so the stereo image is wide but the tone is shared.
        Noise noise ((recipe.seed ^ promptVoice (recipe.prompt)) * 2 + (uint64_t) channel + 1);
        Mono out (frames, 0.0);
        if (cls == "kick" || cls == "kick_layer" || cls == "sub" || cls == "bass_hit")
            kick (out, r, noise, rootHz);
        else if (cls == "impact" || cls == "perc_hit")
            struck (out, r, noise, rootHz, false);
        else if (cls == "metallic_fx")
            struck (out, r, noise, rootHz, true);
        else if (cls == "pad" || cls == "drone" || cls == "atmosphere" || cls == "texture" || cls == "granular")
            sustained (out, r, noise, rootHz);
        else if (cls == "riser" || cls == "laser_zap" || cls == "alien_fx")
            sweep (out, r, noise, rootHz, cls != "laser_zap");
        else if (cls == "downlifter")
            sweep (out, r, noise, rootHz, false);
        else if (cls == "pluck" || cls == "lead_oneshot" || cls == "tonal_stab" || cls == "bass_stab")
            plucked (out, r, noise, rootHz, 0, frames);
        else if (cls == "loop_rhythmic")
            rhythm (out, r, noise, bpm);
        else if (cls == "loop_tonal")
        {
            arpeggio (out, r, noise, rootMidi, bpm);
            if (recipe.music)
                rhythm (out, r, noise, bpm);
        }
        else if (cls == "glitch")
            glitch (out, noise);
        else
        {
            // Taken by "other" and by any class name not matched above. The struck part needs its
            // own buffer because it overwrites the one it is given.
            sustained (out, r, noise, rootHz);
            Mono hit (frames, 0.0);
            struck (hit, r, noise, rootHz, false);
            for (size_t i = 0; i < frames; ++i)
                out[i] = 0.6 * out[i] + 0.4 * hit[i];
        }
        // Infinities and NaN become 0 before the narrowing to float, as one of them would upset
        // the peak measurement and the gain that follows.
        for (size_t i = 0; i < frames; ++i)
            audio.setSample (channel, (int) i, (float) juce::jlimit (-8.0, 8.0, std::isfinite (out[i]) ? out[i] : 0.0));
    }
    if (! recipe.loop)
    {
        finishSound (audio);
        return audio;
    }
    juce::AudioBuffer<float> loop (2, (int) length);
    for (int c = 0; c < 2; ++c)
    {
        loop.copyFrom (c, 0, audio, c, 0, (int) length);
        // The second modulo matters when the loop is shorter than its half-second tail: a 0.2 s
        // loop has 8820 frames, and the 22050 tail frames go round it two and a half times.
        for (size_t i = length; i < frames; ++i)
            loop.addSample (c, (int) ((i - length) % length), audio.getSample (c, (int) i));
    }
    const float peak = loop.getMagnitude (0, (int) length);
    // One gain for both channels keeps their balance, and the threshold avoids dividing by almost
    // nothing. There is no fade, which would leave a dip at the seam.
    if (peak > 1.0e-6f)
        loop.applyGain (0.891f / peak);
    return loop;
}

void finishSound (juce::AudioBuffer<float>& audio)
{
    const int frames = audio.getNumSamples();
    // 441 frames, or a quarter of a short sound so that the two fades cannot meet. Below four
    // frames it is 0 and the loop is skipped, so nothing is divided by zero.
    const int fade = juce::jmin (frames / 4, engineSampleRate / 100);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < fade; ++i)
        {
            const float gain = (float) i / (float) fade;
            audio.setSample (c, i, audio.getSample (c, i) * gain);
            audio.setSample (c, frames - 1 - i, audio.getSample (c, frames - 1 - i) * gain);
        }
    // Measured after the fades, so a peak that they lowered does not hold the level down.
    const float peak = audio.getMagnitude (0, frames);
    if (peak > 1.0e-6f)
        audio.applyGain (0.891f / peak);
}

void trimSilence (juce::AudioBuffer<float>& audio)
{
    const int frames = audio.getNumSamples();
    // One channel above the threshold is enough, so all channels are cut at the same frames.
    const auto loud = [&] (int i)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
            if (std::abs (audio.getSample (c, i)) > 1.0e-4f)
                return true;
        return false;
    };
    int first = 0, last = frames - 1;
    while (first < frames && ! loud (first))
        ++first;
    while (last > first && ! loud (last))
        --last;
    const int minimum = engineSampleRate / 20;
    // Left whole when everything is silent, when fewer than 2205 frames would remain, or when
    // there is nothing to cut.
    if (first >= frames || last - first + 1 < minimum || (first == 0 && last == frames - 1))
        return;
    juce::AudioBuffer<float> trimmed (audio.getNumChannels(), last - first + 1);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        trimmed.copyFrom (c, 0, audio, c, first, last - first + 1);
    // Replaces the caller's buffer, so its length may change and sample pointers taken earlier no
    // longer hold.
    audio = std::move (trimmed);
}
} // namespace marrowick::standin
