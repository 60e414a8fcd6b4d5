/*
 * Sends source and mode commands to a session and waits for the view that shows each result. The
 * steps build on one another: an inpaint region is set, a good file replaces that region, and a
 * bad file must leave the good choice standing. A play request for an unknown sound ends the run.
 */
#include "SessionFixtures.h"
#include "SessionTestRig.h"
#include "session/SavedSessionStorage.h"

#include <gtest/gtest.h>

using namespace marrowick;
using sessiontest::Rig;

TEST (SessionSourceCommands, SourceChoicesAndModeSwitchesRunOnTheSessionThread)
{
    Rig rig;
    rig.storageOverride = std::make_shared<SavedSessionStorage>();
    const auto take = rig.dir / "take.wav";
    qvtest::writeBytes (take, qvtest::toneWav (1, 8000, 80000));
    const auto flac = rig.dir / "fake.wav";
    // The content is FLAC under a .wav name, so the extension alone cannot pass. The explicit size
    // keeps the zero bytes.
    qvtest::writeBytes (flac, juce::MemoryBlock ("fLaC\0\0\0\x22", 8));
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored; }));

    GenerationOptions inpaint;
    inpaint.operation = "inpaint";
    inpaint.startSec = 2;
    inpaint.endSec = 12;
    rig.session->changeGenerationOptions (inpaint, "a prompt, not a sound id");
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.options.operation == "inpaint"; }));
    EXPECT_TRUE (rig.views.back().userMessage.isEmpty());

    rig.session->chooseSourceFile (take);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.source.valid; }));
    EXPECT_EQ (rig.views.back().options.sourcePath, take.getFullPathName());
    // The file lasts 80000 / 8000 = 10 seconds, and the region becomes its middle half, 2.5 to
    // 7.5, replacing 2 to 12.
    EXPECT_EQ (rig.views.back().options.startSec, 2.5);
    EXPECT_EQ (rig.views.back().options.endSec, 7.5);

    rig.session->chooseSourceFile (flac);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Source must be a mono/stereo WAV."; }));
    EXPECT_TRUE (rig.views.back().source.valid); // the earlier choice stays

    rig.session->selectForPlay (juce::String::repeatedString ("9", 64), false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.playFailureCounter == 1; }));
    EXPECT_EQ (rig.views.back().userMessage, "This sound is unavailable. Choose another sound.");
}
