#include "OskenFixtures.h"

#include "audio/effects/EffectNode.h"
#include "audio/effects/OskenDsp.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace oskentest;

namespace
{
std::unique_ptr<EffectDsp> preparedDsp (const std::vector<float>& values, double rate = 48000.0)
{
    auto dsp = createEffectDsp ("osken");
    dsp->prepare (rate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    return dsp;
}

void processBlocks (EffectDsp& dsp, int blocks, float level = 0.25f, int frames = 256)
{
    std::vector<float> left ((size_t) frames, level), right ((size_t) frames, level);
    for (int b = 0; b < blocks; ++b)
        dsp.process (left.data(), right.data(), frames);
}

size_t loudestBand (const std::array<float, 96>& spectrum)
{
    return (size_t) (std::max_element (spectrum.begin(), spectrum.end()) - spectrum.begin());
}
} // namespace

TEST (OskenTelemetry, FramesArriveInOrderAndAFullRingDropsTheNewest)
{
    auto dsp = preparedDsp (findEffectType ("osken")->defaultParameters());
    OskenTelemetry t;
    EXPECT_FALSE (dsp->popMeter (t));
    for (int block = 1; block <= 5; ++block)
    {
        processBlocks (*dsp, 1);
        ASSERT_TRUE (dsp->popMeter (t));
        EXPECT_EQ (t.blockCounter, block);
    }

    // Four blocks without a reader: three slots fill, the fourth frame is dropped.
    processBlocks (*dsp, 4);
    t.blockCounter = -1;
    ASSERT_TRUE (dsp->popMeter (t));
    EXPECT_EQ (t.blockCounter, 8);
    t.blockCounter = -1;
    EXPECT_FALSE (dsp->popMeter (t));
    EXPECT_EQ (t.blockCounter, -1);  // an empty ring leaves the frame untouched

    // After a reset the counter restarts, the spectra read -120 dB, and frames of before the
    // reset are never delivered.
    processBlocks (*dsp, 2);
    dsp->reset();
    EXPECT_FALSE (dsp->popMeter (t));
    processBlocks (*dsp, 1, 0.25f, 100);  // shorter than the 256-sample hop: not analysed yet
    ASSERT_TRUE (dsp->popMeter (t));
    EXPECT_EQ (t.blockCounter, 1);
    for (float db : t.inputSpectrumDb)
        ASSERT_EQ (db, -120.0f);
}

TEST (OskenTelemetry, TheFrameCarriesTheSanitisedSettings)
{
    auto values = findEffectType ("osken")->defaultParameters();
    values[0] = 2.0f;     // GLUE
    values[1] = -30.0f;   // threshold
    values[3] = 0.75f;    // amount
    values[8] = 0.5f;     // mix
    values[9] = 0.0f;     // PEAK
    values[21] = -3.0f;   // ceiling
    auto dsp = preparedDsp (values);
    processBlocks (*dsp, 1);
    OskenTelemetry t;
    ASSERT_TRUE (dsp->popMeter (t));
    EXPECT_EQ (t.mode, osken::glue);
    EXPECT_EQ (t.detector, osken::peak);
    EXPECT_FALSE (t.reserved);
    EXPECT_FALSE (t.multiband);
    EXPECT_EQ (t.thresholdDb, -30.0f);
    EXPECT_EQ (t.amount, 0.75f);
    EXPECT_EQ (t.mix, 0.5f);
    EXPECT_EQ (t.ceilingDb, -3.0f);
    EXPECT_EQ (t.bandGainDb, (std::array<float, 3> {}));
    EXPECT_EQ (t.bandLevel, (std::array<float, 3> {}));
}

// A sine's spectrum peaks in the band that holds the sine's bin, at the input and the output.
TEST (OskenTelemetry, TheSpectrumOfASinePeaksInItsBin)
{
    struct Case
    {
        double rate, frequency;
    } cases[] = { { 48000.0, 1000.0 }, { 44100.0, 5000.0 }, { 96000.0, 250.0 }, { 48000.0, 12000.0 } };
    for (const auto& c : cases)
    {
        auto p = transparent();
        p.outputDb = -12.0f;  // the output spectrum lies 12 dB below the input's
        auto core = preparedCore (p, c.rate);
        core->telemetry().watchSpectrum();
        const double w = 2.0 * juce::MathConstants<double>::pi * c.frequency / c.rate;
        Stereo s (4096, [&] (int, size_t i) { return 0.5f * (float) std::sin (w * (double) i); });
        OskenTelemetry t;
        run (*core, s, 256, [&] { core->popTelemetry (t); });
        const int bin = (int) std::lround (c.frequency / (c.rate / 512.0));
        for (const auto* spectrum : { &t.inputSpectrumDb, &t.outputSpectrumDb })
        {
            const auto band = core->spectrum().bands()[loudestBand (*spectrum)];
            EXPECT_LE (band.lo, bin) << c.rate << " " << c.frequency;
            EXPECT_GT (band.hi, bin) << c.rate << " " << c.frequency;
            // A Hann-windowed half-scale sine: about 0.5 / 2 of full scale in its bin.
            const double expectedDb = 20.0 * std::log10 (0.25) - (spectrum == &t.outputSpectrumDb ? 12.0 : 0.0);
            EXPECT_NEAR ((*spectrum)[loudestBand (*spectrum)], expectedDb, 1.5);
        }
        const size_t peak = loudestBand (t.inputSpectrumDb);
        EXPECT_NEAR (t.inputSpectrumDb[peak] - t.outputSpectrumDb[peak], 12.0, 0.01);
    }
}

TEST (OskenTelemetry, TheBandTableSpansTwentyHertzToTwentyKilohertzOrOneBinBelowHalfTheRate)
{
    struct Case
    {
        double rate;
        int lastEnd;
    } cases[] = { { 44100.0, 233 }, { 48000.0, 214 }, { 32000.0, 255 }, { 22050.0, 255 } };
    for (const auto& c : cases)
    {
        OskenSpectrum spectrum;
        spectrum.prepare (c.rate);
        const auto& bands = spectrum.bands();
        EXPECT_EQ (bands.front().lo, 0);
        EXPECT_EQ (bands.back().hi, c.lastEnd) << c.rate;
        for (size_t i = 0; i < bands.size(); ++i)
        {
            EXPECT_GT (bands[i].hi, bands[i].lo);
            if (i > 0)
            {
                EXPECT_GE (bands[i].lo, bands[i - 1].lo);
            }
        }
    }
}

TEST (OskenTelemetry, SilenceReadsAsMinus180AndEcoAnalysesEvery2048Samples)
{
    for (int32_t quality : { osken::eco, osken::high })
    {
        auto p = transparent (osken::threeBands);
        p.quality = quality;
        auto core = preparedCore (p);
        core->telemetry().watchSpectrum();
        Stereo silence (2048, [] (int, size_t) { return 0.0f; });
        OskenTelemetry t;
        run (*core, silence, 256, [&] { core->popTelemetry (t); });
        EXPECT_EQ (t.inputPeakDb, -180.0f);
        EXPECT_EQ (t.outputPeakDb, -180.0f);
        EXPECT_EQ (t.inputSpectrumDb.front(), -180.0f);
        EXPECT_EQ (t.outputSpectrumDb.back(), -180.0f);
        EXPECT_EQ (t.bandLevel, (std::array<float, 3> {}));

        // Noise: the spectra change with every analysis, which comes every 8 or every block.
        juce::Random r (7);
        Stereo noise (256 * 24, [&] (int, size_t) { return r.nextFloat() - 0.5f; });
        std::vector<std::array<float, 96>> spectra;
        run (*core, noise, 256, [&] {
            ASSERT_TRUE (core->popTelemetry (t));
            spectra.push_back (t.inputSpectrumDb);
        });
        for (size_t b = 1; b < spectra.size(); ++b)
        {
            // With the 2048 silent samples before, ECO's analyses fall after blocks 8, 16 and 24.
            const bool analysed = quality == osken::high || (b + 1) % 8 == 0;
            EXPECT_EQ (spectra[b] != spectra[b - 1], analysed) << quality << " " << b;
        }
    }
}

// The spectra cost two transforms every hop, so they are analysed only while a view shows them:
// never for a processor nobody watches (an offline bounce), from the next hop on once one does,
// until the last of several views stops. The rings are kept meanwhile, so a view that comes
// late sees the last 512 frames at once.
TEST (OskenTelemetry, TheSpectraAreAnalysedOnlyWhileAViewShowsThem)
{
    auto dsp = preparedDsp (findEffectType ("osken")->defaultParameters());
    OskenTelemetry t;
    const auto spectraAfterBlock = [&] (float level) {
        processBlocks (*dsp, 1, level);
        EXPECT_TRUE (dsp->popMeter (t));
        return std::pair { t.inputSpectrumDb, t.outputSpectrumDb };
    };
    const std::array<float, 96> untouched = [] { std::array<float, 96> a; a.fill (-120.0f); return a; }();
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (spectraAfterBlock (0.25f).first, untouched) << "nobody watches: block " << b;

    ASSERT_TRUE (watchOskenSpectrum (*dsp));
    ASSERT_TRUE (watchOskenSpectrum (*dsp));  // a second view of the same insert
    const auto first = spectraAfterBlock (0.25f);
    EXPECT_NE (first.first, untouched);
    EXPECT_NE (first.second, untouched);
    EXPECT_NE (spectraAfterBlock (0.5f).first, first.first);  // every hop of 256

    ASSERT_TRUE (unwatchOskenSpectrum (*dsp));
    const auto stillWatched = spectraAfterBlock (0.125f);
    EXPECT_NE (stillWatched.first, spectraAfterBlock (0.25f).first);
    ASSERT_TRUE (unwatchOskenSpectrum (*dsp));
    const auto last = spectraAfterBlock (0.5f);
    for (float level : { 0.125f, 0.75f })
        EXPECT_EQ (spectraAfterBlock (level), last) << "the last view has gone";

    // More unwatches than watches leave the count at none rather than owing views.
    EXPECT_TRUE (unwatchOskenSpectrum (*dsp));
    ASSERT_TRUE (watchOskenSpectrum (*dsp));
    EXPECT_NE (spectraAfterBlock (0.125f), last);

    // Only the dynamics have spectra.
    auto delay = createEffectDsp ("delay");
    EXPECT_FALSE (watchOskenSpectrum (*delay));
    EXPECT_FALSE (unwatchOskenSpectrum (*delay));
}

// The audio side processes through an "osken" node while the message side changes its settings
// (every quality and band mode) and reads its telemetry; run under ThreadSanitizer by
// scripts/test-tsan.sh.
TEST (OskenTelemetry, ConcurrentParameterChangesAndTelemetryReads)
{
    auto values = findEffectType ("osken")->defaultParameters();
    EffectNode node ("osken-1", "osken", values, false, 48000.0, true);
    std::atomic<bool> stop { false };
    std::atomic<bool> resetting { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        std::vector<float> left (256), right (256);
        for (int b = 0; ! stop.load(); ++b)
        {
            for (size_t i = 0; i < 256; ++i)
            {
                left[i] = 0.8f * std::sin (0.02f * (float) (b * 256 + (int) i));
                right[i] = 0.5f * left[i];
            }
            node.process (left.data(), right.data(), 256);
            if (b % 50 == 49 && resetting.load())
                node.reset();
            ++blocks;
        }
    });

