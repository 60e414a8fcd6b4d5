#pragma once

#include "braxel/recovery/ConnectionRecovery.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace qvtest
{
// A workspace the setup flows run on: its session view, whether it has a session, and what the
// flows asked of it.
struct FakeRecoveryHost : marrowick::RecoveryHost
{
    const marrowick::SessionView& sessionView() const override { return view; }
    bool hasSession() const override { return session; }
    void sendSetupCommand (const marrowick::SetupCommand& c) override { commands.push_back (c); }
    void showStatusMessage (const juce::String& text, int ms) override { statuses.push_back ({ text, ms }); }
    void showDiagnostics (bool paths) override { diagnostics.push_back (paths); }

    marrowick::SessionView view;
    bool session = true;
    std::vector<marrowick::SetupCommand> commands;
    std::vector<std::pair<juce::String, int>> statuses;
    std::vector<bool> diagnostics;
};

// Services the test answers: alerts, menus and choosers wait as requests with their answer
// handlers; background jobs and posted steps wait in queues the test runs; the probes give the
// answers set here. It outlives the flows object, so answers after that is gone can be given.
struct FakeRecoveryServices
{
    template <typename Request, typename Answer>
    struct Pending
    {
        Request request;
        std::function<void (Answer)> answer;
    };
    using AlertRequest = Pending<marrowick::AlertSpec, int>;
    using MenuRequest = Pending<std::vector<marrowick::MenuEntry>, int>;
    using ChooserRequest = Pending<marrowick::FolderChooserRequest, const juce::File&>;

    marrowick::RecoveryServices services();

    // Runs background jobs and posted steps until none is left; returns how many ran.
    int settle();
    // Answers the last open alert, menu or chooser (which must exist) and settles.
    void answerAlert (int result);
    void answerMenu (int result);
    void answerChooser (const juce::File& chosen);

    std::vector<AlertRequest> alerts;   // every alert shown, in order; answered ones have no handler
    std::vector<MenuRequest> menus;
    std::vector<ChooserRequest> choosers;
    std::vector<juce::File> openedFolders;
    std::deque<std::function<void()>> background, posted;
    int backgroundRuns = 0;

    std::map<juce::String, juce::String> environment;
    juce::String fingerprint { "missing" };
    std::vector<marrowick::RepairCandidate> candidates;
    marrowick::SavedConnection saved;
    juce::Array<juce::File> engineFolders;
    juce::File lastEngineHint;
    std::vector<juce::File> folders; // what isFolder answers true for
    juce::File documents { "/home/user/Documents" };
    int fingerprintReads = 0, candidateScans = 0;
};

// A checked, valid connection whose Library is gone (so it needs recovery and may be offered it).
marrowick::SessionView brokenView();

// An existing-workspace candidate at /old/state, /old/state/Library with the given launcher.
marrowick::RepairCandidate oldWorkspace (const juce::File& launcher = {});
} // namespace qvtest
