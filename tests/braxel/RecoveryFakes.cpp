/*
 * Plays the part of the user, the desktop, the background worker and the disk for the setup flow
 * tests. The closures from services() record each request in the fake's own members and return the
 * answers the test has set there. Alerts, menus and choosers keep their handlers until an answer
 * function calls the newest one, and settle() then runs the work that this started. Jobs run on
 * the calling thread and only inside settle(), so a test decides when they happen.
 */
#include "RecoveryFakes.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace qvtest
{
// The closures capture this, so the fake must stay at its address and outlive each copy of the
// returned struct. They read the members when called, which lets a test change an answer after the
// flows have received their services.
RecoveryServices FakeRecoveryServices::services()
{
    RecoveryServices s;
    s.showAlert = [this] (const AlertSpec& spec, std::function<void (int)> then) { alerts.push_back ({ spec, std::move (then) }); };
    s.showMenu = [this] (const std::vector<MenuEntry>& entries, std::function<void (int)> then) {
        menus.push_back ({ entries, std::move (then) });
    };
    s.chooseFolder = [this] (const FolderChooserRequest& r, std::function<void (const juce::File&)> then) {
        choosers.push_back ({ r, std::move (then) });
    };
    s.openFolder = [this] (const juce::File& f) { openedFolders.push_back (f); };
    s.runInBackground = [this] (std::function<void()> job) { background.push_back (std::move (job)); };
    s.post = [this] (std::function<void()> job) { posted.push_back (std::move (job)); };
    s.environment = [this] (const char* name) {
        // find leaves the map as it is, where operator[] would add an entry. An unset name reads
        // as an empty string.
        const auto it = environment.find (name);
        return it == environment.end() ? juce::String() : it->second;
    };
    auto& p = s.probes;
    p.fingerprint = [this] {
        ++fingerprintReads;
        return fingerprint;
    };
    p.candidates = [this] {
        ++candidateScans;
        return candidates;
    };
    p.savedConnection = [this] { return saved; };
    p.engineFolders = [this] (const juce::File& hint) {
        lastEngineHint = hint;
        return engineFolders;
    };
    p.isFolder = [this] (const juce::File& f) { return std::find (folders.begin(), folders.end(), f) != folders.end(); };
    p.documents = [this] { return documents; };
    // The fake disk: a name exists when it is among `folders`.
    p.freeWorkspaceFolder = [this] (const juce::File& parent) {
        // Numbering starts at 2 and has no space before it: with "QUORVANE Workspace" among the
        // folders the answer is "QUORVANE Workspace2", and with both taken it is "QUORVANE
        // Workspace3".
        auto f = parent.getChildFile ("QUORVANE Workspace");
        for (int n = 2; std::find (folders.begin(), folders.end(), f) != folders.end(); ++n)
            f = parent.getChildFile ("QUORVANE Workspace" + juce::String (n));
        return f;
    };
    return s;
}

int FakeRecoveryServices::settle()
{
    int ran = 0;
    while (! background.empty() || ! posted.empty())
    {
        // The queue is chosen anew for each job and background work goes first, so a posted step
        // waits until no background job is left.
        auto& queue = ! background.empty() ? background : posted;
        if (&queue == &background)
            ++backgroundRuns;
        // The job is taken out of the queue before it runs, because it may push further jobs. A
        // job that queues itself again without end would keep this loop from finishing.
        auto job = std::move (queue.front());
        queue.pop_front();
        job();
        ++ran;
    }
    return ran;
}

namespace
{
// The ASSERT macros return from the function on failure, which needs a void return type and skips
// the handler. The caller goes on to settle() even then.
template <typename List, typename Answer>
void answerLast (List& list, Answer&& answer, const char* what)
{
    ASSERT_FALSE (list.empty()) << "no " << what << " is open";
    ASSERT_TRUE (list.back().answer != nullptr) << "the last " << what << " was answered already";
    // The handler is moved out and its slot cleared before the call. It may open another request,
    // and the growing vector could then move the element; the explicit nullptr marks it as
    // answered, since a moved-from std::function has no specified content.
    auto handler = std::move (list.back().answer);
    list.back().answer = nullptr;
    handler (std::forward<Answer> (answer));
}
} // namespace

void FakeRecoveryServices::answerAlert (int result)
{
    answerLast (alerts, result, "alert");
    settle();
}

void FakeRecoveryServices::answerMenu (int result)
{
    answerLast (menus, result, "menu");
    settle();
}

void FakeRecoveryServices::answerChooser (const juce::File& chosen)
{
    answerLast (choosers, chosen, "chooser");
    settle();
}

SessionView brokenView()
{
    SessionView v;
    auto& c = v.connection;
    // With these flags true, the two Library flags below are the only broken ones, so a test that
    // changes one more flag sees the effect of that flag.
    c.checked = c.valid = c.stateFound = c.stateWritable = c.engineVerified = c.engineKnown = true;
    c.libraryFound = c.libraryWritable = false;
    v.recoveryMessage = "Your saved Library folder is unavailable. Restore its location; no empty replacement was opened.";
    return v;
}

RepairCandidate oldWorkspace (const juce::File& launcher)
{
    RepairCandidate c;
    c.stateDirectory = juce::File ("/old/state");
    c.libraryRoot = juce::File ("/old/state/Library");
    c.launcherPath = launcher;
    c.label = "Saved connection";
    return c;
}
} // namespace qvtest
