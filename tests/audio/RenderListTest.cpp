/*
 * Fills a package's renders folder with files of known ages and checks what listRenders makes of
 * them: which files count as renders, in what order, and the title and length each gets from its
 * sidecar. The ages are set through modification times, so the expected order does not hang on how
 * fast the files were written.
 */
#include "audio/RenderList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (RenderList, NewestFirstAndOnlyWithReadableSidecars)
{
    qvtest::TempDir temp;
    const auto renders = temp / "Song.kestrap/renders";
    renders.getChildFile ("old").createDirectory();
    const auto now = juce::Time::getCurrentTime();
    const auto place = [&] (const char* name, const char* sidecar, int minutesAgo) {
        const auto wav = renders.getChildFile (name);
        wav.replaceWithText ("wav");
        if (sidecar != nullptr)
            wav.getSiblingFile (wav.getFileName() + ".provenance.json").replaceWithText (sidecar);
        // Set last, since writing the WAV stamps it with the present time.
        wav.setLastModificationTime (now - juce::RelativeTime::minutes (minutesAgo));
        return wav;
    };
    const auto r3 = place ("a_r3.wav", "{\"project\": {\"revision\": 3}, \"output\": {\"sampleRate\": 48000, \"frames\": 96000}}", 30);
    const auto r12 = place ("b_r12.wav", "{\"project\": {\"revision\": 12}, \"output\": {\"sampleRate\": 44100, \"frames\": 22050}}", 1);
    const auto noRate = place ("c.wav", "{\"project\": {\"revision\": 5}, \"output\": {\"sampleRate\": 0, \"frames\": 10}}", 10);
    // The files from here on are the newest, so one wrongly let in would head the list. nested.wav
    // and notes.txt have sidecars that parse; the subfolder and the extension must keep them out.
    place ("bare.wav", nullptr, 0);
    place ("junk.wav", "{ not json", 0);
    place ("list.wav", "[1]", 0);
    place ("old/nested.wav", "{\"project\": {\"revision\": 1}}", 0);
    place ("notes.txt", "{}", 0);

    const auto items = listRenders (temp / "Song.kestrap");
    ASSERT_EQ (items.size(), 3u);
    struct Expected
    {
        juce::File file;
        const char* title;
        double seconds;
    };
    // Ages of 1, 10 and 30 minutes. Seconds are frames over rate: 22050 / 44100 = 0.5 and 96000 /
    // 48000 = 2. A rate of 0 gives a length of 0, and the render is still listed.
    const Expected expected[] = { { r12, "Render r12", 0.5 }, { noRate, "Render r5", 0.0 }, { r3, "Render r3", 2.0 } };
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (expected[i].title);
        EXPECT_EQ (items[i].kind, SourceItem::projectRender);
        EXPECT_EQ (items[i].file, expected[i].file);
        EXPECT_EQ (items[i].title, expected[i].title);
        EXPECT_EQ (items[i].id, "");
        EXPECT_EQ (items[i].detail, "");
        EXPECT_DOUBLE_EQ (items[i].durationSeconds, expected[i].seconds);
    }
    EXPECT_TRUE (listRenders (temp / "Missing.kestrap").empty());
}
