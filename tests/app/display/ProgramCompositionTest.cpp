// The program's own composition (processWorkbenchServices, the workbench it builds and the LAB page
// on it) binds every service, factory and hook: an empty function is skipped without a word, and a
// stand-in would look like a working part, so neither may reach the program.
#include "../../lab/LabHookCheck.h"
#include "lab/LabSourcePanel.h"
#include "../../visual/display/ShellDisplay.h"

#include "app/ProcessWorkbenchServices.h"
#include "app/WorkbenchLab.h"
#include "proof/PreviewRun.h"
#include "proof/VerificationRuns.h"
#include "lab/effects/LabFxBrowser.h"
#include "braxel/Workbench.h"
#include "lab/mixer/LabMixerView.h"
#include "lab/channel/LabInspector.h"
#include "lab/channel/LabProcessShelf.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/WorkbenchPlainParts.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace marrowick;

namespace
{
constexpr size_t hook = sizeof (std::function<void()>);
constexpr size_t shared = sizeof (std::shared_ptr<int>);
// Each structure is checked member by member below: a new member changes its size and stops the
// build here until it is checked too.
static_assert (sizeof (WorkbenchControllerServices) == 4 * hook);
static_assert (sizeof (WorkbenchParts) == 9 * hook);
static_assert (sizeof (RecoveryProbes) == 7 * hook);
static_assert (sizeof (WorkbenchServices)
               == sizeof (WorkbenchControllerServices) + 8 * hook + 3 * shared + sizeof (std::optional<RecoveryProbes>)
                      + sizeof (WorkbenchParts));
static_assert (sizeof (WorkbenchHooks) == 11 * hook);

juce::StringArray unsetServices (const WorkbenchServices& s)
{
    const std::pair<const char*, bool> members[] = {
        { "makeSession", bool (s.makeSession) },
        { "runInBackground", bool (s.runInBackground) },
        { "clock", bool (s.clock) },
        { "readStartupFacts", bool (s.readStartupFacts) },
        { "copyToClipboard", bool (s.copyToClipboard) },
        { "reducedMotion", bool (s.reducedMotion) },
        { "diagnosticsReport", bool (s.diagnosticsReport) },
        { "saveAppearance", bool (s.saveAppearance) },
        { "loadAppearance", bool (s.loadAppearance) },
        { "appearanceFile", bool (s.appearanceFile) },
        { "libraryFolder", bool (s.libraryFolder) },
        { "environment", bool (s.environment) },
        { "folders", s.folders != nullptr },
        { "wavFiles", s.wavFiles != nullptr },
        { "runs", s.runs != nullptr },
        { "recoveryProbes", s.recoveryProbes.has_value() },
        { "recoveryProbes.fingerprint", s.recoveryProbes && s.recoveryProbes->fingerprint },
        { "recoveryProbes.candidates", s.recoveryProbes && s.recoveryProbes->candidates },
        { "recoveryProbes.savedConnection", s.recoveryProbes && s.recoveryProbes->savedConnection },
        { "recoveryProbes.engineFolders", s.recoveryProbes && s.recoveryProbes->engineFolders },
        { "recoveryProbes.isFolder", s.recoveryProbes && s.recoveryProbes->isFolder },
        { "recoveryProbes.documents", s.recoveryProbes && s.recoveryProbes->documents },
        { "recoveryProbes.freeWorkspaceFolder", s.recoveryProbes && s.recoveryProbes->freeWorkspaceFolder },
    };
    juce::StringArray unset;
    for (const auto& [name, set] : members)
        if (! set)
            unset.add (name);
    unset.addArray (s.parts.unsetFactories());
    // The verification runs are the program's own, with an entry point for every run.
    if (auto* runs = dynamic_cast<const VerificationRuns*> (s.runs.get()))
        for (const auto& entry : runs->table().unsetEntries())
            unset.add ("runs." + entry);
    else if (s.runs != nullptr)
        unset.add ("runs (not the program's verification runs)");
    return unset;
}

// The program's folders (state, LAB root, registry, documents) in the test's own folder, so that
// the composition reads and writes nothing of this machine's.
struct ProgramFolders
{
    explicit ProgramFolders (const juce::File& root)
        : home ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8()),
          config ("XDG_CONFIG_HOME", root.getChildFile ("home/.config").getFullPathName().toRawUTF8()),
          data ("XDG_DATA_HOME", root.getChildFile ("home/.local/share").getFullPathName().toRawUTF8()),
          state ("MW_CLIENT_STATE_DIR", root.getChildFile ("state").getFullPathName().toRawUTF8()),
          local ("LOCALAPPDATA", root.getChildFile ("local").getFullPathName().toRawUTF8()),
          registry ("MW_REGISTRY_FILE", root.getChildFile ("registry.json").getFullPathName().toRawUTF8()),
          launcher ("MW_LAUNCHER_PATH", nullptr)
    {
        root.getChildFile ("home").createDirectory();
    }

    qvtest::ScopedEnvironment home, config, data, state, local, registry, launcher;
};
} // namespace

