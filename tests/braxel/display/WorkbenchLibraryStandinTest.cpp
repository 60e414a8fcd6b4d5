// The Library and the workspace's input end to end: the real session on the stand-in engine,
// driven through the workbench's own buttons, menu result handlers, keys, drops and drags.
#include "StandinWorkbench.h"

#include "braxel/WorkbenchComposerParts.h"
#include "braxel/workbench/LibraryOrder.h"
#include "braxel/workbench/SoundExport.h"
#include "model/DragOut.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "support/WavFixtures.h"
#include "support/WorkbenchPlainParts.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::SoundItem;
using marrowick::WorkbenchControl;
using marrowick::WorkbenchMode;

namespace
{
// Answers the workspace's choosers with the file the test names, and notes what was asked.
struct AnsweredChooser : marrowick::WavFileChooser
{
    void chooseWavToOpen (const juce::String& title, std::function<void (const juce::File&)> chosen) override
    {
        titles.add (title);
        chosen (answer);
    }
    void chooseWavToSave (const juce::String& title, const juce::File& suggestion, std::function<void (const juce::File&)> chosen) override
    {
        titles.add (title);
        suggestions.push_back (suggestion);
        chosen (answer);
    }
    juce::File answer;
    juce::StringArray titles;
    std::vector<juce::File> suggestions;
};

// Counts the transport's toggles; it never plays.
struct CountingPreview : qvtest::PlainPreview
{
    explicit CountingPreview (std::shared_ptr<int> t) : toggles (std::move (t)) {}
    void togglePlayback() override { ++*toggles; }
    std::shared_ptr<int> toggles;
};

// Keeps the files dropped on it.
struct DropLab : qvtest::PlainLabPane
{
    explicit DropLab (std::shared_ptr<juce::StringArray> f) : files (std::move (f)) {}
    void addDroppedFiles (const juce::StringArray& dropped) override { files->addArray (dropped); }
    std::shared_ptr<juce::StringArray> files;
};

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

juce::File writeSourceWav (const juce::File& file)
{
    qvtest::WavShape shape;
    shape.channels = 2;
    shape.frames = 88200;
    shape.sample = [] (juce::int64 frame, int) { return 0.4f * std::sin ((float) frame * 0.05f); };
    const auto bytes = qvtest::makeWav (shape);
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

std::optional<SoundItem> libraryItem (const marrowick::SessionView& view, const juce::String& id)
{
    for (const auto& item : view.libraryItems)
        if (item.artifactId == id)
            return item;
    return std::nullopt;
}

juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& id, juce::Component& source)
{
    return { juce::var ("mw-artifact:" + id), &source, {} };
}
} // namespace

