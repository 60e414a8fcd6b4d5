/*
 * Bounces small projects to WAV files and checks the audio, the result fields, the provenance
 * sidecar and the folder left behind. A bounce renders the snapshot block by block into a ".part"
 * file next to the target, reports progress after each block, follows effect tails where they
 * apply, then flushes and moves the file into place. A refused, failed or cancelled run must leave
 * the folder as it was, so many tests compare folder listings and not just the error sentence.
 * FileFaultTest lets a chosen file step fail, and TempDir gives the tests a folder of their own.
 */
#include "RenderFixtures.h"

#include "audio/RenderProvenance.h"
#include "core/ContentId.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rendertest;
using marrowick::platform::FileFault;
using marrowick::platform::FileStep;

namespace
{
// Sync is set to 0 so that timeMs decides the delay, not the project tempo. Parameters are looked
// up by name, so the helper does not depend on their order in the catalogue.
InsertSlot delayInsert (float timeMs, float feedback, float mix)
{
    auto d = MixFixture::insert ("delay", 1);
    const auto* type = findEffectType ("delay");
    d.parameters[(size_t) type->paramIndex ("sync")] = 0.0f;
    d.parameters[(size_t) type->paramIndex ("timeMs")] = timeMs;
    d.parameters[(size_t) type->paramIndex ("feedback")] = feedback;
    d.parameters[(size_t) type->paramIndex ("mix")] = mix;
    return d;
}

// Peak absolute sample over all channels in the half-open range from..to. An empty range gives 0;
// indices are not checked, so to must not exceed the frame count.
float levelOf (const WavContents& w, int64_t from, int64_t to)
{
    float level = 0.0f;
    for (const auto& channel : w.samples)
        for (int64_t i = from; i < to; ++i)
            level = std::max (level, std::abs (channel[(size_t) i]));
    return level;
}

class OfflineBounce : public qvtest::FileFaultTest
{
protected:
    qvtest::TempDir temp;
    // The renders folder does not exist at first, so a plain bounce also has to create it.
    juce::File target = temp / "renders/mix.wav";
};
} // namespace

TEST_F (OfflineBounce, WritesTheMixAsStereoFloatAtTheProjectRateWithItsSidecar)
{
    // The clip starts at 1000 and lasts 20000 frames, so the file must hold 21000, including the
    // silence in front.
    auto f = oneSineClip (1000, 20000);
    f.project.tracks[0].pan = -0.5;
    std::vector<std::pair<int64_t, int64_t>> reports;
    const auto r = bounce (f, target, nullptr, [&] (int64_t done, int64_t planned) { reports.emplace_back (done, planned); });

    ASSERT_TRUE (r.ok) << r.error;
    EXPECT_EQ (r.error, "");
    EXPECT_EQ (r.file, target);
    EXPECT_EQ (r.provenanceFile, temp / "renders/mix.wav.provenance.json");
    EXPECT_TRUE (r.provenanceFile.existsAsFile());
    EXPECT_EQ (r.frames, 21000);
    EXPECT_EQ (r.tailFrames, 0);
    EXPECT_EQ (r.sampleRate, 48000);
    EXPECT_EQ (r.revision, 7);
    EXPECT_EQ (r.sha256, marrowick::sha256OfFile (target));
    EXPECT_TRUE (marrowick::isContentId (r.sha256));
    EXPECT_FALSE ((temp / "renders/mix.wav.part").exists());

    const auto w = readWav (target);
    ASSERT_TRUE (w.read);
    EXPECT_EQ (w.sampleRate, 48000.0);
    EXPECT_EQ (w.channels, 2);
    EXPECT_EQ (w.bits, 32);
    EXPECT_TRUE (w.floating);
    ASSERT_EQ (w.frames(), 21000);

    // The file holds exactly what the snapshot renders, and its peak is the result's.
    const auto direct = render (*f.build(), 0, 21000);
    EXPECT_EQ (w.samples[0], direct.left);
    EXPECT_EQ (w.samples[1], direct.right);
    EXPECT_EQ (r.peak, levelOf (w, 0, 21000));
    EXPECT_FALSE (r.oversAboveFullScale);

    // Progress after every block, up to the whole range.
    ASSERT_EQ (reports.size(), 3u);
    using Report = std::pair<int64_t, int64_t>;
    EXPECT_EQ (reports.front(), Report (8192, 21000));
    EXPECT_EQ (reports.back(), Report (21000, 21000));
}

