// The preview run, the navigation check and the generation-flow captures on the workbench with
// the program's LAB page, in both themes: what they write and what they put back.
#include "RunCaptures.h"
#include "WorkbenchLabFixture.h"

#include "../../proof/FakeRunEnding.h"

#include "../../braxel/WorkbenchFixtures.h"

#include "proof/GenerationFlowCaptures.h"
#include "proof/PreviewRun.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowick;
using apptest::expectCaptures;
using apptest::pngNamesIn;

namespace
{
// Calls the preview run, the navigation check and the generation-flow captures directly on a
// workbench the fixture opens, once per theme through the test parameter. A test opens a view,
// chooses a page where it matters, runs into a folder of its own, and then compares the PNG names,
// the proof files and the workbench's state with what it expects or noted beforehand. The fake
// ending collects return values and quit requests, so a failing run can be examined while the test
// program goes on. The last test needs no workbench and checks only the peaks drawn for a proof
// source.
juce::String themeName (visual::Theme theme) { return theme == visual::Theme::light ? "light" : "dark"; }

// Three sizes times six pages give 18 names. With a source, three editors are added per size, so 3
// times 9 gives 27.
juce::StringArray expectedCaptures (bool withSource)
{
    juce::StringArray names;
    for (const auto* size : { "1920x1080", "1440x900", "1280x800" })
    {
        for (const auto* prefix : { "braxel-", "library-list-", "library-gallery-", "play-oneshot-", "braxel-loop-", "play-loop-" })
            names.add (juce::String (prefix) + size + ".png");
        if (withSource)
            for (const auto* prefix : { "inpaint-editor-", "continue-editor-", "advanced-panel-" })
                names.add (juce::String (prefix) + size + ".png");
    }
    // Two string arrays are equal only in the same order, so the names are sorted before they are
    // compared with the folder's listing. The sort is case sensitive: "braxel-1920x1080.png" comes
    // before "braxel-loop-1280x800.png" because digits sort before letters.
    names.sort (false);
    return names;
}

// Writes a mono 16-bit sine at 44.1 kHz; 1.0 second becomes 44100 samples. The path must be new,
// since JUCE's file stream opens an existing file at its end. The writer owns the stream and
// completes the file when it is destroyed on return. A failed assertion leaves only this helper,
// so callers wrap the call to stop as well.
void writeWav (const juce::File& file, double seconds)
{
    juce::AudioBuffer<float> buffer (1, (int) (seconds * 44100.0));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.3f * (float) std::sin (i * 0.05));
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

class PreviewRun : public apptest::WorkbenchLabFixture, public ::testing::WithParamInterface<visual::Theme>
{
protected:
    // The theme is chosen before the workbench starts, and the layout comes last because it needs
    // the running workbench. Tests rely on the 1440 by 900 set here when they check whether a run
    // restored or changed the size.
    void openReady (const SessionView& view)
    {
        open (GetParam());
        ASSERT_NO_FATAL_FAILURE (start (view));
        layoutAt (bench(), 1440, 900);
    }

    // The run takes its target from the run state, so the folder is set before the context is
    // built. The context is new for each call, but the ending is the fixture's.
    void runInto (const juce::File& folder)
    {
        bench().runState().previewRunFolder = folder;
        RunContext run { bench(), lab(), bench().runState(), ending };
        runPreview (run);
    }

    // GoogleTest builds a new fixture for each test, so this starts empty. Two runs within one
    // test add up in it.
    prooftest::FakeRunEnding ending;
};
} // namespace

