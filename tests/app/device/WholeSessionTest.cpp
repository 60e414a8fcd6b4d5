// One whole session at the window, once in each theme, on the program's own composition with the
// stand-in engine and the JACK dummy device: a prompt typed and generated in BRAXEL, a result
// heard and kept, the Library showing it, both sounds into LAB through ADD SOUND, the arrangement
// dragged, trimmed and faded with undo and redo, the mix set with a fader, the pan knob, the
// channel EQ and an effect, the project heard on the device, rendered, exported, saved and reopened
// by a fresh workbench. Every gesture goes to the real components as mouse events, typed text or
// keys; the only answers the test gives are the choosers' files. Each step is saved under
// build/screenshots/session/.
#include "../display/LabStandinFlow.h"
#include "../../lab/WorkspaceFixture.h"
#include "../../lab/SyntheticMouse.h"

#include "app/ProcessWorkbenchServices.h"
#include "braxel/WorkbenchRealParts.h"
#include "lab/LabSourcePanel.h"
#include "lab/SourceRules.h"
#include "lab/TimelineColours.h"
#include "lab/channel/LabChannelSettings.h"
#include "lab/effects/EffectBrowserRules.h"
#include "lab/effects/LabFxBrowser.h"
#include "lab/mixer/LabMixerView.h"
#include "model/EffectCatalogue.h"
#include "support/JackDevice.h"
#include "support/JackRecorder.h"
#include "support/JackServer.h"
#include "support/WavFixtures.h"
#include "visual/VisualTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

using namespace std::chrono_literals;
using namespace marrowick;
using qvtest::timeline::SyntheticMouse;
using visual::Role;
using visual::Theme;
using Page = lab::LabWorkspace;

namespace
{
// The program's own folders (home, configuration, data, registry) in the test's folder, so that
// the composition reads and writes nothing of this machine's; the stand-in's fixture sets the
// state folder, the engine's launcher and the LAB root.
struct ProgramHome
{
    explicit ProgramHome (const juce::File& root)
        : home ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8()),
          config ("XDG_CONFIG_HOME", root.getChildFile ("home/.config").getFullPathName().toRawUTF8()),
          data ("XDG_DATA_HOME", root.getChildFile ("home/.local/share").getFullPathName().toRawUTF8()),
          registry ("MW_REGISTRY_FILE", root.getChildFile ("registry.json").getFullPathName().toRawUTF8())
    {
        root.getChildFile ("home").createDirectory();
    }
    qvtest::ScopedEnvironment home, config, data, registry;
};

// A press and release without a move at the component's point (its centre when none), as a click.
void click (juce::Component& c, std::optional<juce::Point<float>> at = {})
{
    const auto p = at.value_or (c.getLocalBounds().toFloat().getCentre());
    SyntheticMouse mouse (c);
    mouse.press (p);
    mouse.release (p, {}, false);
}

