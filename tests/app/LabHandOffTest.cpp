/*
 * Checks what LAB takes over from the rest of the program: the state of the engine and its job,
 * error messages, permission to use the engine, and the list of sounds. The first tests turn a
 * SessionView into a status and check that jobs and messages are told apart by the surface or
 * activity they belong to. The gate and the file checks keep state between calls, so in their
 * tests the order of the calls is part of what is tested, and a step relies on the ones before it.
 */
#include "braxel/workbench/StatusTexts.h"
#include "lab/LabHandOff.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// The common starting point: a test changes only the fields it is about, so a different result can
// be traced to them.
SessionView readyView()
{
    SessionView view;
    view.connected = true;
    view.ready = true;
    return view;
}
} // namespace

TEST (LabHandOffTest, ABraxelJobIsActiveButNotLabsOwn)
{
    struct Case
    {
        const char* jobState;
        const char* surface;
        const char* message;
        const char* progress;
    };
    // The first row is the foreign job: it counts as active and its progress is shown, yet
    // jobIsLabs must be false. The other rows are LAB's own job in the states before and after
    // running.
    const Case cases[] {
        { "running", "braxel", "", "Generating sounds..." },
        { "submitting", "lab", "", "Preparing..." },
        { "queued", "lab", "", "Waiting..." },
        { "cancelling", "lab", "", "Cancelling..." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.jobState);
        auto view = readyView();
        view.jobActive = true;
        view.jobState = c.jobState;
        view.jobSurface = c.surface;
        view.jobId = "job-7";
        const auto status = labGenerationStatus (view);
        EXPECT_TRUE (status.jobActive);
        EXPECT_EQ (status.jobIsLabs, juce::String (c.surface) == "lab");
        EXPECT_EQ (status.progressText, c.progress);
        EXPECT_EQ (status.jobId, "job-7");
    }

    // Without a job only a message of LAB's own job shows as progress.
    auto idle = readyView();
    // The same message is shown or held back by jobSurface alone: empty text while no surface is
    // named, the sentence once it is "lab".
    idle.userMessage = "Four sounds ready.";
    EXPECT_EQ (labGenerationStatus (idle).progressText, "");
    idle.jobSurface = "lab";
    EXPECT_EQ (labGenerationStatus (idle).progressText, "Four sounds ready.");
    EXPECT_FALSE (labGenerationStatus (idle).adaptersAvailable);
    EXPECT_TRUE (labGenerationStatus (idle, { "adapter-a" }).adaptersAvailable);
}

TEST (LabHandOffTest, ALabErrorReachesLabButNeverTheBraxelStatusLine)
{
    // Kept unchanged as the earlier view. It differs from the later one only in the message
    // fields, so a notice taken below could come only from the LAB error.
    const auto before = readyView();
    auto view = before;
    view.userMessage = "The engine refused the LAB request.";
    view.messageActivity = "lab";
    view.messageCounter = 3;

    const auto status = labGenerationStatus (view);
    EXPECT_EQ (status.errorText, "The engine refused the LAB request.");
    EXPECT_EQ (status.errorCounter, 3u);

    StatusNotices notices;
    juce::String pending;
    takeViewNotices (notices, before, view, WorkbenchMode::braxel, 1000.0, pending);
    EXPECT_EQ (notices.errorText, "");
    const auto line = statusLine (view, notices, WorkbenchMode::braxel, false, 1000.0);
    EXPECT_FALSE (line.text.contains ("refused")) << line.text;

    // An error of BRAXEL work stays out of LAB.
    view.messageActivity = "braxel";
    EXPECT_EQ (labGenerationStatus (view).errorText, "");
}

TEST (LabHandOffTest, AskingForTheEngineDuringRecoveryStartsExactlyOneReconnect)
{
    // The gate remembers that it has asked. Three requests during one recovery give one connect,
    // even when the same recovering view arrives again in between; the arrival of a ready view
    // ends that recovery, so the next one may connect again and the count goes from 1 to 2.
    LabEngineGate gate;
    int connects = 0;
    const auto connect = [&connects] { ++connects; };

    auto recovering = readyView();
    recovering.resultsRecoveryPending = true;
    gate.viewArrived (recovering);
    EXPECT_FALSE (gate.canUseEngine (recovering, connect));
    EXPECT_FALSE (gate.canUseEngine (recovering, connect));
    gate.viewArrived (recovering);
    EXPECT_FALSE (gate.canUseEngine (recovering, connect));
    EXPECT_EQ (connects, 1);

    const auto ready = readyView();
    gate.viewArrived (ready);
    EXPECT_TRUE (gate.canUseEngine (ready, connect));

    // A later recovery may ask again; while a job runs it does not.
    recovering.jobActive = true;
    // Refused without a connect, and the refusal does not use up the one attempt: the same request
    // connects as soon as the job is over.
    EXPECT_FALSE (gate.canUseEngine (recovering, connect));
    EXPECT_EQ (connects, 1);
    recovering.jobActive = false;
    EXPECT_FALSE (gate.canUseEngine (recovering, connect));
    EXPECT_EQ (connects, 2);

    auto notReady = readyView();
    // Being not ready is no reason to reconnect by itself; without a pending recovery the request
    // is only refused.
    notReady.ready = false;
    EXPECT_FALSE (gate.canUseEngine (notReady, connect));
    EXPECT_EQ (connects, 2);
}