// Each case alters a valid project or its target until the bounce has to refuse. The range 500 to
// 500 holds no frames, so it gets the same answer as a project without clips.
TEST_F (OfflineBounce, RefusalsLeaveNoFile)
{
    struct Case
    {
        const char* what;
        std::function<void (MixFixture&, juce::File&)> prepare;
        juce::String sentence;
    };
    const Case cases[] = {
        { "audible clip without media",
          [] (MixFixture& f, juce::File&) { f.media.clear(); },
          "1 audible clip(s) have missing media. Locate or remove them before bouncing; LAB does not render silence in their place." },
        { "no clips",
          [] (MixFixture& f, juce::File&) { f.project.tracks[0].clips.clear(); },
          "Nothing to bounce: the project has no audible clips." },
        { "empty render range",
          [] (MixFixture& f, juce::File&) { f.project.renderRange = RenderRange { 500, 500 }; },
          "Nothing to bounce: the project has no audible clips." },
        { "folder cannot be made",
          [this] (MixFixture&, juce::File& t) { (temp / "blocked").replaceWithText ("a file"); t = temp / "blocked/sub/mix.wav"; },
          "The render folder could not be created." },
        { "target is a folder",
          [this] (MixFixture&, juce::File& t) { t = temp / "renders/taken.wav"; t.createDirectory(); },
          "The bounce file already exists; LAB never overwrites a render." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = oneSineClip();
        // The target is copied because a case may redirect it; the next case starts from the
        // fixture's path again.
        auto t = target;
        c.prepare (f, t);
        // Some cases put a file or folder in the way themselves, so the listing is taken after
        // prepare and compared with itself, not with an empty folder.
        const auto before = folderNames (t.getParentDirectory());
        const auto r = bounce (f, t);
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.error, c.sentence);
        // Sample rate and revision are filled in even when the bounce is refused, so the caller
        // can tell which state of the project was turned down.
        EXPECT_EQ (r.sampleRate, 48000);
        EXPECT_EQ (r.revision, 7);
        EXPECT_EQ (folderNames (t.getParentDirectory()), before);
    }
}

TEST_F (OfflineBounce, MissingMediaOfSilentClipsDoesNotBlock)
{
    auto f = oneSineClip();
    f.addAsset (decoded (2, 1, 1000, 48000));
    // Only the decoded audio is removed; the asset stays in the project. The same gap on an
    // audible track would stop the bounce.
    f.media.erase (shaOf (2));
    auto& muted = f.addTrack();
    muted.mute = true;
    muted.clips.push_back (MixFixture::clip (2, shaOf (2), 0, 1000));
    const auto r = bounce (f, target);
    EXPECT_TRUE (r.ok) << r.error;
}

TEST_F (OfflineBounce, NeverOverwritesARender)
{
    auto f = oneSineClip();
    ASSERT_TRUE (bounce (f, target).ok);
    juce::MemoryBlock first;
    target.loadFileAsData (first);

    // A different gain changes the audio, so an overwrite would show up in the byte comparison
    // below.
    f.project.tracks[0].gainDb = -6.0;
    const auto again = bounce (f, target);
    EXPECT_FALSE (again.ok);
    EXPECT_EQ (again.error, "The bounce file already exists; LAB never overwrites a render.");
    juce::MemoryBlock now;
    target.loadFileAsData (now);
    EXPECT_EQ (now, first);
}

TEST_F (OfflineBounce, AFileThatAppearsDuringTheRenderStaysUntouched)
{
    // 40000 frames take five blocks, so the callback runs while most of the render is still to
    // come.
    auto f = oneSineClip (0, 40000);
    bool placed = false;
    const auto r = bounce (f, target, nullptr, [&] (int64_t, int64_t) {
        // The file appears after the first block, when the check at the start has already passed.
        // Only the final move can notice it, and it must not replace what is there. The exchange
        // makes sure the file is written once.
        if (! std::exchange (placed, true))
            target.replaceWithText ("someone else's");
    });
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.error, "The bounce could not be finalised.");
    EXPECT_EQ (target.loadFileAsString(), "someone else's");
    // The listing also proves that the temporary was removed and that no sidecar was written for a
    // render that never arrived.
    EXPECT_EQ (folderNames (target.getParentDirectory()), juce::StringArray { "mix.wav" });
}

TEST_F (OfflineBounce, AStaleTemporaryIsReplaced)
{
    auto f = oneSineClip();
    target.getParentDirectory().createDirectory();
    // One megabyte of leftovers is far more than the new render needs. If the temporary were
    // reopened without being cut to zero length, the surplus would remain at the end of the file.
    juce::MemoryBlock junk (1 << 20, true);
    ASSERT_TRUE (target.getSiblingFile ("mix.wav.part").replaceWithData (junk.getData(), junk.getSize()));

    const auto r = bounce (f, target);
    ASSERT_TRUE (r.ok) << r.error;
    EXPECT_EQ (readWav (target).frames(), 24000);
    // 24000 frames of two 4-byte samples are 192000 bytes, and 200 more leave room for the header.
    EXPECT_LT (target.getSize(), 24000 * 8 + 200);
    EXPECT_EQ (folderNames (target.getParentDirectory()), (juce::StringArray { "mix.wav", "mix.wav.provenance.json" }));
}