float peakOf (const std::vector<float>& samples, size_t count)
{
    float peak = 0.0f;
    for (size_t i = 0; i < std::min (count, samples.size()); ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

// The first point of the clip's rectangle on the timeline whose press starts a gesture of `kind`.
std::optional<juce::Point<float>> pointOfHit (lab::LabTimeline& timeline, const juce::String& clipId, int kind)
{
    const auto& project = *timeline.view.project;
    for (size_t lane = 0; lane < project.tracks.size(); ++lane)
        for (const auto& clip : project.tracks[lane].clips)
            if (clip.clipId == clipId)
            {
                const auto rect = timeline.view.clipRect ((int) lane, clip.timelineStartFrame, clip.timelineDurationFrames);
                for (float y = rect.getY() + 1.0f; y < rect.getBottom(); y += 2.0f)
                    for (float x = rect.getX(); x <= rect.getRight(); x += 1.0f)
                        if (const auto hit = timeline.view.hitTest ({ x, y }); hit.kind == kind && hit.clipId == clipId)
                            return juce::Point<float> { x, y };
            }
    return std::nullopt;
}

struct WavFacts
{
    int64_t frames = 0;
    int sampleRate = 0;
    float peak = 0.0f;
};

WavFacts readWavFacts (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return { reader->lengthInSamples, (int) reader->sampleRate, audio.getMagnitude (0, audio.getNumSamples()) };
}

// The project file keeps sixteen significant digits: a dragged band's frequency may come back a
// last bit apart.
bool sameEq (const lab::ChannelEq& a, const lab::ChannelEq& b)
{
    const auto near = [] (double x, double y) { return std::abs (x - y) <= 1e-12 * std::max (1.0, std::abs (y)); };
    for (size_t i = 0; i < a.bands.size(); ++i)
        if (! near (a.bands[i].frequencyHz, b.bands[i].frequencyHz) || ! near (a.bands[i].gainDb, b.bands[i].gainDb)
            || ! near (a.bands[i].q, b.bands[i].q))
            return false;
    return a.on == b.on;
}

// What the reopened project must hold of the session's work.
struct Kept
{
    juce::String projectId;
    std::vector<juce::String> trackIds;
    std::vector<std::pair<juce::String, int64_t>> clipStarts;
    double gainDb = 0.0, pan = 0.0;
    juce::String eqTrack;
    lab::ChannelEq eq;
    juce::String insertKind;
    std::vector<float> insertParameters;
};

class WholeSession : public ::testing::TestWithParam<Theme>
{
protected:
    ~WholeSession() override
    {
        if (s != nullptr && s->w != nullptr && pane != nullptr)
            pane->workspace().editCycle().engine.stop();
        s.reset();
    }

    juce::String themeName() const { return GetParam() == Theme::dark ? "dark" : "light"; }

    // The program's composition as the running program builds it; the test answers the LAB's sound
    // file and export choosers, and the preview's device stays closed until the test puts it on
    // the JACK dummy device (the LAB plays through the preview's device).
    WorkbenchServices programServices()
    {
        auto services = processWorkbenchServices();
        useRealPreviewParts (services.parts, { false, {} });
        useLabWorkspace (services.parts, [this] {
            auto options = programLabOptions();
            options.soundFiles = soundFiles;
            options.outServices = out;
            return options;
        });
        auto make = services.parts.makeLab;
        services.parts.makeLab = [make, this] (LabHost& host, juce::AudioDeviceManager* devices) {
            auto made = make (host, devices);
            pane = dynamic_cast<WorkbenchLabPane*> (made.get());
            return made;
        };
        EXPECT_TRUE (services.parts.unsetFactories().isEmpty()) << services.parts.unsetFactories().joinIntoString (", ");
        return services;
    }

    Workbench& bench() { return s->bench(); }
    Page& page() { return pane->workspace(); }
    const lab::Project& project() { return page().editCycle().project(); }
    bool key (const juce::KeyPress& k) { return bench().keyPressed (k); }

    // The window's picture for this step, saved in this theme's pass.
    juce::Image shot (const juce::String& step)
    {
        qvtest::pumpPostedMessages();
        auto image = s->w->snapshot();
        qvtest::saveScreenshot (image, "session/" + themeName() + "-" + step);
        // The whole window is in this pass's theme: its backdrop reaches the theme's edge colour
        // in the corner.
        EXPECT_EQ (visual::currentTheme(), GetParam()) << step;
        EXPECT_EQ (qvtest::countPixels (image, { 2, 2, 6, 6 }, visual::paletteFor (GetParam())[Role::backdropEdge], 6), 36) << step;
        return image;
    }
    juce::Image shotOf (juce::Component& window, const juce::String& step)
    {
        qvtest::pumpPostedMessages();
        auto image = window.createComponentSnapshot (window.getLocalBounds());
        qvtest::saveScreenshot (image, "session/" + themeName() + "-" + step);
        return image;
    }
    // The picture's pixels in the component's bounds within the workbench.
    juce::Rectangle<int> inWindow (juce::Component& c) { return bench().getLocalArea (&c, c.getLocalBounds()); }

    // Runs the message loop until the recorder has heard `frames` frames with sound in them since
    // its restart; its peak then.
    float listen (size_t frames, std::chrono::milliseconds timeout = 20s)
    {
        float peak = 0.0f;
        qvtest::pumpMessagesUntil ([&] {
            const auto heard = recorder->heardFrom();
            peak = peakOf (heard.left, frames);
            return heard.left.size() >= frames;
        }, timeout);
        return peak;
    }
    std::string recorderNote() const
    {
        return recorder->missedACycle() ? " (the recorder itself missed a cycle)" : "";
    }

    void braxelGeneratesKeepsAndHears();
    void libraryShowsIt();
    void labAddsBothSounds();
    void arrange();
    void mix();
    void playOnTheDevice();
    void renderAndExport();
    void saveCloseAndReopen();

    const juce::ScopedJuceInitialiser_GUI gui;
    qvtest::JackServer jack;
    qvtest::TempDir temp;
    ProgramHome home { temp.file() };
    std::shared_ptr<labtest::RecordedSoundFiles> soundFiles = std::make_shared<labtest::RecordedSoundFiles>();
    std::shared_ptr<labtest::RecordedOutServices> out = std::make_shared<labtest::RecordedOutServices>();
    WorkbenchLabPane* pane = nullptr;
    std::unique_ptr<qvtest::StandinWorkbench> s;
    std::unique_ptr<qvtest::JackRecorder> recorder;

    SoundItem kept;
    juce::String firstClip, secondClip, channel, insertId;
    juce::File exported;
};

// 1. The prompt typed, GENERATE clicked, a result tile clicked: its preview plays on the device
// and is heard; KEEP puts it in the Library.
void WholeSession::braxelGeneratesKeepsAndHears()
{
    s->readyToGenerate ("warm bass pluck");
    ASSERT_FALSE (HasFatalFailure());
    recorder = qvtest::listenToJackOutput (*bench().previewPlayer().deviceManager(), jack);
    ASSERT_NE (recorder, nullptr);
    EXPECT_EQ (bench().promptEditor().getText(), "warm bass pluck");
    shot ("01-braxel-prompt");

    click (bench().button (WorkbenchControl::generate));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s->view().jobActive && s->view().braxelResults.size() == 4; }, 90s))
        << s->view().statusLine << " / " << s->view().userMessage;
    kept = s->view().braxelResults[1];

    auto* tile = dynamic_cast<WorkbenchSoundTile*> (&bench().resultTile (1));
    ASSERT_NE (tile, nullptr);
    ASSERT_TRUE (recorder->restart());
    click (tile->tile());
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().previewPlayer().isPlaying(); }, 30s)) << s->view().userMessage;
    EXPECT_EQ (bench().previewPlayer().key(), kept.artifactId);
    const auto heard = listen (4800);
    EXPECT_GT (heard, 0.01f) << "the preview was not heard" << recorderNote();
    const auto results = shot ("02-braxel-results");
    // The transport shows the pause sign on the accent colour while the preview plays.
    EXPECT_GT (qvtest::countPixels (results, inWindow (bench().button (WorkbenchControl::transport)), visual::colour (Role::orange), 40), 300);

    click (bench().button (WorkbenchControl::keep));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return apptest::entryOf (page().librarySourceEntries(), kept.artifactId) != nullptr; }, 30s))
        << s->view().userMessage;
    bench().previewPlayer().stop();
    shot ("03-braxel-kept");
}