TEST_P (PreviewRun, WithoutASourceItWritesItsProofsAndEighteenCapturesAndPutsBack)
{
    ASSERT_NO_FATAL_FAILURE (openReady (qvtest::readyViewWithLibrary (6)));
    bench().setWorkspaceMode (WorkbenchMode::braxel);
    // A copy, not a reference, so that it still holds the old options after the run has changed
    // them.
    const auto optionsBefore = bench().controller().flow().composer.options;
    const auto folder = dir / "preview";
    runInto (folder);

    EXPECT_EQ (ending.quitRequests, 1);
    EXPECT_TRUE (ending.returnValues.empty()) << "no check failed";
    EXPECT_EQ (pngNamesIn (folder), expectedCaptures (false));
    ASSERT_NO_FATAL_FAILURE (expectCaptures (folder, expectedCaptures (false)));

    const auto connection = juce::JSON::parse (folder.getChildFile ("connection-proof.json"));
    EXPECT_EQ (connection["ready"], juce::var (true));
    EXPECT_EQ ((int) connection["libraryCount"], 6);
    // Pins the key's place as well as its value: index 6 is the seventh property, and JUCE keeps
    // properties in the order they were read.
    EXPECT_EQ (connection.getDynamicObject()->getProperties().getName (6).toString(), "libraryCount");
    const auto navigation = juce::JSON::parse (folder.getChildFile ("navigation-proof.json"));
    EXPECT_EQ (navigation["passed"], juce::var (true));
    EXPECT_EQ (navigation["playTextAndNoEditOverlay"], juce::var (true));
    EXPECT_EQ (navigation["braxelDraftAndSourcePreserved"], juce::var (true));
    EXPECT_EQ (juce::JSON::parse (folder.getChildFile ("interaction-proof.json"))["passed"], juce::var (true));

    // Options, page and bounds are put back.
    EXPECT_EQ (bench().controller().flow().composer.options, optionsBefore);
    EXPECT_EQ (bench().workspaceMode(), WorkbenchMode::braxel);
    EXPECT_EQ (bench().getWidth(), 1440);
    EXPECT_EQ (bench().getHeight(), 900);

    // The theme is part of the screenshot's name, so the light and dark instances don't overwrite
    // each other's pictures.
    const auto theme = themeName (GetParam());
    for (const auto* name : { "braxel-1920x1080", "library-gallery-1440x900", "play-loop-1280x800" })
        qvtest::saveScreenshot (juce::ImageFileFormat::loadFrom (folder.getChildFile (juce::String (name) + ".png")),
                                "preview-run-" + juce::String (name) + "-" + theme);
}

TEST_P (PreviewRun, WithASourceItAlsoCapturesTheSourceEditors)
{
    auto view = qvtest::readyView();
    view.source = qvtest::sourceOf (118.0);
    ASSERT_NO_FATAL_FAILURE (openReady (view));
    const auto folder = dir / "preview-source";
    runInto (folder);
    EXPECT_TRUE (ending.returnValues.empty());
    EXPECT_EQ (pngNamesIn (folder), expectedCaptures (true));
    ASSERT_NO_FATAL_FAILURE (expectCaptures (folder, expectedCaptures (true)));
    const auto theme = themeName (GetParam());
    for (const auto* name : { "inpaint-editor-1920x1080", "continue-editor-1440x900", "advanced-panel-1280x800" })
        qvtest::saveScreenshot (juce::ImageFileFormat::loadFrom (folder.getChildFile (juce::String (name) + ".png")),
                                "preview-run-" + juce::String (name) + "-" + theme);

    // A second run into the folder replaces every file: the same names, each a whole PNG.
    runInto (folder);
    // The exact list also shows that the second run left no extra PNG beside the replaced ones.
    EXPECT_EQ (pngNamesIn (folder), expectedCaptures (true));
    ASSERT_NO_FATAL_FAILURE (expectCaptures (folder, { "continue-editor-1280x800.png" }));
}

TEST_P (PreviewRun, TheNavigationCheckKeepsTheDraftAndPutsTheLibraryPageBack)
{
    ASSERT_NO_FATAL_FAILURE (openReady (qvtest::readyView()));
    bench().setWorkspaceMode (WorkbenchMode::library);
    const auto folder = dir / "navigation";
    // Called without a run context, so the result comes back as the return value and no ending is
    // involved.
    EXPECT_TRUE (checkNavigation (bench(), folder));
    EXPECT_EQ (bench().workspaceMode(), WorkbenchMode::library);
    const auto text = folder.getChildFile ("navigation-proof.json").loadFileAsString();
    // Compared as text because parsing would hide the key order, the two-space indent, the CRLF
    // line ends and the missing line end after the last brace.
    EXPECT_EQ (text, "{\r\n  \"passed\": true,\r\n  \"playTextAndNoEditOverlay\": true,\r\n  \"braxelDraftAndSourcePreserved\": true\r\n}");
}

TEST_P (PreviewRun, ADraftTheTripLosesFailsTheNavigationCheckAndTheRunEndsWithOne)
{
    ASSERT_NO_FATAL_FAILURE (openReady (qvtest::readyView()));
    bench().setWorkspaceMode (WorkbenchMode::braxel);
    // Text in the prompt editor that never reached the composer: the trip to PLAY and back
    // replaces it with the composer's prompt.
    bench().promptEditor().setText ("typed but never taken", false);
    const auto folder = dir / "lost-draft";
    runInto (folder);

    const auto navigation = juce::JSON::parse (folder.getChildFile ("navigation-proof.json"));
    // The overall result needs both parts: the PLAY part holds here, and the lost draft alone
    // turns it false.
    EXPECT_EQ (navigation["passed"], juce::var (false));
    EXPECT_EQ (navigation["playTextAndNoEditOverlay"], juce::var (true));
    EXPECT_EQ (navigation["braxelDraftAndSourcePreserved"], juce::var (false));
    // One entry of 1 means the exit code was set once, although the run went on to its end. The
    // quit request comes as in a passing run.
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
    EXPECT_EQ (ending.quitRequests, 1);
    // A failed check only sets the exit code: every capture is still made.
    EXPECT_EQ (pngNamesIn (folder), expectedCaptures (false));
    EXPECT_EQ (juce::JSON::parse (folder.getChildFile ("interaction-proof.json"))["passed"], juce::var (true));
}

