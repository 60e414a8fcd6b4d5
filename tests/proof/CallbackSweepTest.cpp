// The callback timing sweep: its records from given statistics, and the sweep itself on the
// virtual audio device (and on no device at all).
#include "proof/CallbackSweep.h"
#include "support/VirtualAudioDevice.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Derives the percentiles from the maximum so that they come out in rising order: a maximum of 9
// ms gives 2.25, 4.5 and 6 ms below it.
lab::CallbackTimingStats statsOf (int64_t callbacks, double maxMs, int frames, double rate)
{
    lab::CallbackTimingStats s;
    s.callbacks = callbacks;
    s.p50Ms = maxMs / 4.0;
    s.p95Ms = maxMs / 2.0;
    s.p99Ms = maxMs / 1.5;
    s.maxMs = maxMs;
    s.deviceFrames = frames;
    s.deviceRate = rate;
    return s;
}

// Lists the property names in the order they are stored. A value that is not an object gives an
// empty list, so the comparison fails instead of reading through a null pointer.
juce::StringArray keysOf (const juce::var& record)
{
    juce::StringArray keys;
    if (auto* object = record.getDynamicObject())
        for (const auto& p : object->getProperties())
            keys.add (p.name.toString());
    return keys;
}

// The engine on a device manager, with the framework running for the manager's messages.
struct SweepRig
{
    // Member order matters: the framework is built first and destroyed last, so it outlives the
    // device manager and the engine.
    juce::ScopedJuceInitialiser_GUI framework;
    juce::AudioDeviceManager devices;
    std::unique_ptr<lab::LabEngine> engine;

    // Separate from construction so that a test can open a device on the manager before the engine
    // is made, or leave the manager without one.
    void start() { engine = std::make_unique<lab::LabEngine> (devices, 1); }
    ~SweepRig()
    {
        // The engine goes before the device is closed, while the manager it was built on is still
        // whole.
        engine.reset();
        devices.closeAudioDevice();
    }
};
} // namespace

TEST (CallbackTimingRecord, HoldsItsKeysInOrderAndJudgesTheBudget)
{
    struct Case
    {
        int64_t callbacks;
        double maxMs;
        int frames;
        double rate;
        double budgetMs;
        bool underBudget;
    };
    // The budget is the time one device block lasts, frames * 1000 / rate: 256 frames at 48 kHz
    // give 5.333 ms. A record is under budget only if something was measured and the maximum lies
    // below that, so 5.5 ms already fails.
    const Case cases[] = {
        { 1000, 1.0, 256, 48000.0, 256000.0 / 48000.0, true },
        { 1000, 9.0, 256, 48000.0, 256000.0 / 48000.0, false }, // 9 ms against 5.333 ms
        { 1000, 1.0, 256, 0.0, 0.0, false },                    // no rate, no budget
        { 0, 0.0, 256, 48000.0, 256000.0 / 48000.0, false },    // nothing measured: never under budget
        { 10, 5.5, 256, 48000.0, 256000.0 / 48000.0, false },
    };
    for (const auto& c : cases)
    {
        const auto record = timingRecord (256, c.frames, statsOf (c.callbacks, c.maxMs, c.frames, c.rate));
        EXPECT_EQ (keysOf (record).joinIntoString (","),
                   "requestedFrames,deviceFrames,deviceRate,callbacks,p50ms,p95ms,p99ms,maxMs,budgetMs,maxUnderBudget");
        EXPECT_DOUBLE_EQ ((double) record["budgetMs"], c.budgetMs);
        EXPECT_EQ ((bool) record["maxUnderBudget"], c.underBudget) << c.callbacks << " callbacks, " << c.maxMs << " ms";
        EXPECT_EQ ((juce::int64) record["callbacks"], c.callbacks);
    }
}

