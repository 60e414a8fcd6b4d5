// The workbench's controller without a window: scripted session views go in, and what it asks of
// the component (its hooks), the preview, the thumbnails and the LAB is checked.
#include "WorkbenchFixtures.h"

#include "braxel/Workbench.h"
#include "braxel/WorkbenchComposerParts.h"
#include "braxel/WorkbenchController.h"
#include "support/TempDir.h"
#include "support/WorkbenchPlainParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

using namespace marrowick;

namespace
{
struct CountingPreview : qvtest::PlainPreview
{
    void stop() override { ++stops; }
    int stops = 0;

    // Where the test says the sound is: playing, its position, prepared (a length) or not.
    void playFrom (const juce::String& key, const juce::File& file, double startSec) override
    {
        PlainPreview::playFrom (key, file, startSec);
        starts.push_back (startSec);
    }
    bool isPlaying() const override { return playing; }
    double positionSec() const override { return at; }
    double lengthSec() const override { return length.value_or (PlainPreview::lengthSec()); }
    bool failed() const override { return refused; }
    bool canPlay() const override { return output; }
    std::vector<double> starts;
    bool playing = false, refused = false, output = true;
    double at = 0.0;
    std::optional<double> length;
};

struct CountingWaveforms : WaveformSource
{
    void markWanted (const juce::String& id, const juce::File&) override { wanted.add (id); }
    void request (const juce::String& id) override { requested.add (id); }
    juce::StringArray wanted, requested;
};

// The LAB as the controller reaches it, noting what it is given.
struct NotingLab : HostedLab
{
    void stopPlayback() override { ++stops; }
    void takeSessionView (const SessionView&, const juce::String& newPlayFailureId) override { failures.add (newPlayFailureId); }
    int undoPosition() const override { return 3; }
    bool canRedo() const override { return true; }
    int stops = 0;
    juce::StringArray failures;
};

// A controller with no session and no start-up facts, on the stand-in preview and a counting
// thumbnail source, whose hooks count how often each is called.
struct ScriptedController
{
    ScriptedController()
    {
        auto player = std::make_unique<CountingPreview>();
        auto thumbnails = std::make_unique<CountingWaveforms>();
        preview = player.get();
        waveforms = thumbnails.get();
        WorkbenchControllerServices services;
        services.clock = [this] { return now; };
        controller = std::make_unique<WorkbenchController> (services, std::move (player), std::move (thumbnails));

        WorkbenchHooks h;
        const auto count = [this] (const char* name) { return [this, name] { ++calls[name]; }; };
        h.refreshControls = count ("refreshControls");
        h.repaint = count ("repaint");
        h.relayout = count ("relayout");
        h.loadComposer = count ("loadComposer");
        h.syncRecipe = count ("syncRecipe");
        h.showPrompt = count ("showPrompt");
        h.libraryListed = count ("libraryListed");
        h.thumbnailsReady = count ("thumbnailsReady");
        h.viewTaken = [this] (const SessionView&) { ++calls["viewTaken"]; };
        h.openConnectionRecovery = count ("openConnectionRecovery");
        h.modeChanged = [this] (bool dropFocus) { ++calls[dropFocus ? "modeChanged, focus dropped" : "modeChanged"]; };
        EXPECT_TRUE (h.unbound().isEmpty()) << h.unbound().joinIntoString (", ");
        controller->bind (std::move (h));
        controller->attachLab (&lab);
        controller->start();
    }

    WorkbenchController& c() { return *controller; }
    int called (const std::string& hook) { return calls[hook]; }
    void forgetCalls() { calls.clear(); }

    double now = 0.0;
    CountingPreview* preview = nullptr;
    CountingWaveforms* waveforms = nullptr;
    NotingLab lab;
    std::map<std::string, int> calls;
    std::unique_ptr<WorkbenchController> controller;
};

// A sound on disk in `folder`, so that its thumbnail is asked for.
SoundItem soundOnDisk (const qvtest::TempDir& folder, const juce::String& id, double seconds)
{
    auto s = qvtest::sound (id);
    s.file = folder / (id + ".wav");
    s.file.replaceWithText ("stand-in bytes");
    s.duration = seconds;
    s.jobId = "job_1";
    return s;
}
} // namespace

