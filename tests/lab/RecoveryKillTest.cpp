#include "audio/LabEngine.h"
#include "lab/EditHistory.h"
#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"
#include "lab/RecoveryCadence.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"
#include "support/ChildProcess.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace marrowick::lab;

namespace
{
const char* const childFilter = "--gtest_filter=RecoveryKillTest.ChildEditsUntilKilled";
const char* const logVariable = "QV_RECOVERY_KILL_LOG";
const char* const packageVariable = "QV_RECOVERY_KILL_PACKAGE";

// How long the child keeps editing before it is killed, and what beyond the autosave delay an
// edit may take to reach the disk on a loaded machine: a timer tick, the job running when the
// journal was queued (a 200 ms stand-in for a media check) and the write itself.
constexpr double editingMs = 6000.0;
constexpr double allowanceMs = 2000.0;
constexpr double checkMs = 200.0;
// Checks kept waiting: 4 s of work queued at any time, as after opening a project of 20 sounds.
constexpr int queuedChecks = 20;

// One line of the child's log: edit n made the project's revision r at time t (the monotonic
// millisecond counter, the same in both processes).
struct LoggedEdit
{
    int n = 0;
    long long revision = 0;
    double at = 0.0;
};

std::vector<LoggedEdit> readLog (const juce::File& log)
{
    std::vector<LoggedEdit> edits;
    std::ifstream in (log.getFullPathName().toStdString());
    std::string line;
    while (std::getline (in, line))
    {
        if (in.eof())
            break;  // a line still being written has no line break yet
        std::istringstream fields (line);
        LoggedEdit edit;
        if (fields >> edit.n >> edit.revision >> edit.at)
            edits.push_back (edit);
    }
    return edits;
}

juce::String titleOf (int n)
{
    return "edit " + juce::String (n);
}
} // namespace

// Run only as the child of the test below: opens the package and edits its project every 100 ms
// the way the LAB page does (the cadence asked on each 30 Hz tick, the job thread kept busy with
// media-check-sized jobs), logging every edit, until it is killed.
TEST (RecoveryKillTest, ChildEditsUntilKilled)
{
    const char* logPath = std::getenv (logVariable);
    const char* packagePath = std::getenv (packageVariable);
    if (logPath == nullptr || packagePath == nullptr)
        GTEST_SKIP() << "only run as the child of AKilledLabLosesNoEditOlderThanTheJournalCadence";

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager devices;
    LabEngine engine { devices };
    const auto clock = systemMillisecondClock();
    LabEditCycle cycle { engine, clock };
    const juce::File package (packagePath);
    auto opened = openPackage (package);
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();
    cycle.adoptProject (std::move (opened).value(), package, {});
    LabJobPool pool;
    RecoveryCadence cadence { cycle, pool };
    std::FILE* log = std::fopen (logPath, "a");
    ASSERT_NE (log, nullptr);

    const double end = clock() + 120000.0;  // a child left behind stops by itself
    for (int n = 1; clock() < end; ++n)
    {
        while (pool.pendingJobs() < (size_t) queuedChecks)
            pool.add ([] (const std::atomic<bool>& cancelled) {
                for (int ms = 0; ms < (int) checkMs && ! cancelled.load(); ms += 10)
                    juce::Thread::sleep (10);
            });
        cycle.project().title = titleOf (n);
        cycle.commitEdit (true);
        std::fprintf (log, "%d %lld %.3f\n", n, (long long) cycle.project().revision, clock());
        std::fflush (log);  // in the kernel: a killed process loses nothing it wrote
        for (int tick = 0; tick < 3; ++tick)
        {
            qvtest::pumpMessagesFor (std::chrono::milliseconds (33));
            cadence.tick (clock());
        }
    }
    std::fclose (log);
}

TEST (RecoveryKillTest, AKilledLabLosesNoEditOlderThanTheJournalCadence)
{
    if (std::getenv (logVariable) != nullptr)
        GTEST_SKIP() << "the child's own run";
    const qvtest::TempDir temp;
    const auto root = temp / "LAB";
    const auto package = createPackageFolder (root, "Killed");
    ASSERT_NE (package, juce::File());
    auto project = newProject ("Saved", 44100);
    ASSERT_TRUE (saveToPackage (project, package).wasOk());
    const auto log = temp / "edits.log";

    qvtest::ChildProcess::Options options;
    options.arguments = { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString(), childFilter };
    options.setEnv = { { "MW_LAB_ROOT", root.getFullPathName().toStdString() },
                       { logVariable, log.getFullPathName().toStdString() },
                       { packageVariable, package.getFullPathName().toStdString() } };
    options.stdoutFile = (temp / "child.out").getFullPathName().toStdString();
    options.stderrFile = (temp / "child.err").getFullPathName().toStdString();
    qvtest::ChildProcess child (options);

    // Killed once its edits span the editing time, whatever that took on this machine.
    ASSERT_TRUE (qvtest::waitUntil ([&] {
        const auto edits = readLog (log);
        return ! child.running() || (! edits.empty() && edits.back().at - edits.front().at >= editingMs);
    }, std::chrono::minutes (2))) << "the child made too few edits";
    ASSERT_TRUE (child.running()) << (temp / "child.out").loadFileAsString();
    const double killedAt = juce::Time::getMillisecondCounterHiRes();
    child.signal (SIGKILL);
    ASSERT_EQ (child.waitFor (std::chrono::seconds (10)), 128 + SIGKILL);

    // Every edit older than the cadence when the child died is in the journal, whole.
    const auto edits = readLog (log);
    const double oldEnough = killedAt - EditHistory::autosaveDelayMs - allowanceMs;
    long long required = 0;
    for (const auto& edit : edits)
        if (edit.at <= oldEnough)
            required = std::max (required, edit.revision);
    ASSERT_GT (required, 0);
    const auto entries = scanRecoveryJournals (root);
    ASSERT_EQ (entries.size(), 1u) << "no journal";
    const auto& journalled = entries[0].project;
    EXPECT_GE (journalled.revision, required) << "the journal lost edits made " << (killedAt - oldEnough) << " ms or more before the kill";
    const auto logged = std::find_if (edits.begin(), edits.end(), [&] (const LoggedEdit& e) { return e.revision == journalled.revision; });
    ASSERT_NE (logged, edits.end());
    EXPECT_EQ (journalled.title, titleOf (logged->n));
    EXPECT_EQ (entries[0].packageFolder, package);
}
