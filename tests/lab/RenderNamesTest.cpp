/*
 * Checks the names and status texts of renders and the clipboard data for files. Names are built
 * from a title, a revision, a range kind and a fixed time, so the expected strings can be written
 * out whole, while taken names are tried against real files in a temporary folder. The other tests
 * pass hand-made results, projects and paths to functions that return text or bytes, so nothing
 * has to be rendered first.
 */
#include "lab/FileClipboard.h"
#include "lab/RenderNames.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "model/TempoEdits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Months count from 0, so 11 is December and the names read 20261231. The last argument takes the
// fields as local time, which is also the clock time in the expected names.
const juce::Time noon (2026, 11, 31, 12, 5, 9, 0, true);
}

TEST (RenderNames, NameFromTitleRevisionKindAndTime)
{
    struct Case
    {
        const char* title;
        RenderKind kind;
        const char* expected;
    };
    // The characters that some file systems refuse are dropped and not replaced, so the nine
    // letters of the last title close up.
    for (const auto& c : { Case { "Song", RenderKind::whole, "Song_r7_20261231-120509.wav" },
                           Case { "Song", RenderKind::loop, "Song_r7_loop_20261231-120509.wav" },
                           Case { "Song", RenderKind::selection, "Song_r7_selection_20261231-120509.wav" },
                           Case { "a/b:c*d?e\"f<g>h|i", RenderKind::whole, "abcdefghi_r7_20261231-120509.wav" } })
        EXPECT_EQ (renderFileName (c.title, 7, c.kind, noon), c.expected) << c.title;

    // Only the title is cut, to 60 characters for a render and 80 for an export proposal; the
    // revision and the time after it stay whole.
    const auto hundred = juce::String::repeatedString ("x", 100);
    EXPECT_EQ (renderFileName (hundred, 3, RenderKind::whole, noon), juce::String::repeatedString ("x", 60) + "_r3_20261231-120509.wav");
    EXPECT_EQ (exportProposalName (hundred, 3), juce::String::repeatedString ("x", 80) + "_r3.wav");
    EXPECT_EQ (exportProposalName ("My: Song", 12), "My Song_r12.wav");
}

// Two renders of one revision in the same second: the second and third get "_2" and "_3".
TEST (RenderNames, ATakenNameGetsTheNextNumber)
{
    qvtest::TempDir temp;
    const auto wanted = temp.file().getChildFile (renderFileName ("Song", 1, RenderKind::whole, noon));
    EXPECT_EQ (nextFreeRenderFile (wanted), wanted);
    ASSERT_TRUE (wanted.replaceWithText ("first"));
    const auto second = nextFreeRenderFile (wanted);
    EXPECT_EQ (second.getFileName(), "Song_r1_20261231-120509_2.wav");
    ASSERT_TRUE (second.replaceWithText ("second"));
    // Asked again with the first name, not the second, so the number counts up to _3 and does not
    // become _2_3.
    EXPECT_EQ (nextFreeRenderFile (wanted).getFileName(), "Song_r1_20261231-120509_3.wav");
    EXPECT_EQ (withWavExtension (temp.file().getChildFile ("take.aiff")).getFileName(), "take.wav");
    EXPECT_EQ (withWavExtension (temp.file().getChildFile ("take")).getFileName(), "take.wav");
}

TEST (RenderNames, StatusOfAFinishedRender)
{
    BounceResult r;
    r.ok = true;
    r.file = juce::File ("/tmp/renders/Song_r4.wav");
    // 96000 frames at 48000 per second are the 0:02.000 in the text.
    r.frames = 96000;
    r.sampleRate = 48000;
    r.revision = 4;

    struct Case
    {
        float peak;
        const char* peakText;
        bool over;
    };
    // The level is 20 * log10 (peak): 1.2 gives 1.6 and 0.5 gives -6.0. 1.0e-7 would be -140 and 0
    // has no finite level, so both show the floor of -120. Only a peak above 1.0 gets the warning.
    for (const auto& c : { Case { 1.2f, "peak 1.6 dBFS", true }, Case { 0.0f, "peak -120.0 dBFS", false },
                           Case { 1.0e-7f, "peak -120.0 dBFS", false }, Case { 0.5f, "peak -6.0 dBFS", false } })
    {
        r.peak = c.peak;
        const auto text = renderDoneText (r, {});
        EXPECT_EQ (text, "Rendered Song_r4.wav  /  0:02.000  /  " + juce::String (c.peakText)
                             + (c.over ? "  /  ABOVE FULL SCALE: kept in 32-bit float, lower gain before integer export" : "")
                             + "  /  r4")
            << c.peak;
    }
    r.peak = 0.5f;
    // With a target file the text names that file and says Exported; the empty file above made it
    // use the name in the result.
    EXPECT_TRUE (renderDoneText (r, juce::File ("/home/me/Out.wav")).startsWith ("Exported Out.wav  /  "));
    EXPECT_EQ (renderingText (4, RenderKind::loop), "Rendering revision 4 (loop range) offline...");
    EXPECT_EQ (renderingText (4, RenderKind::whole), "Rendering revision 4 offline...");
}

TEST (RenderNames, RangeCaptionFollowsTheLoop)
{
    auto project = newProject ("Caption", 48000);
    EXPECT_EQ (rendersRangeText (project), "RENDERS WHOLE\nPROJECT");
    project.renderRange = RenderRange { 48000, 96000 };
    EXPECT_EQ (rendersRangeText (project), "RENDERS WHOLE\nPROJECT") << "a range without the loop on renders the whole project";
    setLoopEnabled (project, true);
    EXPECT_TRUE (rendersRangeText (project).startsWith ("RENDERS LOOP\n"));
    EXPECT_TRUE (rendersRangeText (project).contains (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"))));
}

// This desktop's clipboard of files: the URI list; the other desktop's block keeps its layout.
TEST (FileClipboard, UriListAndShellBlock)
{
    // An unescaped # would start a URI fragment and cut the path short. Each entry ends in a line
    // break, the last one too.
    EXPECT_EQ (uriListText ({ "/home/me/Drag Out/kick #1.wav" }), "file:///home/me/Drag%20Out/kick%20%231.wav\r\n");
    EXPECT_EQ (uriListText ({ "/a/x.wav", juce::String (juce::CharPointer_UTF8 ("/a/caf\xc3\xa9.wav")) }),
               "file:///a/x.wav\r\nfile:///a/caf%C3%A9.wav\r\n");

    const auto path = "/" + juce::String::repeatedString ("p", 99);
    const auto block = shellFileListBlock (path);
    // A header of 20 bytes, 100 characters of 2 bytes each and 4 zero bytes that end the name and
    // the list: 20 + 200 + 4 = 224.
    ASSERT_EQ (block.getSize(), 224u);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // The header starts with the offset of the names, and the 1 at byte 16 marks them as wide
    // characters.
    EXPECT_EQ (bytes[0], 20);
    EXPECT_EQ (bytes[16], 1);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ (bytes[i], 0) << i;
    EXPECT_EQ (bytes[20], '/');
    EXPECT_EQ (bytes[21], 0);
    EXPECT_EQ (bytes[22], 'p');
    for (size_t i = 220; i < 224; ++i)
        EXPECT_EQ (bytes[i], 0) << i;
}
