// The workbench with its real preview parts on a device that never calls back (so a started sound
// stays where it was put): result tiles draw the thumbnails of cached sounds, a click on a tile
// selects it and previews it, SOURCE and RESULT resume at the same time and playing state, the
// stage's waveform seeks, and the region editor marks the regions of INPAINT and CONTINUE.
#include "BraxelWidgetDisplay.h"
#include "WorkbenchWindow.h"

#include "braxel/PreviewFixtures.h"
#include "braxel/WorkbenchFixtures.h"
#include "braxel/WorkbenchPainting.h"
#include "braxel/WorkbenchRealParts.h"
#include "session/SoundCache.h"
#include "support/MessagePump.h"
#include "support/SilentAudioDevice.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::visual;
using C = WorkbenchControl;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

// A decaying tone, so the thumbnails and the editor have a shape to draw.
float hit (juce::int64 frame, int channel, int rate)
{
    const double t = (double) frame / rate;
    return (float) (0.9 * std::exp (-0.8 * t) * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + 40 * channel) * t));
}

struct PreviewBench
{
    qvtest::TempDir state;
    double now = 0.0;
    std::unique_ptr<qvtest::WorkbenchWindow> w;

    explicit PreviewBench (Theme theme, bool withDevice = true)
    {
        WorkbenchServices services;
        services.clock = [this] { return now; };
        useRealPreviewParts (services.parts, { false, state.file() });
        w = std::make_unique<qvtest::WorkbenchWindow> (theme, std::move (services));
        // A device that never calls back: the preview plays only with one, and stays where it is put.
        if (withDevice)
            EXPECT_TRUE (qvtest::openSilentOutput (*preview().deviceManager()));
    }

    Workbench& bench() { return w->workbench(); }
    PreviewPlayer& preview() { return bench().previewPlayer(); }
    WorkbenchSoundTile& tile (int i) { return dynamic_cast<WorkbenchSoundTile&> (bench().resultTile (i)); }
    BraxelWaveEditor& editor() { return dynamic_cast<WorkbenchRegionEditor&> (*bench().control (C::regionEditor)).waveEditor(); }
    juce::Image snapshot() { return bench().createComponentSnapshot (bench().getLocalBounds()); }

    // A sound in the sound cache under the SHA-256 of its bytes, as the session leaves it.
    SoundItem cachedSound (const juce::String& title, double seconds)
    {
        const int rate = 44100;
        const auto bytes = qvtest::makeWav (qvtest::floatWav (1, rate, (juce::int64) (seconds * rate),
                                                              [rate] (juce::int64 i, int c) { return hit (i, c, rate); }));
        SoundItem s;
        s.artifactId = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
        s.file = soundCacheFile (state.file(), s.artifactId);
        s.file.getParentDirectory().createDirectory();
        s.file.replaceWithData (bytes.getData(), bytes.getSize());
        s.title = title;
        s.jobId = "job_1";
        s.duration = seconds;
        s.sampleRate = rate;
        s.channels = 1;
        s.cached = true;
        return s;
    }

    // A verified source of its own file, with the overview the session computes.
    GenerationSource source (double seconds)
    {
        const int rate = 44100;
        const auto file = qvtest::writeWav (state / ("source-" + juce::String (seconds) + ".wav"),
                                            qvtest::floatWav (1, rate, (juce::int64) (seconds * rate),
                                                              [rate] (juce::int64 i, int c) { return hit (i, c, rate); }));
        GenerationSource s;
        s.artifactId = juce::String::repeatedString ("5", 64);
        s.title = "kick.wav";
        s.file = file;
        s.duration = seconds;
        for (size_t i = 0; i < s.peaks.size(); ++i)
            s.peaks[i] = std::abs (hit ((juce::int64) (seconds * rate * (double) i / 256.0), 0, rate)) + 0.05f;
        s.valid = true;
        return s;
    }