// 2. LIBRARY lists the kept sound.
void WholeSession::libraryShowsIt()
{
    click (bench().button (WorkbenchControl::navLibrary));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == WorkbenchMode::library; }, 5s));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        for (const auto& item : bench().libraryListing())
            if (item.artifactId == kept.artifactId)
                return true;
        return false;
    }, 30s));
    auto& tile = bench().libraryTile (0);
    EXPECT_TRUE (tile.isShowing());
    const auto image = shot ("04-library");
    // The first tile shows a sound: more than the paper under it.
    const auto area = inWindow (tile);
    EXPECT_LT (qvtest::countPixels (image, area, visual::colour (Role::paper), 3), area.getWidth() * area.getHeight() * 9 / 10);
}

// 3. LAB: ADD SOUND, the LIBRARY tab's "+" on the kept sound; the FILES tab's chooser gives a WAV.
void WholeSession::labAddsBothSounds()
{
    click (bench().button (WorkbenchControl::navLab));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == WorkbenchMode::lab; }, 5s));
    auto* panel = dynamic_cast<lab::LabSourcePanel*> (&page().sourcePanel());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (project().tracks.empty());

    click (page().addButton());
    ASSERT_TRUE (panel->isVisible());
    click (panel->libraryTab);
    EXPECT_EQ (panel->tab(), lab::LabSourcePanel::library);
    auto& list = panel->libraryList;
    int row = -1;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        for (size_t i = 0; i < list.items().size(); ++i)
            if (list.items()[i].id == kept.artifactId)
                row = (int) i;
        return row >= 0;
    }, 10s)) << list.items().size() << " rows, " << page().librarySourceEntries().size() << " Library entries, row " << row
             << ", list " << list.getBounds().toString() << (list.isShowing() ? " showing" : " hidden");
    shot ("05-lab-add-sound-library");
    // The row's own component, which takes the row's clicks.
    auto* rowComponent = list.getComponentAt (list.getRowPosition (row, true).getCentre());
    ASSERT_NE (rowComponent, nullptr);
    ASSERT_NE (rowComponent, &list);
    std::optional<juce::Point<float>> plus;
    for (int x = rowComponent->getWidth() - 1; x > 0 && ! plus; --x)
        if (lab::sourceRowHit ({ x, rowComponent->getHeight() / 2 }, list.getVisibleRowWidth(), list.getRowHeight()) == lab::RowHit::add)
            plus = juce::Point<float> ((float) x - 6.0f, (float) rowComponent->getHeight() / 2.0f);
    ASSERT_TRUE (plus.has_value());
    click (*rowComponent, plus);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return project().tracks.size() == 1 && project().tracks[0].clips.size() == 1; }, 30s))
        << page().editCycle().status.text();
    firstClip = project().tracks[0].clips[0].clipId;
    EXPECT_EQ (lab::findAsset (project(), project().tracks[0].clips[0].assetSha256)->artifactId, kept.artifactId);

    // A second sound, a WAV file from the FILES tab's chooser: two seconds of a soft 330 Hz tone.
    qvtest::WavShape shape;
    shape.channels = 2;
    shape.sampleRate = 48000;
    shape.frames = 96000;
    shape.sample = [] (juce::int64 i, int) { return 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * (double) i / 48000.0); };
    const auto wav = temp.file().getChildFile ("tone.wav");
    const auto bytes = qvtest::makeWav (shape);
    ASSERT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize()));
    if (! panel->isVisible())
        click (page().addButton());
    // The FILES tab opens the chooser at once.
    click (panel->filesTab);
    ASSERT_EQ (soundFiles->opened, 1);
    ASSERT_TRUE (soundFiles->answer);
    soundFiles->answer ({ wav });
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return project().tracks.size() == 2 && project().tracks[1].clips.size() == 1; }, 30s))
        << page().editCycle().status.text();
    secondClip = project().tracks[1].clips[0].clipId;
    EXPECT_FALSE (panel->isVisible());
    const auto image = shot ("06-lab-two-sounds");
    // Each track's disc in its colour; the selected clip, the tone's, outlined in it.
    auto& timeline = page().timeline();
    for (size_t lane = 0; lane < 2; ++lane)
    {
        const auto colour = lab::timeline::trackColour (project().tracks[lane].colorToken);
        const auto disc = timeline.view.glyphSquare (timeline.view.laneTop ((int) lane)).toNearestInt();
        EXPECT_GT (qvtest::countPixels (image, bench().getLocalArea (&timeline, disc), colour, 30), disc.getWidth() * disc.getHeight() / 3)
            << "lane " << lane;
    }
    const auto& tone = project().tracks[1].clips[0];
    const auto rect = timeline.view.clipRect (1, tone.timelineStartFrame, tone.timelineDurationFrames).toNearestInt();
    EXPECT_GT (qvtest::countPixels (image, bench().getLocalArea (&timeline, rect), lab::timeline::trackColour (project().tracks[1].colorToken), 40),
               rect.getWidth());
}