TEST_P (PreviewRun, GenerationFlowCapturesUseTheFirstInputAndPutTheWorkspaceBack)
{
    ASSERT_NO_FATAL_FAILURE (openReady (qvtest::readyView()));
    auto& state = bench().runState();
    state.labRunFolder = dir / "appearance";
    const auto theme = themeName (GetParam());

    // No WAV in the inputs folder: nothing is written or changed.
    captureGenerationFlow (bench(), theme);
    EXPECT_TRUE (pngNamesIn (state.labRunFolder).isEmpty());
    // An unchanged width shows that the call returned before it resized the workbench for a
    // capture.
    EXPECT_EQ (bench().getWidth(), 1440);

    ASSERT_NO_FATAL_FAILURE (writeWav (state.labRunFolder.getChildFile ("inputs/first.wav"), 1.0));
    ASSERT_NO_FATAL_FAILURE (writeWav (state.labRunFolder.getChildFile ("inputs/second.wav"), 2.0));
    auto& ctl = bench().controller();
    // These three are copies taken before the call, since the captures work on the same controller
    // and the checks below compare against its earlier state.
    const auto options = ctl.flow().composer.options;
    const auto source = ctl.sessionSourceCopy();
    const auto sourceView = ctl.sourceViewState();
    captureGenerationFlow (bench(), theme);

    // Three editors at two sizes give six names for the theme, such as
    // "appearance-dark-inpaint-editor-1280x800.png". Unlike the preview run, there is none at
    // 1440x900.
    juce::StringArray expected;
    for (const auto* stateName : { "inpaint-editor-", "continue-editor-", "advanced-panel-" })
        for (const auto* size : { "1920x1080", "1280x800" })
            expected.add ("appearance-" + theme + "-" + stateName + size + ".png");
    expected.sort (false);
    EXPECT_EQ (pngNamesIn (state.labRunFolder), expected);
    ASSERT_NO_FATAL_FAILURE (expectCaptures (state.labRunFolder, expected));
    EXPECT_EQ (ctl.flow().composer.options, options);
    EXPECT_EQ (ctl.sessionSourceCopy(), source);
    EXPECT_EQ (ctl.sourceViewState(), sourceView);
    EXPECT_EQ (bench().workspaceMode(), WorkbenchMode::braxel);
    // The size is not put back: the workbench came in at 1440 by 900 and is left at 1920 by 1080.
    // Code that runs after these captures must lay it out again if it needs another size.
    EXPECT_EQ (bench().getWidth(), 1920);
    EXPECT_EQ (bench().getHeight(), 1080);
    for (const auto* stateName : { "inpaint-editor-1920x1080", "continue-editor-1280x800", "advanced-panel-1920x1080" })
        qvtest::saveScreenshot (
            juce::ImageFileFormat::loadFrom (state.labRunFolder.getChildFile ("appearance-" + theme + "-" + stateName + ".png")),
            "generation-flow-" + juce::String (stateName) + "-" + theme);
}

TEST (ProofSourcePeaks, StartAtTheFloorAndStayWithinIt)
{
    const auto peaks = proofSourcePeaks();
    EXPECT_FLOAT_EQ (peaks[0], 0.15f);
    for (const auto p : peaks)
    {
        EXPECT_GE (p, 0.15f);
        // The sine and the decay are each at most 1, so the expression checked below can't exceed
        // 0.8 + 0.15 = 0.95.
        EXPECT_LE (p, 0.95f);
    }
    // Worked out, this is about 0.891 * 0.8 * 0.939 + 0.15, or 0.82. It is computed in double and
    // narrowed once, and the comparison allows for float rounding.
    EXPECT_FLOAT_EQ (peaks[10], (float) (std::abs (std::sin (1.1)) * 0.8 * std::exp (-10.0 / 160.0) + 0.15));
}

// The theme's name becomes the end of each test's name. GoogleTest requires these suffixes to be
// unique and free of spaces and punctuation, which "light" and "dark" are.
INSTANTIATE_TEST_SUITE_P (Themes, PreviewRun, ::testing::Values (visual::Theme::light, visual::Theme::dark),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });
