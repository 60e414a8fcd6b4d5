/*
 * Stages sounds into a Drag Out folder beside the lab root and checks the file names, the reuse of
 * earlier copies and the failure sentences. Each test writes its sources under a temporary
 * directory, which MW_LAB_ROOT also points into. The stage helper then runs stageDragOut and hands
 * back either the staged file or an empty one, so a test can compare the file and the sentence
 * separately.
 */
#include "support/ScopedEnvironment.h"
#include "model/DragOut.h"
#include "platform/FileFaults.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// The staged file, or an empty one with the sentence in `error`.
juce::File stage (const juce::File& source, const juce::String& title, juce::String& error)
{
    juce::File staged;
    qvtest::succeeded (stageDragOut (source, title), staged, error);
    return staged;
}

class DragOutTest : public qvtest::FileFaultTest
{
protected:
    juce::File sound (const juce::String& name, const juce::String& content)
    {
        auto f = temp / ("sounds/" + name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
        return f;
    }

    juce::File staged (const juce::String& name) const { return temp / ("Drag Out/" + name); }

    qvtest::TempDir temp;
    // Declared after temp because its initialiser uses temp's path; swapping the two would read
    // temp before it is constructed.
    qvtest::ScopedEnvironment root { "MW_LAB_ROOT", (temp / "LAB").getFullPathName().toRawUTF8() };
};

TEST_F (DragOutTest, FolderSitsBesideTheLabRoot)
{
    EXPECT_EQ (dragOutFolder(), temp / "Drag Out");
    // Overrides the fixture's value for the rest of this test. A relative root yields no folder,
    // and staging must then fail with the folder's own sentence.
    qvtest::ScopedEnvironment relative ("MW_LAB_ROOT", "relative/LAB");
    EXPECT_EQ (dragOutFolder(), juce::File());
    juce::String error;
    EXPECT_EQ (stage (sound ("a.wav", "a"), "A", error), juce::File());
    EXPECT_EQ (error, "The Drag Out folder could not be created.");
}

TEST_F (DragOutTest, SafeSoundNames)
{
    struct Case
    {
        juce::String title, name;
    };
    // 120 characters, 30 over the limit of 90.
    const auto long120 = juce::String::repeatedString ("abcdefghij", 12);
    // The last case fixes the order of steps: the forbidden "<" goes first and the cut comes
    // after, giving "a" plus 89 characters. Cutting first would leave only 89 in total.
    for (const auto& c : { Case { "Kick", "Kick" }, Case { "  Bass: low/dark?  ", "Bass lowdark" }, Case { "", "Marrowick sound" },
                           Case { "   \t ", "Marrowick sound" }, Case { "\"#@,;:<>*^|?\\/", "Marrowick sound" },
                           Case { long120, long120.substring (0, 90) }, Case { "a<" + long120, "a" + long120.substring (0, 89) } })
        EXPECT_EQ (safeSoundName (c.title), c.name) << c.title;
}

TEST_F (DragOutTest, SameSoundReusesAndOthersGetNumbers)
{
    juce::String error;
    const auto first = stage (sound ("one.wav", "sound one"), "Take", error);
    EXPECT_EQ (first, staged ("Take.wav"));
    EXPECT_EQ (first.loadFileAsString(), "sound one");

    // An unchanged time shows that the second staging reused the file and did not write it again.
    const auto stamp = first.getLastModificationTime();
    EXPECT_EQ (stage (sound ("one-again.wav", "sound one"), "Take", error), first);
    EXPECT_EQ (first.getLastModificationTime(), stamp);

    EXPECT_EQ (stage (sound ("two.wav", "sound two"), "Take", error), staged ("Take 2.wav"));
    EXPECT_EQ (stage (sound ("three.wav", "sound 3"), "Take", error), staged ("Take 3.wav"));
    // "sound one" and "sound two" have the same length, so size alone cannot tell them apart. Take
    // 2 must be found again by its content even though Take 3 now exists.
    EXPECT_EQ (stage (sound ("two.wav", "sound two"), "Take", error), staged ("Take 2.wav"));
    EXPECT_EQ (staged ("Take.wav").loadFileAsString(), "sound one");
    EXPECT_EQ (staged ("").getNumberOfChildFiles (juce::File::findFiles), 3);
}

TEST_F (DragOutTest, FailuresGiveTheirSentenceAndLeaveNoPart)
{
    juce::String error;
    EXPECT_EQ (stage (temp / "missing.wav", "X", error), juce::File());
    EXPECT_EQ (error, "That sound's file is not on this computer yet.");

    const auto source = sound ("s.wav", "content");
    staged ("").createDirectory();
    // A part file left from an earlier attempt must be gone too after the failed copy, hence the
    // count of 0 below.
    staged ("X.wav.part").replaceWithText ("left over");
    marrowick::platform::injectFileFault (marrowick::platform::FileStep::copy, marrowick::platform::FileFault::diskFull);
    EXPECT_EQ (stage (source, "X", error), juce::File());
    EXPECT_EQ (error, "The sound could not be copied for dragging out.");
    EXPECT_EQ (staged ("").getNumberOfChildFiles (juce::File::findFiles), 0);

    // The plain name and 2 to 999 all taken by other sounds.
    staged ("Busy.wav").replaceWithText ("other");
    // None of these contents equals the source's, so no file can be reused and the search has to
    // run out of numbers.
    for (int i = 2; i <= 999; ++i)
        staged ("Busy " + juce::String (i) + ".wav").replaceWithText ("other " + juce::String (i));
    EXPECT_EQ (stage (source, "Busy", error), juce::File());
    EXPECT_EQ (error, "Too many dragged-out files with that name.");
}
} // namespace