    // The session's first view; the start-up cover then ends after its shortest time.
    void start (const SessionView& v)
    {
        bench().applySessionView (v);
        qvtest::pumpMessagesFor (200ms);
        now = 1500.0;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, 10s));
    }

    // A button's click, delivered as the framework delivers it.
    void press (C control)
    {
        bench().button (control).triggerClick();
        qvtest::pumpMessagesFor (50ms);
    }

    // A press and a release where a user would click.
    void click (juce::Component& target, juce::Point<float> at)
    {
        auto* peer = w->window->getPeer();
        ASSERT_NE (peer, nullptr);
        qvtest::sendMouse (*peer, target, at, true);
        qvtest::sendMouse (*peer, target, at, false);
        qvtest::pumpMessagesFor (50ms);
    }

    // Waits for the preview's report of the sound under `key`.
    bool loaded (const juce::String& key)
    {
        return qvtest::pumpMessagesUntil ([&] { return preview().key() == key && preview().lengthSec() > 0.0; }, 10s);
    }
};

SessionView withResults (const std::vector<SoundItem>& sounds)
{
    auto v = qvtest::readyView();
    v.prompt = "dark cinematic kick with a long tail";
    v.jobId = "job_1";
    v.jobState = "succeeded";
    v.braxelResults = sounds;
    return v;
}
} // namespace

// The tiles draw each cached sound's thumbnail; a click on tile B marks it selected at once, and
// once the session confirms the choice the preview loads B and plays it; clicking B again restarts it.
TEST (WorkbenchPreview, AClickedTileIsSelectedAndPreviewedAndTheTilesShowWaveforms)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        PreviewBench p (theme);
        std::vector<SoundItem> sounds;
        for (int i = 0; i < 4; ++i)
            sounds.push_back (p.cachedSound ("kick_dark_tail_0" + juce::String (i + 1), 1.5 + i * 0.5));
        ASSERT_NO_FATAL_FAILURE (p.start (withResults (sounds)));
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            for (int i = 0; i < 4; ++i)
                if (p.tile (i).tile().thumbnail() == nullptr)
                    return false;
            return true;
        }, 10s)) << "every tile gets its thumbnail";
        qvtest::pumpMessagesFor (100ms);

        const auto shot = p.snapshot();
        qvtest::saveScreenshot (shot, juce::String ("workbench-tiles-waveforms-") + themeName (theme));
        for (int i = 0; i < 4; ++i)
        {
            auto& card = p.tile (i).tile();
            EXPECT_EQ (card.getTitle(), "Kick dark tail 0" + juce::String (i + 1)) << "the display name";
            EXPECT_EQ (card.getTooltip(), sounds[(size_t) i].title) << "no hint once the thumbnail is known";
            const auto square = card.artSquare().toNearestInt() + p.tile (i).getPosition();
            // Thumbnail bars: light on the first accent, dark on the others.
            const auto bars = i == 0 ? juce::Colour (0xFFFFFBF2) : juce::Colour (0xFF262625);
            EXPECT_GT (qvtest::countPixels (shot, square, bars, 30), 40) << "the waveform of tile " << i;
        }

        auto& b = p.tile (1);
        p.click (b.tile(), b.tile().artSquare().getCentre());
        EXPECT_TRUE (b.tile().isSelectedSound()) << "selected before the session answers";
        EXPECT_FALSE (p.tile (0).tile().isSelectedSound());
        EXPECT_EQ (p.bench().sessionView().selectedId, sounds[1].artifactId);

        auto confirmed = withResults (sounds);
        confirmed.selectedId = sounds[1].artifactId;
        p.bench().applySessionView (confirmed);
        ASSERT_TRUE (p.loaded (sounds[1].artifactId));
        EXPECT_DOUBLE_EQ (p.preview().lengthSec(), 2.0);
        EXPECT_EQ (p.preview().state().file, sounds[1].file);
        EXPECT_TRUE (p.preview().isPlaying()) << "the user's choice plays at once";
        EXPECT_TRUE (b.tile().isSelectedSound());
        EXPECT_TRUE (p.bench().button (C::transport).isEnabled());
        qvtest::pumpMessagesFor (100ms);
        EXPECT_EQ (p.bench().button (C::transport).getButtonText(), "Pause");
        const auto selected = p.snapshot();
        qvtest::saveScreenshot (selected, juce::String ("workbench-tiles-selected-") + themeName (theme));
        const auto above = p.bench().getLocalArea (&b, b.tile().artSquare().toNearestInt()).expanded (10, 0).withY (b.getY()).withHeight (9);
        EXPECT_GT (qvtest::countPixels (selected, above, colour (Role::ink), 40), 20) << "the selection brackets";

        // The sound already loaded starts again from its beginning.
        p.preview().seekToSeconds (1.25);
        p.click (b.tile(), b.tile().artSquare().getCentre());
        EXPECT_EQ (p.preview().positionSec(), 0.0);
        EXPECT_TRUE (p.preview().isPlaying());

        // Stop stops and rewinds; the transport plays on from there.
        p.preview().seekToSeconds (0.5);
        p.press (C::stop);
        EXPECT_FALSE (p.preview().isPlaying());
        EXPECT_EQ (p.preview().positionSec(), 0.0);
        p.press (C::transport);
        EXPECT_TRUE (p.preview().isPlaying());
    }
}

