// scripts/check-layers.sh on a copy of the source tree: it passes on the tree as it is and names
// the file and line of a crossing, of a WAV reader opened outside core/WavChecks, or of a file helper
// included by a user-interface file, planted in the copy.
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// The project's folders (sources, tests, CMake files); no build trees and nothing hidden.
void copySourceTree (const juce::File& to)
{
    // Lists only the top level, and each folder found is then copied whole. Files lying directly
    // in the project root are not copied.
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (QV_SOURCE_DIR), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto name = folder.getFileName();
        // Goes by the start of the name, so build, build-debug and the like are all left out.
        if (name.startsWithChar ('.') || name.startsWith ("build"))
            continue;
        ASSERT_TRUE (folder.copyDirectoryTo (to.getChildFile (name))) << name;
    }
}

struct Outcome
{
    // Stays -1 unless the run fills in a real exit code, so a check that did not run matches
    // neither 0 nor 1.
    int exitCode = -1;
    std::string output;
};

Outcome checkLayers (const juce::File& root)
{
    Outcome o;
    // The script comes from the real source tree and gets the copy as its argument. Bash receives
    // the two paths as $0 and $1, and the quotes keep a path with spaces in one piece. Error
    // output is merged into the captured text, so the tests find a message on either stream.
    o.output = qvtest::runAndCapture ({ "bash", "-c", "\"$0\" \"$1\" 2>&1", QV_SOURCE_DIR "/scripts/check-layers.sh",
                                        root.getFullPathName().toStdString() },
                                      &o.exitCode);
    return o;
}

// Appends the line (or lines) to the file under the root, made when missing; gives "file:line:" of
// the last line, as the check names it, or nothing when the file could not be written.
juce::String plant (const juce::File& root, const char* relativePath, const char* text)
{
    const auto file = root.getChildFile (relativePath);
    juce::StringArray lines;
    if (file.existsAsFile())
        lines.addLines (file.loadFileAsString());
    // Splits the text at its line feeds, so a planted text of two lines adds two entries and the
    // count below stays a line number.
    lines.addLines (text);
    // createDirectory also succeeds when the folder is already there, so existing and new places
    // take the same path.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithText (lines.joinIntoString ("\n") + "\n"))
        return {};
    // The size is the number of the last line. Two lines planted in a missing lab/Planted.cpp give
    // "lab/Planted.cpp:2:".
    return juce::String (relativePath) + ":" + juce::String (lines.size()) + ":";
}