TEST (LabHandOffTest, SoundsBecomeSourceEntriesInOrder)
{
    qvtest::TempDir dir;
    const auto onDisk = dir / "kick.wav";
    // The content does not matter, because the check is only whether the file exists.
    ASSERT_TRUE (onDisk.replaceWithText ("RIFF"));

    SoundItem kept;
    kept.artifactId = "art-1";
    kept.title = "Deep kick.wav";
    kept.sampleClass = "drum";
    kept.duration = 1.5;
    kept.file = onDisk;
    SoundItem notDownloaded;
    notDownloaded.artifactId = "art-2";
    notDownloaded.title = "Pad swell";
    notDownloaded.file = dir / "not-here.wav";

    const auto entries = SoundFileChecks().entries ({ kept, notDownloaded }, SourceItem::librarySound);
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].kind, SourceItem::librarySound);
    EXPECT_EQ (entries[0].id, "art-1");
    // The ".wav" ending is dropped from the title, while a title without one, such as "Pad swell",
    // needs no change.
    EXPECT_EQ (entries[0].title, "Deep kick");
    EXPECT_EQ (entries[0].detail, "drum");
    EXPECT_DOUBLE_EQ (entries[0].durationSeconds, 1.5);
    EXPECT_EQ (entries[0].file, onDisk);
    EXPECT_EQ (entries[1].id, "art-2");
    EXPECT_EQ (entries[1].file, juce::File());  // fetched through onSelectSoundForPlay when used
    EXPECT_EQ (SoundFileChecks().entries ({ kept }, SourceItem::engineSound)[0].kind, SourceItem::engineSound);
}

TEST (LabHandOffTest, EachSoundsFileIsLookedForOnlyWhenItMayHaveAppeared)
{
    qvtest::TempDir dir;
    SoundFileChecks checks;
    juce::StringArray looked;
    // Replaces the lookup with one that notes the name and then really looks, so the test can see
    // which files were checked as well as what was found.
    checks.fileExists = [&looked] (const juce::File& f) {
        looked.add (f.getFileName());
        return f.existsAsFile();
    };
    juce::StringArray awaited;
    // Holds awaited by reference, so an id added later counts from the next pass on.
    const auto waiting = [&awaited] (const juce::String& id) { return awaited.contains (id); };
    const auto sound = [&dir] (const juce::String& id, bool cached) {
        SoundItem s;
        s.artifactId = id;
        s.title = id;
        s.cached = cached;
        s.file = dir / (id + ".wav");
        return s;
    };
    // Clears the record first, so each expectation on looked covers the latest pass only.
    const auto lookAt = [&] (const std::vector<SoundItem>& sounds) {
        looked.clear();
        return checks.entries (sounds, SourceItem::librarySound, waiting);
    };
    // Three starting points: present on disk, absent and not cached, and absent although marked
    // cached. The last can change on disk without any field of the sound changing.
    auto here = sound ("here", true), later = sound ("later", false), named = sound ("named", true);
    ASSERT_TRUE (here.file.replaceWithText ("RIFF"));
    SoundItem unnamed;
    unnamed.artifactId = "unnamed";

    EXPECT_EQ (lookAt ({ here, later, named, unnamed })[0].file, here.file);
    EXPECT_EQ (looked, juce::StringArray ({ "here.wav", "later.wav", "named.wav" })) << "a sound without a path is not looked for";
    EXPECT_TRUE (lookAt ({ here, later, named, unnamed }).size() == 4u);
    EXPECT_TRUE (looked.isEmpty()) << "an unchanged view looks for nothing";

    // A fetch that names the file or marks it cached has it looked for again.
    ASSERT_TRUE (later.file.replaceWithText ("RIFF"));
    EXPECT_EQ (lookAt ({ here, later, named })[1].file, juce::File()) << "nothing says it arrived yet";
    later.cached = true;
    // The cached flag went from false to true, and that change alone causes a new look. The other
    // two sounds are unchanged and keep their remembered answers.
    EXPECT_EQ (lookAt ({ here, later, named })[1].file, later.file);
    EXPECT_EQ (looked, juce::StringArray ("later.wav"));

    // A file fetched into the path the sound already named: found while the LAB waits for it.
    ASSERT_TRUE (named.file.replaceWithText ("RIFF"));
    // The file is there by now, but the remembered "absent" stands, because neither the path nor
    // the cached flag has changed.
    EXPECT_EQ (lookAt ({ here, later, named })[2].file, juce::File());
    awaited.add ("named");
    EXPECT_EQ (lookAt ({ here, later, named })[2].file, named.file);
    EXPECT_EQ (looked, juce::StringArray ("named.wav"));
    EXPECT_EQ (lookAt ({ here, later, named })[2].file, named.file);
    EXPECT_TRUE (looked.isEmpty()) << "found once, not looked for while still awaited";

    // A sound no longer listed is forgotten: listed again, it is looked for again.
    (void) lookAt ({ later, named });
    (void) lookAt ({ here, later, named });
    // The pass without it dropped what was known about "here", while "later" and "named" were
    // listed throughout and are not looked for again.
    EXPECT_EQ (looked, juce::StringArray ("here.wav"));
}