// Counts how often the workspace paints the area it lies over (it draws nothing itself).
struct PaintProbe : juce::Component
{
    PaintProbe()
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, false);
    }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

// While a sound plays only the preview moves on: the workspace's timer repaints the stage's clock
// and playhead and the Library footer's clock, which the workspace paints itself.
TEST (WorkbenchPreview, ThePlayingSoundsClocksAndPlayheadAreRepaintedOnEveryTick)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        PreviewBench p (theme);
        const auto result = p.cachedSound ("kick_01", 4.0);
        auto v = withResults ({ result });
        v.selectedId = result.artifactId;
        ASSERT_NO_FATAL_FAILURE (p.start (v));
        ASSERT_TRUE (p.loaded (result.artifactId));
        p.press (C::transport);
        ASSERT_TRUE (p.preview().isPlaying());

        for (auto mode : { WorkbenchMode::braxel, WorkbenchMode::library })
        {
            const bool library = mode == WorkbenchMode::library;
            SCOPED_TRACE (library ? "library" : "braxel");
            p.bench().setWorkspaceMode (mode);
            qvtest::pumpMessagesFor (100ms);
            // The clock's box: beside the stop button on the stage, left of the volume button in
            // the Library's footer.
            const auto stop = p.bench().button (C::stop).getBounds();
            const auto volume = p.bench().button (C::volume).getBounds();
            // In the footer the seek bar reaches into the box's left end, where the right-aligned text is not.
            const auto seekBarRight = p.bench().control (C::seekBar)->getRight();
            const auto clock = library ? juce::Rectangle<int> (volume.getX() - 110, volume.getY(), 102, 37).withLeft (seekBarRight + 1)
                                       : juce::Rectangle<int> (stop.getRight() + 15, stop.getY(), 160, 36);
            PaintProbe probe;
            p.bench().addAndMakeVisible (probe);
            probe.setBounds (clock);
            for (auto* child : p.bench().getChildren())
                ASSERT_TRUE (child == &probe || ! child->isVisible() || ! child->getBounds().intersects (clock))
                    << "no control lies over the clock: " << typeid (*child).name() << " " << child->getName() << " "
                    << child->getBounds().toString();
            qvtest::pumpMessagesFor (100ms);

            // The preview alone moves (its device is closed, so it stays where it is put).
            probe.paints = 0;
            p.preview().seekToSeconds (library ? 3.0 : 2.0);
            EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return probe.paints > 0; }, 5s)) << "the clock is painted again";
            p.bench().removeChildComponent (&probe);

            const auto shot = p.snapshot();
            qvtest::saveScreenshot (shot, juce::String ("workbench-playing-clock-") + (library ? "library-" : "stage-") + themeName (theme));
            if (! library)
            {
                // The playhead at half the 4 s sound: an orange line in the middle of the waveform.
                const auto wave = composerWaveArea (p.bench().currentLayout().previewArea).toNearestInt();
                // The 1 px line falls between pixels, so its colour is blended with the dark stage.
                const auto middle = wave.withX (wave.getCentreX() - 3).withWidth (7);
                EXPECT_GT (qvtest::countPixels (shot, middle, colour (Role::orange), 100), wave.getHeight() / 5) << "the playhead";
                EXPECT_LT (qvtest::countPixels (shot, middle.withX (wave.getX() + wave.getWidth() / 4), colour (Role::orange), 100), 5);
            }
        }
    }
}