TEST (WorkbenchLibraryStandin, AKeptSoundIsListedSortedFilteredDraggedOutAndExportedByteForByte)
{
    auto chooser = std::make_shared<AnsweredChooser>();
    qvtest::StandinWorkbench s ([chooser] (marrowick::WorkbenchServices& services) { services.wavFiles = chooser; });
    s.generateFour ("dark kick");
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    auto& bench = s.bench();
    const auto first = s.view().braxelResults[0];
    const auto second = s.view().braxelResults[1];
    ASSERT_TRUE (first.cached && first.file.existsAsFile());

    // The recipe bar's length decides GENERATE: a lone "." reads as 0 s, which is refused.
    auto* recipe = dynamic_cast<marrowick::RecipeBar*> (bench.control (WorkbenchControl::recipe));
    ASSERT_NE (recipe, nullptr);
    auto& generate = bench.button (WorkbenchControl::generate);
    ASSERT_TRUE (generate.isEnabled());
    recipe->controls.freeLengthField.setText (".", true);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! generate.isEnabled(); }, 5s));
    EXPECT_EQ (recipe->message(), "Choose a length from 0.1 to 120 seconds.");
    recipe->controls.freeLengthField.setText ("2.5", true);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return generate.isEnabled(); }, 5s));
    EXPECT_DOUBLE_EQ (bench.generationFlow().composer.durationOf (WorkbenchMode::braxel), 2.5);

    // Kept through the sound menu's "Keep"; the Library lists both.
    bench.soundMenuAction (1, first);
    bench.soundMenuAction (1, second);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return libraryItem (s.view(), first.artifactId) && libraryItem (s.view(), second.artifactId); }, 30s))
        << s.view().userMessage;

    bench.button (WorkbenchControl::navLibrary).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == WorkbenchMode::library; }, 5s));
    bench.button (WorkbenchControl::listView).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.libraryListBox().isVisible(); }, 5s));
    const auto listed = [&] (const juce::String& id) {
        for (const auto& item : bench.libraryListing())
            if (item.artifactId == id)
                return true;
        return false;
    };
    EXPECT_TRUE (listed (first.artifactId));
    EXPECT_EQ (bench.libraryListBox().getModel()->getNumRows(), (int) bench.libraryListing().size());

    // Sorted by name: the display names in natural order.
    bench.sortMenuAction (2);
    EXPECT_EQ (bench.button (WorkbenchControl::sort).getButtonText(), "NAME");
    const auto& byName = bench.libraryListing();
    for (size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE (marrowick::compareNatural (marrowick::soundDisplayName (byName[i - 1]), marrowick::soundDisplayName (byName[i])), 0);

    // Filtered by the kept sound's class, then searched for its name.
    const auto kept = *libraryItem (s.view(), first.artifactId);
    const auto classes = marrowick::libraryClasses (s.view().libraryItems);
    ASSERT_TRUE (kept.sampleClass.isNotEmpty());
    bench.classFilterAction (10 + classes.indexOf (kept.sampleClass), classes);
    for (const auto& item : bench.libraryListing())
        EXPECT_EQ (item.sampleClass, kept.sampleClass);
    EXPECT_TRUE (listed (first.artifactId));
    bench.classFilterAction (1, classes);
    auto* search = dynamic_cast<juce::TextEditor*> (bench.control (WorkbenchControl::searchEditor));
    ASSERT_NE (search, nullptr);
    // The editor reports its change through the message queue.
    search->setText ("  " + marrowick::soundDisplayName (kept).toUpperCase() + " ", true);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.libraryState().narrowed; }, 5s));
    EXPECT_TRUE (listed (first.artifactId)) << "trimmed, letter case ignored";
    search->setText ("no sound is called this", true);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.libraryListing().empty(); }, 5s));
    search->setText ({}, true);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return listed (first.artifactId); }, 5s));

    // Dragged out of the window: the framework gets no file at once; a copy, never the cached file
    // itself, is staged in the background. No button is held here, so the drag has ended by the
    // time the copy is there and the notice asks for it again.
    juce::StringArray files;
    bool canMove = true;
    EXPECT_FALSE (bench.shouldDropFilesWhenDraggedExternally (dragOf (first.artifactId, bench), files, canMove));
    EXPECT_TRUE (files.isEmpty());
    const auto notice = [&] { return marrowick::currentNotice (bench.statusNotices(), juce::Time::getMillisecondCounterHiRes()); };
    const auto name = marrowick::soundDisplayName (first);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return notice().startsWith ("The copy of "); }, 30s)) << notice();
    EXPECT_EQ (notice(), "The copy of " + name + " was ready after the drag ended: drag it again to drop it.");
    const auto staged = marrowick::lab::dragOutFolder().getChildFile (marrowick::lab::safeSoundName (name) + ".wav");
    EXPECT_NE (staged, first.file);
    EXPECT_TRUE (bytesOf (staged) == bytesOf (first.file));

    // A drag that starts stages its copy then: by the time the drag leaves the window the drop
    // carries the file at once, the same copy, which the receiver may not move.
    bench.dragOperationStarted (dragOf (first.artifactId, bench));
    ASSERT_TRUE (bench.finishDragOutCopies (30000));
    files.clear();
    canMove = true;
    EXPECT_TRUE (bench.shouldDropFilesWhenDraggedExternally (dragOf (first.artifactId, bench), files, canMove));
    EXPECT_EQ (files, juce::StringArray (staged.getFullPathName()));
    EXPECT_FALSE (canMove);
    EXPECT_EQ (notice(), "Dropped as " + staged.getFileName() + " (a copy; your Library is unchanged).");

    // Exported through the sound menu: the chosen name takes ".wav" and holds the cached bytes.
    qvtest::TempDir out;
    chooser->answer = out / "take.aif";
    bench.soundMenuAction (2, kept);
    ASSERT_EQ (chooser->titles, juce::StringArray ("Export final WAV"));
    EXPECT_EQ (chooser->suggestions[0].getFileName(), marrowick::exportFileName (kept));
    const auto exported = out / "take.wav";
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().lastExport == exported.getFullPathName(); }, 30s)) << s.view().userMessage;
    EXPECT_TRUE (bytesOf (exported) == bytesOf (first.file));

    // Exporting over it again leaves the file as it is.
    const auto other = s.view().braxelResults[2];
    bench.soundMenuAction (2, other);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().userMessage.isNotEmpty(); }, 30s));
    EXPECT_EQ (s.view().userMessage, "Choose a new export filename; existing files are preserved.");
    EXPECT_TRUE (bytesOf (exported) == bytesOf (first.file));
}