TEST (WorkbenchController, ResultsGetTheirThumbnailsAndAChosenTileIsPreviewedOnceTheSessionHasIt)
{
    qvtest::TempDir folder;
    ScriptedController s;
    EXPECT_EQ (s.c().mode(), WorkbenchMode::braxel);
    EXPECT_EQ (s.called ("relayout"), 1) << "the start-up facts lay the workspace out";

    auto v = qvtest::readyView();
    v.braxelResults = { soundOnDisk (folder, "a", 1.5), soundOnDisk (folder, "b", 2.5) };
    s.c().applySessionView (v);
    EXPECT_TRUE (s.c().flow().draftsLoaded);
    EXPECT_EQ (s.called ("viewTaken"), 1);
    EXPECT_EQ (s.called ("loadComposer"), 1) << "the restored drafts reach the composer's fields";
    EXPECT_GE (s.called ("refreshControls"), 1);

    const auto& tiles = s.c().takeResultTileSounds();
    ASSERT_EQ (tiles.size(), 2u);
    juce::StringArray both;
    both.add (v.braxelResults[0].artifactId);
    both.add (v.braxelResults[1].artifactId);
    EXPECT_EQ (s.waveforms->wanted, both);
    EXPECT_EQ (s.waveforms->requested, s.waveforms->wanted);

    // The choice shows at once; the preview waits for the session's view that has it selected.
    const auto b = v.braxelResults[1];
    s.c().chooseResultTile (1);
    EXPECT_EQ (s.c().view().selectedId, b.artifactId);
    EXPECT_NE (s.preview->key(), b.artifactId);
    s.c().chooseResultTile (7);
    EXPECT_EQ (s.c().view().selectedId, b.artifactId) << "an empty slot chooses nothing";

    v.selectedId = b.artifactId;
    s.c().applySessionView (v);
    EXPECT_EQ (s.preview->key(), b.artifactId);
    EXPECT_DOUBLE_EQ (s.preview->lengthSec(), 2.5);
    EXPECT_FALSE (s.c().previewStatus().showsSource);
    ASSERT_TRUE (s.c().selectedSoundItem().has_value());
    EXPECT_EQ (s.c().selectedSoundItem()->title, b.title);
}

TEST (WorkbenchController, EachLibraryChangeRelistsAndOnlyTheNarrowingOnesGoBackToTheFirstPage)
{
    struct Case
    {
        const char* change;
        std::function<void (WorkbenchController&)> apply;
        int expectedCount;
        bool firstPage;
    };
    // 160 sounds of the fixture's eight titles and classes, 20 of each: every listing below has a
    // second page, which only a narrowing change leaves.
    const Case cases[] = {
        { "search", [] (WorkbenchController& c) { c.setLibrarySearch ("  take "); }, 40, true },
        { "class", [] (WorkbenchController& c) { c.setClassFilter ("kick"); }, 20, true },
        { "sort", [] (WorkbenchController& c) { c.setSortMode (LibrarySortMode::name); }, 160, false },
        { "list view", [] (WorkbenchController& c) { c.setListView (true); }, 160, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.change);
        ScriptedController s;
        s.c().setWorkspaceMode (WorkbenchMode::library);
        s.c().applySessionView (qvtest::readyViewWithLibrary (160));
        ASSERT_EQ (s.c().libraryListing().size(), 160u);
        s.c().showLibraryPage (1);
        ASSERT_EQ (s.c().libraryState().page, 1);
        s.forgetCalls();

        k.apply (s.c());
        EXPECT_EQ ((int) s.c().libraryListing().size(), k.expectedCount);
        EXPECT_EQ (s.c().libraryState().filteredCount, k.expectedCount);
        EXPECT_EQ (s.c().libraryState().page, k.firstPage ? 0 : 1);
        EXPECT_EQ (s.called ("libraryListed"), 1);
        EXPECT_EQ (s.called ("refreshControls"), 1);
        EXPECT_EQ (s.c().state().library.narrowed, k.firstPage);
    }
}

TEST (WorkbenchController, TheLibraryFilterNamesWhatTheListingWasMadeWith)
{
    ScriptedController s;
    s.c().applySessionView (qvtest::readyViewWithLibrary (40));
    s.c().setLibrarySearch (" rain ");
    s.c().setClassFilter ("ambience");
    s.c().setSortMode (LibrarySortMode::name);
    const auto filter = s.c().libraryFilter();
    EXPECT_EQ (filter.search, "rain");
    EXPECT_EQ (filter.soundClass, "ambience");
    EXPECT_EQ (filter.sort, LibrarySortMode::name);
    EXPECT_EQ (qvtest::titlesOf (s.c().libraryListing()), juce::StringArray ({ "Rain on tin roof", "Rain on tin roof", "Rain on tin roof",
                                                                              "Rain on tin roof", "Rain on tin roof" }));

    // A new view of the session is listed through the same filter.
    auto fewer = qvtest::readyViewWithLibrary (9);
    s.c().applySessionView (fewer);
    EXPECT_EQ (s.c().libraryListing().size(), 1u);
}