// A click on the tile that plays is a choice the session confirms; the next generation's first
// result then becomes the selected sound and the preview's, not the earlier choice.
TEST (WorkbenchPreview, TheNextGenerationsFirstResultIsSelectedAfterAClickOnThePlayingTile)
{
    PreviewBench p (Theme::light);
    const auto earlier = p.cachedSound ("kick_01", 1.5);
    auto v = withResults ({ earlier });
    v.selectedId = earlier.artifactId;
    ASSERT_NO_FATAL_FAILURE (p.start (v));
    ASSERT_TRUE (p.loaded (earlier.artifactId));
    p.press (C::transport);

    // The playing tile clicked: it starts again, and the session confirms the choice.
    p.click (p.tile (0).tile(), p.tile (0).tile().artSquare().getCentre());
    EXPECT_TRUE (p.preview().isPlaying());
    p.bench().applySessionView (v);
    qvtest::pumpMessagesFor (50ms);

    // The next generation's results come in, the first selected by the session.
    std::vector<SoundItem> fresh;
    for (int i = 0; i < 2; ++i)
        fresh.push_back (p.cachedSound ("snare_0" + juce::String (i + 1), 1.0 + i));
    for (auto& s : fresh)
        s.jobId = "job_2";
    auto next = withResults (fresh);
    next.jobId = "job_2";
    next.selectedId = fresh[0].artifactId;
    p.bench().applySessionView (next);
    EXPECT_EQ (p.bench().sessionView().selectedId, fresh[0].artifactId);
    ASSERT_TRUE (p.loaded (fresh[0].artifactId)) << "the stage shows the new first result";
    EXPECT_TRUE (p.tile (0).tile().isSelectedSound());
    EXPECT_FALSE (p.tile (1).tile().isSelectedSound());
}

// Without an output device a chosen sound is loaded and shown but not started: the transport
// button is disabled and says why, instead of showing "Pause" over a sound that does not move.
TEST (WorkbenchPreview, WithoutAnOutputDeviceAChosenSoundLoadsButThePlayButtonSaysWhy)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        PreviewBench p (theme, false);
        ASSERT_EQ (p.preview().deviceManager()->getCurrentAudioDevice(), nullptr);
        const std::vector<SoundItem> sounds { p.cachedSound ("kick_dark_tail_01", 1.5) };
        ASSERT_NO_FATAL_FAILURE (p.start (withResults (sounds)));
        p.bench().selectSound (sounds[0].artifactId);
        auto confirmed = withResults (sounds);
        confirmed.selectedId = sounds[0].artifactId;
        p.bench().applySessionView (confirmed);
        ASSERT_TRUE (p.loaded (sounds[0].artifactId));
        qvtest::pumpMessagesFor (100ms);

        EXPECT_FALSE (p.preview().isPlaying()) << "nothing would move it";
        auto& play = p.bench().button (C::transport);
        EXPECT_FALSE (play.isEnabled());
        EXPECT_EQ (play.getButtonText(), "Play");
        EXPECT_EQ (play.getTooltip(), "No audio output device: sounds cannot be played.");
        EXPECT_TRUE (p.bench().button (C::stop).isEnabled()) << "stop and seek still place the sound";
        play.triggerClick();
        qvtest::pumpMessagesFor (50ms);
        EXPECT_FALSE (p.preview().isPlaying());

        const auto shot = p.snapshot();
        qvtest::saveScreenshot (shot, juce::String ("workbench-preview-no-device-") + themeName (theme));
        const auto button = p.bench().getLocalArea (&play, play.getLocalBounds());
        EXPECT_LT (qvtest::countPixels (shot, button, colour (Role::orange), 12), 10) << "no full orange plate: drawn disabled";
    }
}