// 4. The WAV's clip dragged right, its end trimmed, a fade-in drawn; undo and redo once.
void WholeSession::arrange()
{
    auto& timeline = page().timeline();
    auto& history = page().editCycle().history;
    SyntheticMouse mouse (timeline);
    const auto clip = [&] { return *lab::findClip (project(), secondClip); };

    const auto startBefore = clip().timelineStartFrame;
    auto body = pointOfHit (timeline, secondClip, lab::hitClipBody);
    ASSERT_TRUE (body.has_value());
    auto steps = history.cursorIndex();
    mouse.stroke (*body, *body + juce::Point<float> (160.0f, 0.0f));
    EXPECT_GT (clip().timelineStartFrame, startBefore);
    EXPECT_EQ (history.cursorIndex(), steps + 1);
    EXPECT_EQ (project().uiState.selectedClipIds, std::vector<juce::String> { secondClip });

    const auto lengthBefore = clip().timelineDurationFrames;
    auto end = pointOfHit (timeline, secondClip, lab::hitTrimEnd);
    ASSERT_TRUE (end.has_value());
    steps = history.cursorIndex();
    mouse.stroke (*end, *end - juce::Point<float> (40.0f, 0.0f));
    EXPECT_LT (clip().timelineDurationFrames, lengthBefore);
    EXPECT_EQ (history.cursorIndex(), steps + 1);

    auto fade = pointOfHit (timeline, secondClip, lab::hitFadeIn);
    ASSERT_TRUE (fade.has_value());
    mouse.stroke (*fade, *fade + juce::Point<float> (30.0f, 0.0f));
    const auto faded = clip().fadeInFrames;
    EXPECT_GT (faded, 0);
    shot ("07-lab-arranged");

    EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (clip().fadeInFrames, 0) << "undo takes the fade back";
    EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (clip().fadeInFrames, faded) << "redo makes it again";
    EXPECT_FALSE (history.canRedo());
}