TEST_F (OfflineBounce, FailedFileStepsLeaveNothing)
{
    struct Case
    {
        FileStep step;
        // Number of matching steps that succeed before the fault strikes. With 3, the fourth write
        // fails, when part of the audio is already on disk.
        int skip;
        const char* sentence;
    };
    // The header and the first block go out in the first two writes.
    const Case cases[] = {
        { FileStep::write, 0, "Writing the bounce failed (disk full?). Nothing was kept." },
        { FileStep::write, 3, "Writing the bounce failed (disk full?). Nothing was kept." },
        { FileStep::flush, 0, "The bounce could not be flushed to disk." },
        { FileStep::move, 0, "The bounce could not be finalised." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sentence);
        SCOPED_TRACE (c.skip);
        // Faults are cleared first so that one left from the previous case cannot strike in this
        // one.
        marrowick::platform::clearFileFaults();
        marrowick::platform::injectFileFault (c.step, FileFault::diskFull, c.skip);
        const auto r = bounce (oneSineClip (0, 48000), target);
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.error, c.sentence);
        // An empty folder rules out the target, the temporary and the sidecar together. It also
        // lets the next case use the same path.
        EXPECT_EQ (folderNames (target.getParentDirectory()), juce::StringArray());
    }
}

TEST_F (OfflineBounce, CancelledRenderWritesNothing)
{
    struct Case
    {
        const char* what;
        int64_t cancelAfter;  // frames done when the flag goes up (-1: before the start)
    };
    auto f = oneSineClip (0, 30000);
    // The delay gives the project a tail; without it there would be nothing left to cancel once
    // frame 30000 is reached.
    f.project.tracks[0].inserts.push_back (delayInsert (100.0f, 0.5f, 0.5f));
    for (const Case& c : { Case { "before the first block", -1 }, Case { "in the range", 8192 }, Case { "in the tail", 30000 } })
    {
        SCOPED_TRACE (c.what);
        // Each case needs a fresh flag. The first one raises it before the bounce begins; the
        // others raise it from the progress callback, and the render has to notice it before the
        // file is finalised.
        std::atomic<bool> cancel { c.cancelAfter < 0 };
        const auto r = bounce (f, target, &cancel, [&] (int64_t done, int64_t) {
            if (done >= c.cancelAfter)
                cancel = true;
        });
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.error, "Bounce cancelled. Nothing was written.");
        EXPECT_EQ (folderNames (target.getParentDirectory()), juce::StringArray());
    }
}

// Levels above full scale are reported, not limited. The peak is the largest absolute value over
// both channels, so -1.75 on the right wins over 1.5 on the left.
TEST_F (OfflineBounce, ClippingMixIsWrittenUnchanged)
{
    auto f = titledFixture();
    f.addAsset (decoded (1, 2, 5000, 48000, [] (int c, int64_t) { return c == 0 ? 1.5f : -1.75f; }));
    f.addTrack().clips.push_back (MixFixture::clip (1, shaOf (1), 0, 5000));
    const auto r = bounce (f, target);
    ASSERT_TRUE (r.ok) << r.error;
    EXPECT_EQ (r.peak, 1.75f);
    EXPECT_TRUE (r.oversAboveFullScale);
    const auto w = readWav (target);
    EXPECT_EQ (w.samples[0], std::vector<float> (5000, 1.5f));
    EXPECT_EQ (w.samples[1], std::vector<float> (5000, -1.75f));
}

TEST_F (OfflineBounce, RenderRangeHasNoTailUnlessAsked)
{
    auto f = oneSineClip (0, 40000);
    f.project.tracks[0].inserts.push_back (delayInsert (100.0f, 0.5f, 0.5f));
    // The clip runs to 40000, so the range cuts through sounding audio and the delay still holds
    // echoes at its end. They are left out unless the caller asks for a tail.
    f.project.renderRange = RenderRange { 5000, 15000 };

    const auto plain = bounce (f, target);
    ASSERT_TRUE (plain.ok) << plain.error;
    EXPECT_EQ (plain.frames, 10000);
    EXPECT_EQ (plain.tailFrames, 0);
    const auto sidecar = readProvenanceSidecar (plain.provenanceFile);
    // A bounce without a tail omits the property altogether instead of writing 0.
    EXPECT_FALSE (sidecar["output"].hasProperty ("tailFrames"));
    EXPECT_EQ ((int) sidecar["output"]["startFrame"], 5000);

    // A second file name is needed because the first render may not be overwritten.
    const auto withTail = bounce (f, temp / "renders/tail.wav", nullptr, {}, true);
    ASSERT_TRUE (withTail.ok) << withTail.error;
    EXPECT_GT (withTail.tailFrames, 0);
    EXPECT_EQ (withTail.frames, 10000 + withTail.tailFrames);
    EXPECT_EQ ((juce::int64) readProvenanceSidecar (withTail.provenanceFile)["output"]["tailFrames"], withTail.tailFrames);
}