TEST (ProgramComposition, SetsEveryServiceAndFactory)
{
    qvtest::useShellDisplay();
    qvtest::TempDir temp;
    const ProgramFolders folders (temp.file());

    const auto services = processWorkbenchServices();
    const auto unset = unsetServices (services);
    EXPECT_TRUE (unset.isEmpty()) << unset.joinIntoString (", ");
}

TEST (ProgramComposition, TheWorkbenchAndItsLabBindEveryHookWithNoStandIn)
{
    qvtest::useShellDisplay();
    qvtest::TempDir temp;
    const ProgramFolders folders (temp.file());
    {
        Workbench bench (visual::Theme::dark, processWorkbenchServices());
        const auto unboundBench = bench.controller().unboundHooks();
        EXPECT_TRUE (unboundBench.isEmpty()) << unboundBench.joinIntoString (", ");

        // The parts are the program's own.
        EXPECT_EQ (dynamic_cast<qvtest::PlainPreview*> (&bench.previewPlayer()), nullptr);
        EXPECT_EQ (dynamic_cast<qvtest::PlainSoundTile*> (&bench.resultTile (0)), nullptr);
        EXPECT_EQ (dynamic_cast<qvtest::PlainSoundTile*> (&bench.libraryTile (0)), nullptr);
        EXPECT_EQ (dynamic_cast<qvtest::PlainLabPane*> (bench.labPane()), nullptr);

        // The LAB page is the program's, on the workbench as its host.
        auto* pane = dynamic_cast<WorkbenchLabPane*> (bench.labPane());
        ASSERT_NE (pane, nullptr);
        // The MIX view is the real mixer.
        EXPECT_NE (dynamic_cast<lab::LabMixerView*> (&pane->workspace().mixer()), nullptr);
        auto& page = pane->workspace();
        // The ADD EFFECT browser is the real one.
        EXPECT_NE (dynamic_cast<lab::LabFxBrowser*> (&page.effectsBrowserPanel()), nullptr);
        const auto unboundLab = labtest::unboundLabHooks (page);
        EXPECT_TRUE (unboundLab.isEmpty()) << unboundLab.joinIntoString (", ");
        // The services sounds leave the page through are the program's, not the page's fallback.
        EXPECT_TRUE (page.outServicesFromHost());
        // The PROCESS tab is the real shelf, on the page's channel actions.
        EXPECT_NE (dynamic_cast<lab::LabProcessShelf*> (&page.processShelfPanel()), nullptr);
        // The Channel Inspector is the real one, not the plain INSPECTOR panel.
        EXPECT_EQ (dynamic_cast<lab::PlaceholderPanel*> (&page.inspectorPanel()), nullptr);
        EXPECT_NE (dynamic_cast<lab::LabInspector*> (&page.inspectorPanel()), nullptr);
        const auto unboundHandOff = labtest::unboundHandOff (page.handOff);
        EXPECT_TRUE (unboundHandOff.isEmpty()) << unboundHandOff.joinIntoString (", ");
        // The composition names the LAB's own services; the page's fallbacks serve only tests.
        EXPECT_TRUE (page.soundFilesChooserHandedIn()) << "soundFiles";
        // Its project chooser, text dialogs and folder reveal are the desktop's.
        const auto& services = page.controller().services;
        ASSERT_NE (services.projectChooser, nullptr);
        ASSERT_NE (services.textEntry, nullptr);
        ASSERT_NE (services.folderReveal, nullptr);
        EXPECT_EQ (typeid (*services.projectChooser), typeid (*lab::makeDesktopProjectChooser()));
        EXPECT_EQ (typeid (*services.textEntry), typeid (*lab::makeDesktopTextEntryDialog()));
        EXPECT_EQ (typeid (*services.folderReveal), typeid (*lab::makeDesktopFolderReveal()));
        // The real ADD SOUND panel and review shelf, with every callback bound.
        EXPECT_NE (dynamic_cast<lab::LabSourcePanel*> (&page.sourcePanel()), nullptr);
        const auto unboundShelf = labtest::unboundShelfHooks (page);
        EXPECT_TRUE (unboundShelf.isEmpty()) << unboundShelf.joinIntoString (", ");

        // What the workbench posted while starting is delivered before it goes.
        EXPECT_TRUE (qvtest::pumpPostedMessages());
    }
    EXPECT_TRUE (qvtest::pumpPostedMessages());
}

TEST (ProgramComposition, ThePreviewRequestStartsThePreviewRunItself)
{
    qvtest::useShellDisplay();
    qvtest::TempDir temp;
    const ProgramFolders folders (temp.file());
    const auto services = processWorkbenchServices();
    auto* runs = dynamic_cast<const VerificationRuns*> (services.runs.get());
    ASSERT_NE (runs, nullptr);
    const auto* entry = runs->table().preview.target<void (*) (RunContext&)>();
    ASSERT_NE (entry, nullptr) << "the preview entry is a stand-in";
    EXPECT_EQ (*entry, &runPreview);
}