// 5. MIX: a fader dragged down, the pan knob turned; E opens Channel Settings, where an EQ band is
// dragged up and ADD EFFECT adds a delay whose feedback is dragged in its window.
void WholeSession::mix()
{
    click (page().button (Page::Button::mix));
    ASSERT_EQ (page().viewMode(), lab::LabViewMode::mix);
    auto* view = dynamic_cast<lab::LabMixerView*> (&page().mixer());
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->stripCount(), 2);
    auto* strip = view->stripAt (1);
    channel = strip->id();
    ASSERT_EQ (channel, project().tracks[1].trackId);
    const auto track = [&] { return *lab::findTrack (project(), channel); };

    auto& fader = strip->gainFader();
    const auto top = fader.trackBounds().getY() + fader.trackBounds().getHeight() / 7.0f;
    SyntheticMouse (fader).stroke ({ fader.trackBounds().getCentreX(), top }, { fader.trackBounds().getCentreX(), top + 50.0f });
    EXPECT_LT (track().gainDb, 0.0);
    EXPECT_DOUBLE_EQ (fader.value, track().gainDb);
    auto& knob = strip->panKnob();
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    SyntheticMouse (knob).stroke (centre, centre + juce::Point<float> (30.0f, -30.0f));
    EXPECT_GT (track().pan, 0.0);
    const auto mixer = shot ("08-mixer");
    // The strip gestured on is the selected one, outlined in the accent colour.
    EXPECT_GT (qvtest::countPixels (mixer, inWindow (*strip), visual::colour (Role::orange), 40), 400);

    EXPECT_TRUE (key (juce::KeyPress ('e')));
    auto& windows = page().channelSettingsWindow();
    ASSERT_TRUE (windows.isShowing());
    auto& settings = windows.settings();
    ASSERT_EQ (settings.channel(), channel);
    auto& eq = settings.eqEditor();
    const auto band = eq.graphGeometry().pointOf (eq.shownEq().bands[1]);
    SyntheticMouse (eq).stroke (band, band + juce::Point<float> (0.0f, -40.0f));
    EXPECT_TRUE (track().channelEq.on);
    EXPECT_GT (track().channelEq.bands[1].gainDb, 1.0);
    ASSERT_NE (windows.window(), nullptr);
    const auto settingsImage = shotOf (*windows.window(), "09-channel-settings");
    // The response curve, in the accent colour, rises over the dragged band.
    const auto aboveZero = eq.graphArea().withBottom (eq.graphGeometry().yOf (0.0) - 4.0f).toNearestInt();
    const auto above = windows.window()->getLocalArea (&eq, aboveZero);
    EXPECT_GT (qvtest::countPixels (settingsImage, above, visual::colour (Role::orange), 40), 100);

    click (settings.addEffectButton());
    ASSERT_TRUE (page().isEffectsBrowserShowing());
    auto* browser = dynamic_cast<lab::LabFxBrowser*> (&page().effectsBrowserPanel());
    ASSERT_NE (browser, nullptr);
    browser->searchBox.grabKeyboardFocus();
    browser->searchBox.insertTextAtCaret ("delay");
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return browser->rows() == std::vector<juce::String> { "delay" }; }, 5s));
    click (*browser, juce::Point<float> ((float) browser->getWidth() / 2.0f, lab::browserRowTop (0) + 20.0f));
    ASSERT_EQ (track().inserts.size(), 1u);
    EXPECT_EQ (track().inserts[0].kind, "delay");
    insertId = track().inserts[0].instanceId;
    auto* effectWindow = page().effectWindows().window (insertId);
    ASSERT_NE (effectWindow, nullptr);
    auto* editor = page().effectWindows().editor (insertId);
    ASSERT_NE (editor, nullptr);
    auto* feedback = editor->tileFor ("feedback");
    ASSERT_NE (feedback, nullptr);
    const auto before = track().inserts[0].parameters[3];
    const auto steps = page().editCycle().history.cursorIndex();
    const auto middle = feedback->getLocalBounds().toFloat().getCentre();
    SyntheticMouse (*feedback).stroke (middle, middle + juce::Point<float> (60.0f, 0.0f));
    EXPECT_GT (track().inserts[0].parameters[3], before + 0.01f);
    EXPECT_EQ (page().editCycle().history.cursorIndex(), steps + 1) << "the drag is one undo step";
    const auto image = shotOf (*effectWindow, "10-effect-window");
    EXPECT_GT (qvtest::countPixels (image, image.getBounds(), visual::colour (Role::ink), 40), 500) << "its texts in ink";
}