TEST (CallbackSweep, OnADeviceThatGrantsEverySizeGivesThreePlausibleRecords)
{
    SweepRig rig;
    // The device opens at 512 frames, a size the sweep does not ask for, so the 64 in the first
    // record can only come from a change the sweep made.
    ASSERT_TRUE (qvtest::openVirtualOutput (rig.devices, 48000.0, 512, { 64, 256, 512, 1024 }));
    rig.start();
    juce::Array<juce::var> records;
    sweepCallbackTiming (*rig.engine, records);
    // Asserted, not just expected, because the loop below indexes three records.
    ASSERT_EQ (records.size(), 3);
    const int sizes[] = { 64, 256, 1024 };
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = records.getReference (i);
        const int n = sizes[i];
        EXPECT_EQ ((int) r["requestedFrames"], n);
        EXPECT_EQ ((int) r["deviceFrames"], n);
        EXPECT_EQ ((double) r["deviceRate"], 48000.0);
        // 1500 ms of blocks of n frames at 48 kHz, give or take a loaded machine.
        const double expected = 1500.0 / ((double) n * 1000.0 / 48000.0);
        // The bounds are wide because real time is measured. At 64 frames a block lasts 1.333 ms,
        // so 1125 callbacks are expected and 563 to 1464 pass; at 1024 frames about 70 are
        // expected and 36 to 93 pass. The extra 2 counts most for the large blocks, where a single
        // callback is a bigger share.
        EXPECT_GT ((double) (juce::int64) r["callbacks"], expected * 0.5) << n;
        EXPECT_LT ((double) (juce::int64) r["callbacks"], expected * 1.3 + 2.0) << n;
        EXPECT_DOUBLE_EQ ((double) r["budgetMs"], n * 1000.0 / 48000.0);
        EXPECT_LE ((double) r["p50ms"], (double) r["p95ms"]);
        EXPECT_LE ((double) r["p95ms"], (double) r["p99ms"]);
        EXPECT_LE ((double) r["p99ms"], (double) r["maxMs"]);
        EXPECT_GT ((double) r["maxMs"], 0.0);
        // Whether the budget is met depends on the machine, so the flag is only checked against
        // the record's own two figures.
        EXPECT_EQ ((bool) r["maxUnderBudget"], (double) r["maxMs"] < (double) r["budgetMs"]);
    }
    // The sweep leaves the last size, the monitor muted and the transport at the start.
    EXPECT_EQ (rig.devices.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 1024);
    EXPECT_FALSE (rig.engine->isPlaying());
    EXPECT_EQ (rig.engine->position(), 0);
}

TEST (CallbackSweep, ADeviceFixedAtOneSizeShowsItInEveryRecord)
{
    SweepRig rig;
    // 480 is none of the sizes the sweep asks for, so requested and granted frames differ in all
    // three records.
    ASSERT_TRUE (qvtest::openVirtualOutput (rig.devices, 44100.0, 480, { 480 }));
    rig.start();
    juce::Array<juce::var> records;
    // 300 ms hold about 27 blocks of 480 frames at 44.1 kHz, enough for a count above zero without
    // the full measuring time.
    sweepCallbackTiming (*rig.engine, records, 300);
    ASSERT_EQ (records.size(), 3);
    for (const auto& r : records)
    {
        EXPECT_EQ ((int) r["deviceFrames"], 480);
        EXPECT_EQ ((double) r["deviceRate"], 44100.0);
        EXPECT_GT ((juce::int64) r["callbacks"], 0);
    }
    EXPECT_EQ ((int) records[0]["requestedFrames"], 64);
    EXPECT_EQ ((int) records[2]["requestedFrames"], 1024);
}

TEST (CallbackSweep, WithNoDeviceTheRecordsSaySoAndAreNoSuccess)
{
    SweepRig rig;
    rig.start();
    // Confirms the starting point: building the engine must not have opened a device by itself.
    ASSERT_EQ (rig.devices.getCurrentAudioDevice(), nullptr);
    juce::Array<juce::var> records;
    sweepCallbackTiming (*rig.engine, records, 100);
    // The sizes are still gone through, so a reader of the records finds three entries with zeros
    // and not an empty list.
    ASSERT_EQ (records.size(), 3);
    for (const auto& r : records)
    {
        EXPECT_EQ ((int) r["deviceFrames"], 0);
        EXPECT_EQ ((juce::int64) r["callbacks"], 0);
        EXPECT_EQ ((double) r["maxMs"], 0.0);
        // A maximum of 0 ms must not pass for a fast device; with no callbacks the verdict is
        // false.
        EXPECT_FALSE ((bool) r["maxUnderBudget"]);
    }
}