TEST (WorkbenchLibraryStandin, KeysAndDropsReachTheWorkspaceThroughItsWindow)
{
    auto toggles = std::make_shared<int> (0);
    auto labFiles = std::make_shared<juce::StringArray>();
    auto chooser = std::make_shared<AnsweredChooser>();
    qvtest::StandinWorkbench s ([toggles, labFiles, chooser] (marrowick::WorkbenchServices& services) {
        services.wavFiles = chooser;
        services.parts.makePreview = [toggles] { return std::make_unique<CountingPreview> (toggles); };
        services.parts.makeLab = [labFiles] (marrowick::LabHost&, juce::AudioDeviceManager*) { return std::make_unique<DropLab> (labFiles); };
    });
    s.readyInBraxel();
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    auto& bench = s.bench();
    auto* peer = bench.getPeer();
    ASSERT_NE (peer, nullptr);

    // Space while the prompt has the focus types a blank and leaves the transport alone.
    auto& prompt = bench.promptEditor();
    prompt.grabKeyboardFocus();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return prompt.hasKeyboardFocus (true); }, 5s));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys(), ' '));
    EXPECT_EQ (prompt.getText(), " ");
    EXPECT_FALSE (bench.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << "the workspace leaves it to the prompt";
    qvtest::pumpMessagesFor (100ms);
    EXPECT_EQ (*toggles, 0);

    // Ctrl+Return with a prompt of blanks: GENERATE is disabled and nothing starts.
    EXPECT_FALSE (bench.button (WorkbenchControl::generate).isEnabled());
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
    qvtest::pumpMessagesFor (500ms);
    EXPECT_FALSE (s.view().jobActive);
    EXPECT_TRUE (s.view().jobId.isEmpty());
    EXPECT_EQ (prompt.getText(), " ");

    // Outside LAB one WAV is taken, whatever the case of its extension; two are not, nor a text file.
    qvtest::TempDir temp;
    const auto wav = writeSourceWav (temp / "Rain.WAV");
    const auto otherWav = writeSourceWav (temp / "other.wav");
    const auto text = temp / "notes.txt";
    text.replaceWithText ("notes");
    EXPECT_TRUE (bench.isInterestedInFileDrag ({ wav.getFullPathName() }));
    EXPECT_FALSE (bench.isInterestedInFileDrag ({ wav.getFullPathName(), otherWav.getFullPathName() }));
    EXPECT_FALSE (bench.isInterestedInFileDrag ({ text.getFullPathName() }));

    // Dropped on PLAY with TEXT TO AUDIO: BRAXEL, AUDIO TO AUDIO, and the file is the source.
    bench.button (WorkbenchControl::navPlay).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == WorkbenchMode::play; }, 5s));
    bench.filesDropped ({ wav.getFullPathName() }, 10, 10);
    EXPECT_EQ (bench.workspaceMode(), WorkbenchMode::braxel);
    EXPECT_EQ (bench.generationFlow().composer.options.operation, "variation");
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().source.valid; }, 30s)) << s.view().userMessage;
    EXPECT_EQ (s.view().options.operation, "variation");
    EXPECT_TRUE (s.view().source.title.containsIgnoreCase ("Rain")) << s.view().source.title;

    // With the focus away from the typing fields Space is the transport's, once it can play.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.button (WorkbenchControl::transport).isEnabled(); }, 10s)) << "the dropped source is in the preview";
    bench.grabKeyboardFocus();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.hasKeyboardFocus (false); }, 5s));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys(), ' '));
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return *toggles == 1; }, 5s));

    // "Remove source" of the source menu: the session drops the source, the options stay.
    bench.sourceMenuAction (3);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().source.valid; }, 10s));
    EXPECT_EQ (s.view().options.operation, "variation");
    EXPECT_FALSE (bench.button (WorkbenchControl::transport).isEnabled()) << "the preview let the source go";

    // The open icon asks for a source WAV and the answer becomes the source.
    chooser->answer = otherWav;
    bench.button (WorkbenchControl::open).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().source.valid; }, 30s)) << s.view().userMessage;
    EXPECT_EQ (chooser->titles, juce::StringArray ("Choose source WAV"));
    EXPECT_EQ (s.view().source.title, "other.wav");

    // In LAB two WAVs go to the LAB workspace; a WAV with a text file is refused whole.
    bench.button (WorkbenchControl::navLab).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == WorkbenchMode::lab; }, 5s));
    const juce::StringArray both { wav.getFullPathName(), otherWav.getFullPathName() };
    EXPECT_TRUE (bench.isInterestedInFileDrag (both));
    EXPECT_FALSE (bench.isInterestedInFileDrag ({ wav.getFullPathName(), text.getFullPathName() }));
    bench.filesDropped (both, 10, 10);
    EXPECT_EQ (*labFiles, both);
    bench.filesDropped ({ wav.getFullPathName(), text.getFullPathName() }, 10, 10);
    EXPECT_EQ (*labFiles, both);
}