// 6. Home and Space: the project plays on the device and is heard.
void WholeSession::playOnTheDevice()
{
    page().channelSettingsWindow().settings().onClose();
    page().effectWindows().closeAll();
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::homeKey)));
    ASSERT_TRUE (recorder->restart());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::spaceKey)));
    auto& engine = page().editCycle().engine;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return engine.isPlaying(); }, 5s));
    const auto peak = listen (48000);
    EXPECT_GT (peak, 0.01f) << "the project was not heard" << recorderNote();
    shot ("11-lab-playing");
    click (page().button (Page::Button::stop));
    EXPECT_FALSE (engine.isPlaying());
}

// 7. RENDER NEW shows the render on its card; EXPORT writes the chosen WAV, as long as the project.
void WholeSession::renderAndExport()
{
    click (page().button (Page::Button::edit));
    auto& renders = page().controller().rendering();
    click (page().button (Page::Button::renderNew));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! renders.inProgress() && page().renderCardView().isVisible(); }, 60s))
        << page().editCycle().status.text();
    auto& card = page().renderCardView();
    EXPECT_TRUE (card.renderFile.existsAsFile());
    // The whole project renders on into its effects' tail (the delay's echoes), which its
    // provenance records.
    const auto provenance = juce::JSON::parse (card.renderFile.getSiblingFile (card.renderFile.getFileName() + ".provenance.json"));
    const auto tail = (int64_t) (juce::int64) provenance["output"].getProperty ("tailFrames", 0);
    EXPECT_GT (tail, 0) << juce::JSON::toString (provenance, true);
    const auto length = lab::projectEndFrame (project()) + tail;
    EXPECT_EQ (card.lengthFrames, length);
    const auto image = shot ("12-lab-rendered");
    EXPECT_GT (qvtest::countPixels (image, inWindow (card), visual::colour (Role::ink), 40), 100) << "the card's texts";

    exported = temp.file().getChildFile ("session-export.wav");
    out->answer = exported;
    click (page().button (Page::Button::exportButton));
    ASSERT_EQ (out->chooserTitles, juce::StringArray { "Export LAB bounce" });
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! renders.inProgress() && exported.existsAsFile(); }, 60s))
        << page().editCycle().status.text();
    const auto facts = readWavFacts (exported);
    EXPECT_EQ (facts.frames, length);
    EXPECT_EQ (facts.sampleRate, project().projectSampleRate);
    EXPECT_GT (facts.peak, 0.01f);
}