TEST_F (OfflineBounce, TailEndsWithTheLastBlockThatSounded)
{
    // Echoes every 100 ms, halving: they fall below the threshold after well under ten seconds.
    auto f = oneSineClip (0, 4800);
    f.project.tracks[0].inserts.push_back (delayInsert (100.0f, 0.5f, 0.5f));
    const auto snapshot = f.build();
    // 480000 frames, ten seconds, is only the upper limit from the snapshot. The bounce should
    // stop well before it.
    ASSERT_EQ (snapshot->tailFrames, 480000);

    const auto r = bounce (f, target);
    ASSERT_TRUE (r.ok) << r.error;
    ASSERT_GT (r.tailFrames, 0);
    EXPECT_LT (r.tailFrames, 480000);
    // The tail is rendered in whole blocks counted from the end of the range, and it is also cut
    // at a block boundary.
    EXPECT_EQ (r.tailFrames % renderBlockFrames, 0);
    const auto w = readWav (target);
    ASSERT_EQ (w.frames(), 4800 + r.tailFrames);
    // The last block kept must still reach the threshold, otherwise silence was left at the end.
    EXPECT_GE (levelOf (w, w.frames() - renderBlockFrames, w.frames()), tailSilenceThreshold);

    // What follows the file, in the render's own blocks, stays silent for half a second.
    std::vector<float> left (renderBlockFrames), right (renderBlockFrames);
    // The delay carries state from call to call, so the snapshot is reset and then rendered
    // without gaps from frame 0, in the same block sizes as the bounce. Skipping ahead would leave
    // the delay line without its echoes.
    snapshot->reset();
    snapshot->render (0, left.data(), right.data(), 4800, nullptr);
    for (int64_t p = 4800; p < 4800 + r.tailFrames; p += renderBlockFrames)
        snapshot->render (p, left.data(), right.data(), renderBlockFrames, nullptr);
    // These blocks cover at least 24000 frames, half a second at 48 kHz, past the end of the file.
    // A sample at or above the threshold here would mean the bounce stopped too early.
    for (int64_t p = 4800 + r.tailFrames; p < 4800 + r.tailFrames + 24000; p += renderBlockFrames)
    {
        snapshot->render (p, left.data(), right.data(), renderBlockFrames, nullptr);
        for (int i = 0; i < renderBlockFrames; ++i)
            ASSERT_LT (std::max (std::abs (left[(size_t) i]), std::abs (right[(size_t) i])), tailSilenceThreshold) << p + i;
    }
}

TEST_F (OfflineBounce, SilenceShorterThanHalfASecondInsideTheTailIsKept)
{
    // A short burst echoed every 400 ms: between echoes whole blocks fall silent, for less than
    // half a second each time.
    auto f = oneSineClip (0, 2000);
    // The echoes are 19200 frames apart and last 2000 frames, so each gap is 17200 frames, or 0.36
    // s. That is long enough for a whole 8192-frame block of silence, yet shorter than the half
    // second that ends a tail. Full mix leaves only the delayed signal.
    f.project.tracks[0].inserts.push_back (delayInsert (400.0f, 0.3f, 1.0f));
    const auto r = bounce (f, target);
    ASSERT_TRUE (r.ok) << r.error;
    const auto w = readWav (target);
    ASSERT_EQ (w.frames(), 2000 + r.tailFrames);

    bool silentBlock = false, soundedAfterSilence = false;
    // The walk starts at the end of the range, in step with the blocks of the tail, so the last
    // block ends exactly at the end of the file and levelOf stays within it.
    for (int64_t p = 2000; p < w.frames(); p += renderBlockFrames)
    {
        const bool silent = levelOf (w, p, p + renderBlockFrames) < tailSilenceThreshold;
        // Once a silent block has been seen, a later one that sounds proves that the render went
        // on through the gap instead of stopping at the first silence.
        soundedAfterSilence = soundedAfterSilence || (silentBlock && ! silent);
        silentBlock = silentBlock || silent;
    }
    EXPECT_TRUE (silentBlock);
    EXPECT_TRUE (soundedAfterSilence);
}