TEST (WorkbenchController, TheHostedLabTakesViewsStopsWithItsModeAndSharesThePreview)
{
    ScriptedController s;
    auto v = qvtest::readyView();
    v.playFailureCounter = 1;
    v.playFailureId = "gone";
    s.c().applySessionView (v);
    s.c().applySessionView (v);
    EXPECT_EQ (s.lab.failures, juce::StringArray ({ "gone", "" })) << "a failure is passed on once, when it is new";
    EXPECT_EQ (s.c().state().labUndoPosition, 3);
    EXPECT_TRUE (s.c().state().labCanRedo);

    s.c().setWorkspaceMode (WorkbenchMode::lab);
    EXPECT_EQ (s.preview->stops, 1);
    EXPECT_EQ (s.called ("modeChanged, focus dropped"), 1);
    s.c().labHost().previewLabFile ("/projects/take.wav");
    EXPECT_EQ (s.preview->key(), "lab:/projects/take.wav");
    s.c().setWorkspaceMode (WorkbenchMode::braxel);
    EXPECT_EQ (s.lab.stops, 1);

    // Asking the LAB for engine setup opens the connection recovery through the component.
    s.c().labHost().showEngineSetup();
    EXPECT_EQ (s.called ("openConnectionRecovery"), 1);

    // Once detached, the LAB is not reached any more.
    s.c().attachLab (nullptr);
    s.c().applySessionView (v);
    EXPECT_EQ (s.lab.failures.size(), 2);
    EXPECT_EQ (s.c().state().labUndoPosition, 0);
}

TEST (WorkbenchParts, EachUnsetFactoryIsNamedAndTheWorkbenchRefusesToBeBuiltWithout)
{
    const std::pair<const char*, std::function<void (WorkbenchParts&)>> unsets[] = {
        { "makePreview", [] (WorkbenchParts& p) { p.makePreview = nullptr; } },
        { "makeWaveforms", [] (WorkbenchParts& p) { p.makeWaveforms = nullptr; } },
        { "makeLab", [] (WorkbenchParts& p) { p.makeLab = nullptr; } },
        { "makeTile", [] (WorkbenchParts& p) { p.makeTile = nullptr; } },
        { "makeRecipe", [] (WorkbenchParts& p) { p.makeRecipe = nullptr; } },
        { "makeAdvanced", [] (WorkbenchParts& p) { p.makeAdvanced = nullptr; } },
        { "makeRegionEditor", [] (WorkbenchParts& p) { p.makeRegionEditor = nullptr; } },
        { "makeSeekBar", [] (WorkbenchParts& p) { p.makeSeekBar = nullptr; } },
        { "makeQuickStart", [] (WorkbenchParts& p) { p.makeQuickStart = nullptr; } },
    };
    // The plain stand-ins and the composer's widgets between them fill every slot.
    const auto complete = withComposerParts (qvtest::withPlainParts ({}));
    ASSERT_TRUE (complete.unsetFactories().isEmpty()) << complete.unsetFactories().joinIntoString (", ");
    EXPECT_EQ (WorkbenchParts().unsetFactories().size(), (int) std::size (unsets));

    for (const auto& [name, unset] : unsets)
    {
        SCOPED_TRACE (name);
        auto parts = complete;
        unset (parts);
        EXPECT_EQ (parts.unsetFactories(), juce::StringArray (name));
    }

    // Without a preview there is no workbench, rather than one on a stand-in.
    WorkbenchServices services;
    services.parts = qvtest::withPlainParts ({});
    services.parts.makePreview = nullptr;
    try
    {
        Workbench bench (visual::Theme::light, std::move (services));
        ADD_FAILURE() << "a workbench was built without a preview";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ (std::string (e.what()), "The workbench has no factory for: makePreview");
    }
}

// The LAB's file played from a position, and where the host says it plays: only for the LAB's own
// file, while it plays or is being prepared to play; nothing for another sound, a stopped or
// refused one, or without an output to play on.
TEST (WorkbenchController, TheLabsPreviewStartsAtAPositionAndTellsWhereItPlays)
{
    ScriptedController s;
    auto& host = s.c().labHost();
    auto& p = *s.preview;
    const juce::String take = "/projects/take.wav";
    host.previewLabFileFrom (take, 0.75);
    EXPECT_EQ (p.key(), "lab:" + take);
    ASSERT_EQ (p.starts, std::vector<double> { 0.75 });
    EXPECT_EQ (host.labPreviewPosition (take), std::optional<double> (0.75)) << "being prepared: where it will start";
    EXPECT_EQ (host.labPreviewPosition ("/projects/other.wav"), std::nullopt);

    p.length = 2.0;
    EXPECT_EQ (host.labPreviewPosition (take), std::nullopt) << "prepared but not playing";
    p.playing = true;
    p.at = 1.25;
    EXPECT_EQ (host.labPreviewPosition (take), std::optional<double> (1.25));

    p.playing = false;
    p.length.reset();
    p.refused = true;
    EXPECT_EQ (host.labPreviewPosition (take), std::nullopt) << "refused";
    p.refused = false;
    p.output = false;
    EXPECT_EQ (host.labPreviewPosition (take), std::nullopt) << "nothing would start without an output";
    p.output = true;

    // From the start it loads as before; a BRAXEL sound afterwards is not the LAB's.
    host.previewLabFile (take);
    EXPECT_EQ (p.starts.size(), 1u);
    EXPECT_EQ (host.labPreviewPosition (take), std::optional<double> (0.0));
    p.load ("sound-1", {}, 2.0, false);
    p.playing = true;
    EXPECT_EQ (host.labPreviewPosition (take), std::nullopt);
}
