/*
 * Tables of session states fix when setup may change the connection, when recovery is offered, and
 * when connecting or locating may start. Most rows begin with a checked connection whose Library
 * is gone and change one condition, so the result can be traced to that condition. The guards only
 * read the context and return a decision. Offering recovery and allowing a setup change are
 * separate questions, and several rows exist to show where their answers differ.
 */
#include "braxel/recovery/SetupGuards.h"

#include "RecoveryFakes.h"
#include "WorkbenchFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
using Change = std::function<void (SessionView&, SetupContext&)>;

// The change is applied to an idle session with a broken Library, and the three fields after it
// hold the answers expected from that state.
struct GuardCase
{
    const char* name;
    Change change;
    bool offer;           // canOfferConnectionRecovery
    SetupGuard guard;     // setupChangeGuard
    bool showRecovery;    // mayShowConnectionRecovery
};

// Describes an idle setup: a session exists, no dialog or chooser is open and neither override is
// set. Callers change the view after making the context and expect the guards to notice, so the
// view must stay alive as long as the context.
SetupContext contextOf (const SessionView& view) { return { view, true, {}, false, false }; }
} // namespace

TEST (SetupGuards, EachConditionInTheOrderOfTheRules)
{
    // In each row showRecovery is false exactly where the guard is refuse; a restart alert or a
    // job notice does not hide recovery. The offer is stricter about restarts, jobs and overrides,
    // yet it stays true while connecting, when the guard refuses.
    const GuardCase cases[] = {
        { "broken library, idle", [] (SessionView&, SetupContext&) {}, true, SetupGuard::allow, true },
        { "no session", [] (SessionView&, SetupContext& c) { c.sessionExists = false; }, false, SetupGuard::refuse, false },
        { "restart pending", [] (SessionView& v, SetupContext&) { v.connection.restartRequired = true; }, false, SetupGuard::restartAlert, true },
        { "restart pending while connecting",
          [] (SessionView& v, SetupContext&) {
              // Two conditions are set to fix their order. A pending restart alone gives
              // restartAlert, but connecting is looked at first and refuses without an alert.
              v.connection.restartRequired = true;
              v.connecting = true;
          },
          false, SetupGuard::refuse, false },
        { "not checked yet", [] (SessionView& v, SetupContext&) { v.connection.checked = false; }, false, SetupGuard::allow, true },
        { "all six hold",
          [] (SessionView& v, SetupContext&) { v.connection.libraryFound = v.connection.libraryWritable = true; },
          false, SetupGuard::allow, true },
        { "job active", [] (SessionView& v, SetupContext&) { v.jobActive = true; }, false, SetupGuard::finishJobStatus, true },
        { "verifying", [] (SessionView& v, SetupContext&) { v.verifying = true; }, false, SetupGuard::refuse, false },
        { "connecting: recovery is still offered", [] (SessionView& v, SetupContext&) { v.connecting = true; }, true, SetupGuard::refuse, false },
        { "setup dialog open", [] (SessionView&, SetupContext& c) { c.interlock.setupDialogOpen = true; }, false, SetupGuard::refuse, false },
        { "chooser open", [] (SessionView&, SetupContext& c) { c.interlock.chooserOpen = true; }, false, SetupGuard::refuse, false },
        { "state folder override", [] (SessionView&, SetupContext& c) { c.stateFolderOverridden = true; }, false, SetupGuard::allow, true },
        { "launcher override", [] (SessionView&, SetupContext& c) { c.launcherOverridden = true; }, false, SetupGuard::allow, true },
    };
    for (const auto& k : cases)
    {
        // Each row gets a new view and context, so no change carries over to the next row.
        auto view = qvtest::brokenView();
        auto context = contextOf (view);
        k.change (view, context);
        EXPECT_EQ (canOfferConnectionRecovery (context), k.offer) << k.name;
        EXPECT_EQ (setupChangeGuard (context), k.guard) << k.name;
        EXPECT_EQ (mayShowConnectionRecovery (context), k.showRecovery) << k.name;
    }
}

TEST (SetupGuards, EachOfTheSixConditionFlagsAloneMakesRecoveryOffered)
{
    // Pointers to members let one loop clear each flag in turn. It starts from a ready view, where
    // the other five hold, so a flag left out of the rule would make its own round fail.
    for (auto flag : { &ConnectionStatus::valid, &ConnectionStatus::stateFound, &ConnectionStatus::stateWritable,
                       &ConnectionStatus::libraryFound, &ConnectionStatus::libraryWritable, &ConnectionStatus::engineVerified })
    {
        auto view = qvtest::readyView();
        view.connection.*flag = false;
        EXPECT_TRUE (savedStateBlocked (view.connection));
        EXPECT_TRUE (canOfferConnectionRecovery (contextOf (view)));
    }
    // Unchecked with everything false: neither needs nor offers recovery.
    SessionView unchecked;
    // The flags mean nothing until a check has run, so a session that has just started is not
    // reported as broken.
    EXPECT_FALSE (savedStateBlocked (unchecked.connection));
    EXPECT_FALSE (canOfferConnectionRecovery (contextOf (unchecked)));
    // A pending restart with all six flags holding still needs recovery, but offers none.
    auto restart = qvtest::readyView();
    restart.connection.restartRequired = true;
    // savedStateBlocked counts the restart as a reason by itself, though no flag is false. There
    // is no offer, because a restart is what is needed and not a repair.
    EXPECT_TRUE (savedStateBlocked (restart.connection));
    EXPECT_FALSE (canOfferConnectionRecovery (contextOf (restart)));
}

// Connecting is the one state here that separates the two: a second connect must wait, but the
// engine may still be located. A job or a verification holds back both.
TEST (SetupGuards, ConnectAndLocateWaitForJobsAndVerification)
{
    struct Case
    {
        const char* name;
        Change change;
        bool connect, locate;
    } const cases[] = {
        { "idle", [] (SessionView&, SetupContext&) {}, true, true },
        { "no session", [] (SessionView&, SetupContext& c) { c.sessionExists = false; }, false, false },
        { "job", [] (SessionView& v, SetupContext&) { v.jobActive = true; }, false, false },
        { "verifying", [] (SessionView& v, SetupContext&) { v.verifying = true; }, false, false },
        { "connecting", [] (SessionView& v, SetupContext&) { v.connecting = true; }, false, true },
    };
    for (const auto& k : cases)
    {
        // The Library is broken in each row, and the idle row still allows both, so a broken saved
        // connection alone blocks neither.
        auto view = qvtest::brokenView();
        auto context = contextOf (view);
        k.change (view, context);
        EXPECT_EQ (mayConnectNow (context), k.connect) << k.name;
        EXPECT_EQ (mayLocateNow (context), k.locate) << k.name;
    }
}