// 8. Ctrl+S, the workbench closed, a fresh one built on the same LAB root: it reopens the project
// as it was left.
void WholeSession::saveCloseAndReopen()
{
    EXPECT_TRUE (key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! page().editCycle().history.hasUnsavedChanges(); }, 30s))
        << page().editCycle().status.text();
    EXPECT_EQ (page().editCycle().status.text(), "Project saved.");
    shot ("13-lab-saved");

    Kept left;
    left.projectId = project().projectId;
    for (const auto& t : project().tracks)
    {
        left.trackIds.push_back (t.trackId);
        for (const auto& c : t.clips)
            left.clipStarts.emplace_back (c.clipId, c.timelineStartFrame);
    }
    const auto& track = *lab::findTrack (project(), channel);
    left.gainDb = track.gainDb;
    left.pan = track.pan;
    left.eq = track.channelEq;
    left.insertKind = track.inserts.at (0).kind;
    left.insertParameters = track.inserts.at (0).parameters;

    page().editCycle().engine.stop();
    recorder.reset();
    pane = nullptr;
    s->w.reset();
    ASSERT_TRUE (qvtest::pumpPostedMessages());

    s->w = std::make_unique<qvtest::WorkbenchWindow> (GetParam(), programServices());
    ASSERT_NE (pane, nullptr);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, 120s)) << s->view().userMessage;
    click (bench().button (WorkbenchControl::navLab));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return project().projectId == left.projectId && project().tracks.size() == 2; }, 30s))
        << page().editCycle().status.text();
    std::vector<juce::String> ids;
    std::vector<std::pair<juce::String, int64_t>> starts;
    for (const auto& t : project().tracks)
    {
        ids.push_back (t.trackId);
        for (const auto& c : t.clips)
            starts.emplace_back (c.clipId, c.timelineStartFrame);
    }
    EXPECT_EQ (ids, left.trackIds);
    EXPECT_EQ (starts, left.clipStarts);
    const auto* reopened = lab::findTrack (project(), channel);
    ASSERT_NE (reopened, nullptr);
    EXPECT_DOUBLE_EQ (reopened->gainDb, left.gainDb);
    EXPECT_DOUBLE_EQ (reopened->pan, left.pan);
    EXPECT_TRUE (sameEq (reopened->channelEq, left.eq));
    ASSERT_EQ (reopened->inserts.size(), 1u);
    EXPECT_EQ (reopened->inserts[0].kind, left.insertKind);
    EXPECT_EQ (reopened->inserts[0].parameters, left.insertParameters);
    EXPECT_FALSE (page().editCycle().history.hasUnsavedChanges());
    shot ("14-lab-reopened");
}
} // namespace

TEST_P (WholeSession, GenerateKeepArrangeMixRenderExportAndReopen)
{
    s = std::make_unique<qvtest::StandinWorkbench> ([this] (WorkbenchServices& services) { services = programServices(); }, GetParam());
    ASSERT_NE (pane, nullptr);
    EXPECT_EQ (visual::currentTheme(), GetParam());

    braxelGeneratesKeepsAndHears();
    ASSERT_FALSE (HasFatalFailure());
    libraryShowsIt();
    ASSERT_FALSE (HasFatalFailure());
    labAddsBothSounds();
    ASSERT_FALSE (HasFatalFailure());
    arrange();
    ASSERT_FALSE (HasFatalFailure());
    mix();
    ASSERT_FALSE (HasFatalFailure());
    playOnTheDevice();
    ASSERT_FALSE (HasFatalFailure());
    renderAndExport();
    ASSERT_FALSE (HasFatalFailure());
    saveCloseAndReopen();
}

INSTANTIATE_TEST_SUITE_P (BothThemes, WholeSession, ::testing::Values (Theme::light, Theme::dark),
                          [] (const auto& info) { return info.param == Theme::dark ? std::string ("Dark") : std::string ("Light"); });