// RESULT to SOURCE at 2.5 s while playing starts the source at 2.5 s, playing; a source of 2 s is
// loaded but does not start. RESULT then goes back to the result at the source's time.
TEST (WorkbenchPreview, SourceAndResultResumeAtTheSameTimeAndPlayingState)
{
    struct Case
    {
        double sourceSec;
        double sourceAt;
        bool sourcePlays;
    };
    for (const auto& c : { Case { 4.0, 2.5, true }, Case { 2.0, 2.0, false } })
    {
        SCOPED_TRACE (c.sourceSec);
        PreviewBench p (Theme::light);
        const auto result = p.cachedSound ("variation_01", 6.0);
        auto v = withResults ({ result });
        v.selectedId = result.artifactId;
        v.options.operation = "variation";
        v.source = p.source (c.sourceSec);
        ASSERT_NO_FATAL_FAILURE (p.start (v));
        ASSERT_TRUE (p.loaded (result.artifactId)) << "the selected result is loaded";
        EXPECT_FALSE (p.preview().isPlaying()) << "not the user's own choice";

        // Play, and seek to 2.5 s on the seek bar.
        p.press (C::transport);
        ASSERT_TRUE (p.preview().isPlaying());
        auto& seekBar = dynamic_cast<WorkbenchSeekBar&> (*p.bench().control (C::seekBar)).seekBar();
        ASSERT_TRUE (seekBar.isEnabled());
        seekBar.onSeek (2.5 / 6.0);
        EXPECT_DOUBLE_EQ (p.preview().positionSec(), 2.5);

        auto& sourceToggle = p.bench().button (C::sourceToggle);
        ASSERT_TRUE (sourceToggle.isShowing() && sourceToggle.isEnabled());
        p.click (sourceToggle, sourceToggle.getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (p.loaded ("source:" + v.source.artifactId));
        EXPECT_DOUBLE_EQ (p.preview().lengthSec(), c.sourceSec);
        EXPECT_DOUBLE_EQ (p.preview().positionSec(), c.sourceAt);
        EXPECT_EQ (p.preview().isPlaying(), c.sourcePlays);
        EXPECT_TRUE (p.bench().previewState().showsSource);
        EXPECT_TRUE (sourceToggle.getToggleState());
        EXPECT_FALSE (p.bench().button (C::resultToggle).getToggleState());
        EXPECT_FALSE (p.bench().button (C::keep).isEnabled()) << "a source is not kept";

        p.click (p.bench().button (C::resultToggle), p.bench().button (C::resultToggle).getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (p.loaded (result.artifactId));
        EXPECT_DOUBLE_EQ (p.preview().positionSec(), c.sourceAt);
        EXPECT_EQ (p.preview().isPlaying(), c.sourcePlays);
        EXPECT_FALSE (p.bench().previewState().showsSource);
    }
}

// A click on the stage's waveform seeks in proportion to where it lands; the left edge is 0 and a
// click beside the waveform does nothing.
TEST (WorkbenchPreview, AClickOnTheStageWaveformSeeks)
{
    PreviewBench p (Theme::light);
    const auto result = p.cachedSound ("kick_01", 6.0);
    auto v = withResults ({ result });
    v.selectedId = result.artifactId;
    ASSERT_NO_FATAL_FAILURE (p.start (v));
    ASSERT_TRUE (p.loaded (result.artifactId));

    const auto wave = composerWaveArea (p.bench().currentLayout().previewArea);
    ASSERT_GT (wave.getWidth(), 100.0f);
    struct Click
    {
        juce::Point<float> at;
        double seconds;
    };
    const auto middle = wave.getCentre();
    for (const auto& c : { Click { middle, 3.0 },
                           Click { { wave.getX(), middle.y }, 0.0 },
                           Click { { wave.getX() + wave.getWidth() * 0.25f, middle.y }, 1.5 },
                           Click { { wave.getRight() + 10.0f, middle.y }, 1.5 } })
    {
        ASSERT_EQ (p.bench().getComponentAt (c.at.toInt()), &p.bench()) << "nothing lies over the waveform at " << c.at.toString();
        p.click (p.bench(), c.at);
        EXPECT_NEAR (p.preview().positionSec(), c.seconds, 1e-3) << c.at.toString();
    }
}

// INPAINT and CONTINUE show the draft source on the region editor; a drag across it sets the
// region of the options, and CONTINUE's view reaches past the end of the new audio.
TEST (WorkbenchPreview, TheRegionEditorMarksInpaintAndContinueRegions)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        {
            PreviewBench p (theme);
            auto v = withResults ({});
            v.options.operation = "inpaint";
            v.options.startSec = 0.5;
            v.options.endSec = 2.0;
            v.source = p.source (3.0);
            ASSERT_NO_FATAL_FAILURE (p.start (v));
            ASSERT_TRUE (p.loaded ("source:" + v.source.artifactId)) << "the draft source is previewed";
            qvtest::pumpMessagesFor (100ms);
            auto& editor = p.editor();
            ASSERT_TRUE (editor.isShowing());
            EXPECT_EQ (editor.state().sourceDuration, 3.0);
            EXPECT_EQ (editor.state().start, 0.5);
            EXPECT_EQ (editor.state().end, 2.0);
            EXPECT_TRUE (p.bench().button (C::editSource).getToggleState());

            const auto shot = p.snapshot();
            qvtest::saveScreenshot (shot, juce::String ("workbench-region-inpaint-") + themeName (theme));
            const auto box = p.bench().getLocalArea (&editor, editor.getLocalBounds());
            const auto wave = p.bench().getLocalArea (&editor, RegionEdit::waveArea (editor.getLocalBounds().toFloat()).toNearestInt());
            EXPECT_GT (qvtest::countPixels (shot, wave.withWidth (wave.getWidth() / 7), juce::Colour (0xFFB6BDB8), 40), 150)
                << "the source's bars before the region";
            EXPECT_GT (qvtest::countPixels (shot, box, colour (Role::orange), 20), 60) << "the handles";

            // Drag from 2.5 s back to 1.0 s.
            const auto area = RegionEdit::waveArea (editor.getLocalBounds().toFloat());
            const auto x = [&] (double t) { return area.getX() + (float) (t / 3.0) * area.getWidth(); };
            auto* peer = p.w->window->getPeer();
            qvtest::sendMouse (*peer, editor, { x (2.5), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (1.8), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (1.0), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (1.0), area.getCentreY() }, false);
            qvtest::pumpMessagesFor (50ms);
            const auto& options = p.bench().generationFlow().composer.options;
            EXPECT_NEAR (options.startSec, 1.0, 0.01);
            EXPECT_NEAR (options.endSec, 2.5, 0.01);
            EXPECT_EQ (dynamic_cast<juce::TextEditor&> (*p.bench().control (C::startField)).getText(), "1.00");
        }
        {
            PreviewBench p (theme);
            auto v = withResults ({});
            v.options.operation = "continue";
            v.options.startSec = 4.0;
            v.options.endSec = 6.0;
            v.source = p.source (4.0);
            ASSERT_NO_FATAL_FAILURE (p.start (v));
            ASSERT_TRUE (p.loaded ("source:" + v.source.artifactId));
            qvtest::pumpMessagesFor (100ms);
            auto& editor = p.editor();
            ASSERT_TRUE (editor.isShowing());
            EXPECT_TRUE (editor.state().continueMode);
            EXPECT_DOUBLE_EQ (editor.state().viewLength, 6.5);
            const auto shot = p.snapshot();
            qvtest::saveScreenshot (shot, juce::String ("workbench-region-continue-") + themeName (theme));
            const auto wave = p.bench().getLocalArea (&editor, RegionEdit::waveArea (editor.getLocalBounds().toFloat()).toNearestInt());
            EXPECT_GT (qvtest::countPixels (shot, wave.withWidth (wave.getWidth() / 2), juce::Colour (0xFFB6BDB8), 12), 300)
                << "the source's bars";
            EXPECT_LT (qvtest::countPixels (shot, wave.withTrimmedLeft (wave.getWidth() * 7 / 10), juce::Colour (0xFFB6BDB8), 12), 5)
                << "the new audio has no bars";

            // The end handle dragged back to 5 s: the new audio reaches 1 s past the source.
            const auto area = RegionEdit::waveArea (editor.getLocalBounds().toFloat());
            const auto x = [&] (double t) { return area.getX() + (float) (t / 6.5) * area.getWidth(); };
            auto* peer = p.w->window->getPeer();
            qvtest::sendMouse (*peer, editor, { x (6.0), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (5.5), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (5.0), area.getCentreY() }, true);
            qvtest::sendMouse (*peer, editor, { x (5.0), area.getCentreY() }, false);
            qvtest::pumpMessagesFor (50ms);
            const auto& options = p.bench().generationFlow().composer.options;
            EXPECT_NEAR (options.startSec, 4.0, 1e-9) << "the source stays fixed";
            EXPECT_NEAR (options.endSec, 5.0, 0.01);
            EXPECT_EQ (dynamic_cast<juce::TextEditor&> (*p.bench().control (C::endField)).getText(), "1.00") << "the added length";
        }
    }
}
