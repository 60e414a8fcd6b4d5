// scripts/check-layers.sh on a copy of the source tree: it passes on the tree as it is and names
// the file and line of a crossing planted in the copy.
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// The project's folders (sources, tests, CMake files); no build trees and nothing hidden.
void copySourceTree (const juce::File& to)
{
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (QV_SOURCE_DIR), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto name = folder.getFileName();
        if (name.startsWithChar ('.') || name.startsWith ("build"))
            continue;
        ASSERT_TRUE (folder.copyDirectoryTo (to.getChildFile (name))) << name;
    }
}

struct Outcome
{
    int exitCode = -1;
    std::string output;
};

Outcome checkLayers (const juce::File& root)
{
    Outcome o;
    o.output = qvtest::runAndCapture ({ "bash", "-c", "\"$0\" \"$1\" 2>&1", QV_SOURCE_DIR "/scripts/check-layers.sh",
                                        root.getFullPathName().toStdString() },
                                      &o.exitCode);
    return o;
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
        qvtest::TempDir temp;
        copySourceTree (temp.file());
        juce::String planted;
        if (c.file != nullptr)
        {
            const auto file = temp / c.file;
            juce::StringArray lines;
            if (file.existsAsFile())
                lines.addLines (file.loadFileAsString());
            lines.addLines (c.line);
            ASSERT_TRUE (file.replaceWithText (lines.joinIntoString ("\n") + "\n"));
            planted = juce::String (c.file) + ":" + juce::String (lines.size()) + ":";
        }

        const auto outcome = checkLayers (temp.file());
        EXPECT_EQ (outcome.exitCode, c.crossing ? 1 : 0) << outcome.output;
        if (c.crossing)
        {
            EXPECT_NE (outcome.output.find (planted.toStdString()), std::string::npos) << outcome.output;
            EXPECT_NE (outcome.output.find ("1 crossing"), std::string::npos) << outcome.output;
        }
    }
}
} // namespace