TEST (LayerCheck, PassesOnTheTreeAndNamesEveryPlantedCrossing)
{
    struct Case
    {
        const char* name;
        const char* file;      // relative to the root; made when missing
        const char* line;      // appended to the file
        bool crossing;
    };
    // The first case plants nothing and shows that the copied tree passes by itself, so a failure
    // in the others comes from the planted line. Cases with false are includes in an allowed
    // direction, such as the LAB workspace including the session or the look. Tests are held to
    // the layer they belong to: model tests may not include the audio engine, while session tests
    // may include the engine. Link lines in CMake files count like includes, also when they run
    // over two lines.
    const Case cases[] = {
        { "nothing planted", nullptr, nullptr, false },
        { "core includes the session", "core/JsonText.cpp", "#include \"session/SessionController.h\"", true },
        { "the model includes the audio engine", "model/Project.h", "#include \"audio/MixSnapshot.h\"", true },
        { "the engine includes the session", "engine/StrictJson.cpp", "#include \"session/SoundCache.h\"", true },
        { "the stand-in includes the model", "standin/WavCodec.cpp", "#include \"model/Project.h\"", true },
        { "an effect processor includes the LAB workspace", "audio/effects/EffectDsp.cpp", "#include \"lab/RecoveryPrompt.h\"", true },
        { "the engine links the audio layer", "engine/CMakeLists.txt", "target_link_libraries(qv_engine PUBLIC qv_audio)", true },
        { "core links the model over two lines", "core/CMakeLists.txt", "target_link_libraries(qv_core PUBLIC\n  qv_model)", true },
        { "model tests include the audio engine", "tests/model/Planted.cpp", "#include \"audio/MixSnapshot.h\"", true },
        { "the LAB workspace includes the session", "lab/Planted.cpp", "#include \"session/SessionController.h\"", false },
        { "the look includes the application", "visual/Style.cpp", "#include \"app/App.h\"", true },
        { "the look includes the session", "visual/Planted.cpp", "#include \"session/SessionView.h\"", true },
        { "the look links the generation workspace", "visual/CMakeLists.txt", "target_link_libraries(qv_visual PUBLIC qv_braxel)", true },
        { "the look's tests include the application", "tests/visual/Planted.cpp", "#include \"app/App.h\"", true },
        { "the generation workspace includes the look", "braxel/Planted.cpp", "#include \"visual/Style.h\"", false },
        { "the LAB workspace includes the look", "lab/Planted.cpp", "#include \"visual/StyledAlert.h\"", false },
        { "the look includes core", "visual/Planted.cpp", "#include \"core/AtomicWrite.h\"", false },
        { "session tests include the engine layer", "tests/session/Planted.cpp", "#include \"engine/StrictJson.h\"", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new copy for each case, so planted lines do not add up and the expected count stays 1.
        qvtest::TempDir temp;
        copySourceTree (temp.file());
        juce::String planted;
        if (c.file != nullptr)
        {
            planted = plant (temp.file(), c.file, c.line);
            // An empty answer means the file was not written. Without this stop, the search below
            // would look for an empty string, which is found in any output.
            ASSERT_TRUE (planted.isNotEmpty());
        }

        const auto outcome = checkLayers (temp.file());
        EXPECT_EQ (outcome.exitCode, c.crossing ? 1 : 0) << outcome.output;
        if (c.crossing)
        {
            // The place and the count are checked apart: the first shows that the planted line was
            // named, the second that it was counted once.
            EXPECT_NE (outcome.output.find (planted.toStdString()), std::string::npos) << outcome.output;
            EXPECT_NE (outcome.output.find ("1 crossing"), std::string::npos) << outcome.output;
        }
    }
}
TEST (LayerCheck, OnlyTheWavChecksOpenAReader)
{
    struct Case
    {
        const char* name;
        const char* file;  // relative to the root; made when missing
        const char* line;  // appended to the file
        bool reader;       // the check must fail and name the planted line
    };
    // The rule is about opening a reader, whatever object the call is made on and even when the
    // call stands on the second line. Four things must pass: a further reader in
    // core/WavChecks.cpp, a writer, the name inside a line or block comment, and readers in tests
    // and benchmarks.
    const Case cases[] = {
        { "the preview opens its own reader", "braxel/PreviewPreparation.cpp",
          "    std::unique_ptr<juce::AudioFormatReader> r (juce::WavAudioFormat().createReaderFor (in, true));", true },
        { "a LAB file opens a reader over two lines", "lab/Planted.cpp",
          "juce::AudioFormatReader* r = format\n    .createReaderFor (stream, true);", true },
        { "the application opens a reader through a format manager", "app/Planted.cpp",
          "auto* r = manager.createReaderFor (file);", true },
        { "a header of the audio engine opens a reader", "audio/MediaLoad.h", "auto* r = wav.createReaderFor (s, true);", true },
        { "the stand-in opens a reader", "standin/Planted.cpp", "auto* r = wav.createReaderFor (s, true);", true },
        { "the WAV checks open another reader", "core/WavChecks.cpp", "auto* r = wav.createReaderFor (s, true);", false },
        { "the audio engine opens a writer", "audio/FloatWavFile.cpp",
          "auto* w = wav.createWriterFor (stream, 48000.0, 2, 32, {}, 0);", false },
        { "a comment names the reader", "session/Planted.cpp", "int x = 0; // not createReaderFor: openWavReader checks the file", false },
        { "a block comment names the reader", "braxel/Planted.cpp", "/* Readers:\n * createReaderFor skips the checks. */", false },
        { "a test opens its own reader", "tests/core/Planted.cpp", "auto* r = wav.createReaderFor (s, true);", false },
        { "a benchmark opens its own reader", "bench/Planted.cpp", "auto* r = wav.createReaderFor (s, true);", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        copySourceTree (temp.file());
        const auto planted = plant (temp.file(), c.file, c.line);
        ASSERT_TRUE (planted.isNotEmpty());

        const auto outcome = checkLayers (temp.file());
        // The script ends with 1 for an opened reader too, so the exit code does not tell this
        // rule from a layer crossing; the texts below do.
        EXPECT_EQ (outcome.exitCode, c.reader ? 1 : 0) << outcome.output;
        if (c.reader)
        {
            // The file and line must be followed directly by the reason, so a message of another
            // rule about the same line would not match.
            EXPECT_NE (outcome.output.find ((planted + " opens a reader").toStdString()), std::string::npos) << outcome.output;
            EXPECT_NE (outcome.output.find ("1 reader(s) opened outside core/WavChecks"), std::string::npos) << outcome.output;
            // A reader is reported under its own rule and must not be counted as a layer crossing
            // as well.
            EXPECT_EQ (outcome.output.find ("crossing"), std::string::npos) << outcome.output;
        }
    }
}

TEST (LayerCheck, UserInterfaceFilesIncludeNoFileHelpers)
{
    struct Case
    {
        const char* name;
        const char* file;  // relative to the root; made when missing
        const char* lines; // appended to the file; the last line is the one named
        bool crossing;     // the check must fail and name the last planted line
    };
    // Two things together make a crossing: the file includes a JUCE GUI module, and it includes a
    // file helper. The job file has helpers but no GUI module, and PlantedValues has the GUI
    // module but only a value helper, so both pass. Files under tests are exempt even with both.
    // The spaces around the # in the platform case show that the match does not depend on how the
    // directive is spaced.
    const Case cases[] = {
        { "a workspace file saves beside its component", "lab/Planted.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"core/AtomicWrite.h\"", true },
        { "a component header reads WAV files", "braxel/Planted.h",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"core/WavChecks.h\"", true },
        { "a window loads media", "app/Planted.cpp", "#include <juce_gui_extra/juce_gui_extra.h>\n#include \"audio/MediaLoad.h\"", true },
        { "a view imports media", "lab/PlantedView.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"audio/MediaImport.h\"", true },
        { "a component asks the platform", "visual/Planted.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n  #  include \"platform/Environment.h\"", true },
        { "a component uses the file helpers", "braxel/PlantedHelpers.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"core/FileHelpers.h\"", true },
        { "a job file without a user interface writes files", "lab/PlantedJob.cpp",
          "#include \"core/AtomicWrite.h\"\n#include \"platform/DurableFiles.h\"", false },
        { "a component uses value helpers", "lab/PlantedValues.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"core/FrameArithmetic.h\"", false },
        { "a test window writes its fixture", "tests/lab/Planted.cpp",
          "#include <juce_gui_basics/juce_gui_basics.h>\n#include \"core/AtomicWrite.h\"", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        copySourceTree (temp.file());
        // The GUI include comes first and the helper last, because plant() returns the number of
        // the last line and that is the line the check has to name.
        const auto planted = plant (temp.file(), c.file, c.lines);
        ASSERT_TRUE (planted.isNotEmpty());

        const auto outcome = checkLayers (temp.file());
        EXPECT_EQ (outcome.exitCode, c.crossing ? 1 : 0) << outcome.output;
        if (c.crossing)
        {
            // As with the readers, the reason must follow the planted place directly; the line
            // after it checks that the helper was counted once.
            EXPECT_NE (outcome.output.find ((planted + " includes").toStdString()), std::string::npos) << outcome.output;
            EXPECT_NE (outcome.output.find ("1 file helper(s) included by user-interface files"), std::string::npos) << outcome.output;
            // The planted includes are allowed between their layers, so the layer rule has to stay
            // silent and only the helper rule speaks.
            EXPECT_EQ (outcome.output.find ("crossing"), std::string::npos) << outcome.output;
        }
    }
}
} // namespace