    OskenTelemetry t;
    int frames = 0;
    for (int i = 0; i < 3000 || blocks.load() < 400; ++i)
    {
        values[0] = (float) (i % 5);           // mode
        values[13] = (float) ((i / 5) % 3);    // band mode
        values[23] = (float) ((i / 15) % 3);   // quality
        values[1] = -10.0f - (float) (i % 40); // threshold
        node.setParams (values);
        node.bypass.store (i % 97 == 0);
        if (node.processor->popMeter (t))
            ++frames;
        node.takePeakIn();
        if (i % 100 == 0)
            std::this_thread::yield();
    }
    // On a loaded machine the audio side can run hundreds of blocks (and resets, each of which
    // makes the waiting frames stale) between two reads. So the resets stop first, and then the
    // reading goes on until a frame arrives: telemetry must still flow after all these changes.
    node.bypass.store (false);
    resetting.store (false);
    for (const int start = blocks.load(); frames == 0 && blocks.load() < start + 1000000;)
    {
        if (node.processor->popMeter (t))
            ++frames;
        else
            std::this_thread::yield();
    }
    const int seen = blocks.load();
    while (blocks.load() < seen + 3)
        std::this_thread::yield();
    stop.store (true);
    audio.join();
    EXPECT_GT (frames, 0);
    EXPECT_FALSE (node.paramsDirty.load());
}
