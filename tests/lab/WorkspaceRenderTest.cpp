#include "LabEditFixture.h"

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
