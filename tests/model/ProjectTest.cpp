/*
 * Checks three rules of the project model: an equaliser counts as default only when it matches
 * exactly, a copied project can have its processors replaced without changing the source, and the
 * name tables accept exact spellings alone.
 */
#include "model/Project.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (ChannelEqDefault, AnyDifferenceMakesItNonDefault)
{
    ChannelEq eq;
    EXPECT_TRUE (eq.isDefault());

    auto nearly = eq;
    // Even this small difference in q must count, so isDefault cannot use a tolerance.
    nearly.bands[0].q = 0.7070001;
    EXPECT_FALSE (nearly.isDefault());

    auto switchedOn = eq;
    switchedOn.on = true;
    EXPECT_FALSE (switchedOn.isDefault());

    auto otherGain = eq;
    otherGain.bands[3].gainDb = 0.5;
    EXPECT_FALSE (otherGain.isDefault());
}

TEST (ProjectCopy, ReplacingProcessorsInCopyLeavesOriginal)
{
    Project original;
    Track track;
    Clip clip;
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    clip.processors = juce::Array<juce::var> { juce::var (entry) };
    track.clips.push_back (clip);
    original.tracks.push_back (track);

    Project copy = original;
    // The copy shares the JSON handle until an edit assigns a new value.
    EXPECT_EQ (copy.tracks[0].clips[0].processors.getArray(), original.tracks[0].clips[0].processors.getArray());

    // Assigning a new value gives the copy its own array. Changing the shared array or entry in
    // place would show in original too.
    copy.tracks[0].clips[0].processors = juce::Array<juce::var>();
    EXPECT_EQ (original.tracks[0].clips[0].processors.size(), 1);
    EXPECT_EQ (copy.tracks[0].clips[0].processors.size(), 0);
}

TEST (ProjectTables, MembershipIsExact)
{
    EXPECT_TRUE (isTrackColourToken ("aqua"));
    EXPECT_FALSE (isTrackColourToken ("Orange"));
    EXPECT_TRUE (isFadeCurveName ("s-curve"));
    EXPECT_FALSE (isFadeCurveName ("scurve"));
    EXPECT_TRUE (isAssetSourceKind ("project-copy"));
    EXPECT_FALSE (isAssetSourceKind (""));
}
