#include "WorkspaceFixture.h"

#include "audio/MixSnapshot.h"
#include "audio/OfflineBounce.h"
#include "lab/WorkspaceRender.h"
#include "model/TempoEdits.h"

using namespace labtest;

class WorkspaceRender : public LabEditFixture
{
};

// The render range reaches a render only while the loop is on; the live project keeps it either way.
TEST_F (WorkspaceRender, TheLoopRangeRendersOnlyWhileTheLoopIsOn)
{
    adoptStandardProject();
    cycle.project().renderRange = RenderRange { 12000, 36000 };

    struct Case
    {
        bool loopOn;
        bool rangeKept;
        int64_t frames;
    };
    for (const auto& c : { Case { false, false, 72000 }, Case { true, true, 24000 } })
    {
        setLoopEnabled (cycle.project(), c.loopOn);
        EXPECT_EQ (copyProjectForRender (cycle).renderRange.has_value(), c.rangeKept) << c.loopOn;

        const auto target = dir / ("bounce-" + juce::String ((int) c.loopOn) + ".wav");
        const auto result = bounceWorkspaceProject (cycle, target);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.frames, c.frames) << c.loopOn;
        EXPECT_EQ (result.file, target);
        EXPECT_TRUE (result.provenanceFile.existsAsFile());
        ASSERT_TRUE (cycle.project().renderRange.has_value());
    }
}

TEST_F (WorkspaceRender, ABounceNeverReplacesAFile)
{
    adoptStandardProject();
    const auto target = dir / "taken.wav";
    ASSERT_TRUE (target.replaceWithText ("mine"));
    const auto result = bounceWorkspaceProject (cycle, target);
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error, "The bounce file already exists; LAB never overwrites a render.");
    EXPECT_EQ (target.loadFileAsString(), "mine");
}

namespace
{
// What a render job on the page's job thread saw; written by the job and its completion, read by
// the test once both are done.
struct RenderRun
{
    std::atomic<bool> started { false }, finished { false }, completed { false }, pageThere { true };
    BounceResult result;
};
} // namespace

// The page closes while a long render runs on its job thread: the render stops between two
// blocks, keeps no file, and its completion finds no page.
TEST_F (LabJobs, ALongRenderIsCancelledWithinASecondWhenThePageCloses)
{
    auto& w = makeWorkspace (1920, 1080, false);
    juce::String message;
    const auto tone = writeTone ("tone.wav", 44100, 44100, 220.0);
    ASSERT_TRUE (w.controller().importIntoProject (tone, "Start", 0, message)) << message;
    // The second clip twenty minutes in makes the render long.
    ASSERT_TRUE (w.controller().importIntoProject (tone, "End", 20 * 60 * 44100, message)) << message;
    auto copy = std::make_shared<const Project> (copyProjectForRender (w.editCycle()));
    const std::shared_ptr<const MixSnapshot> snapshot = buildMixSnapshot (*copy, w.editCycle().media, nullptr, false);
    const auto renders = w.editCycle().projectFolder().getChildFile ("renders");
    const auto target = renders.getChildFile ("Untitled_r1.wav");

    auto run = std::make_shared<RenderRun>();
    juce::Component::SafePointer<LabWorkspace> page (&w);
    w.addJob ([run, copy, snapshot, target, page] (const std::atomic<bool>& cancelled) {
        // A slow disk: every block takes a little while.
        run->result = bounceOffline (*copy, *snapshot, target, &cancelled, [run] (int64_t, int64_t) {
            run->started = true;
            juce::Thread::sleep (2);
        });
        run->finished = true;
        juce::MessageManager::callAsync ([run, page] {
            run->pageThere = page != nullptr;
            run->completed = true;
        });
    });
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return run->started.load(); }, std::chrono::seconds (20)));

    const auto closing = std::chrono::steady_clock::now();
    destroyWorkspace();
    const auto took = std::chrono::steady_clock::now() - closing;
    EXPECT_LT (took, std::chrono::seconds (1)) << std::chrono::duration_cast<std::chrono::milliseconds> (took).count() << " ms";
    ASSERT_TRUE (run->finished.load()) << "the page waited for its job";
    EXPECT_FALSE (run->result.ok);
    EXPECT_EQ (run->result.error, bounce_text::cancelled);
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (renders.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "no part of it is left";

    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return run->completed.load(); }, std::chrono::seconds (10)));
    EXPECT_FALSE (run->pageThere.load());
}
