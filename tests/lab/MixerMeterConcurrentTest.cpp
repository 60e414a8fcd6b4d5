// The peak array between the audio thread and the mixer: one thread raises entries as a mix block
// does while the message thread's meter updates take and clear them. No maximum may be lost: each
// block's peak is either still in the array or was taken by an update, and the meters show the
// largest of all.
#include "lab/mixer/LabMixerView.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace marrowick::lab;

TEST (MixerMeterConcurrent, AWriterRaisingPeaksWhileTheViewTakesThemLosesNoMaximum)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    double now = 10.0;
    LabMixerView view ([&now] { return now; });
    view.setSize (1000, 600);
    auto project = newProject ("Race", 48000);
    addTrack (project, "A");
    addTrack (project, "B");
    view.syncProject (project, {});

    MixMeters peaks {};
    view.updateMetersFrom (peaks, false);   // the rebuild's discard is behind us

    constexpr int blocks = 200000;
    std::atomic<bool> started { false };
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        started = true;
        // Rising then falling peaks, with the loudest block in the middle of the run.
        for (int i = 0; i < blocks; ++i)
        {
            const float peak = i == blocks / 2 ? 0.9f : 0.1f + 0.3f * (float) (i % 1000) / 1000.0f;
            const float left[] = { peak, -peak * 0.5f };
            const float right[] = { peak * 0.5f };
            meterStrip (&peaks, 1, left, left, 2);
            meterMaster (&peaks, right, right, 1);
        }
        done = true;
    });
    while (! started)
        std::this_thread::yield();
    float taken = -120.0f;
    int updates = 0;
    while (! done || updates == 0)
    {
        now += 1.0 / 30.0;
        view.updateMetersFrom (peaks, false);
        taken = std::max (taken, view.stripAt (1)->meter.peakLeft);
        ++updates;
    }
    writer.join();
    now += 1.0 / 30.0;
    view.updateMetersFrom (peaks, false);   // what the last blocks left

    // Peaks hold 1.5 s of the view's clock; the updates ran a few seconds at most, so compare the
    // largest peak any update showed with the loudest block.
    taken = std::max (taken, view.stripAt (1)->meter.peakLeft);
    EXPECT_NEAR (taken, 20.0f * std::log10 (0.9f), 1e-4);
    EXPECT_GT (view.masterStrip().meter.peakLeft, -120.0f);
    EXPECT_EQ (view.trackMeter (0)[0], -120.0f);   // track 0 never had a block
    for (const auto& entry : peaks)
        EXPECT_EQ (entry.load(), 0.0f);
}

TEST (MixerMeterConcurrent, EveryRaisedPeakIsTakenExactlyOnceAcrossTheReaderAndTheArray)
{
    // The protocol itself: a reader exchanging an entry with 0 against a writer's atomic maximum.
    // Each value the writer raises to a new maximum since the last take is either seen by a take or
    // left in the entry; the largest ever written is never lost.
    MixMeters peaks {};
    constexpr int rounds = 100000;
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 1; i <= rounds; ++i)
            raisePeak (peaks[7], (float) i);
        done = true;
    });
    float largest = 0.0f;
    int takes = 0;
    while (! done || takes == 0) // at least one take, even when the writer finishes first
    {
        largest = std::max (largest, takePeak (peaks[7]));
        ++takes;
    }
    writer.join();
    largest = std::max (largest, takePeak (peaks[7]));
    EXPECT_EQ (largest, (float) rounds);
    EXPECT_GT (takes, 0);
}
