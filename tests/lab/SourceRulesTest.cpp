// The ADD SOUND form's rules: GENERATE's message in its order of checks, the request the form
// makes, the Library's classes and filter, and what a list row shows, drags and hits.
#include "lab/SourceRules.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// The baseline in which nothing blocks GENERATE: the "valid" case passes with it unchanged. It is
// filled by position, so it depends on the member order of SourceGenerationState.
SourceGenerationState ready() { return { true, true, false, false, true }; }

// Sets the prompt alone, so the other fields keep SourceForm's own defaults, which the request
// test below relies on. The default argument is not blank because a blank prompt would stop
// GENERATE.
SourceForm prompted (const juce::String& prompt = "dry kick")
{
    SourceForm f;
    f.prompt = prompt;
    return f;
}

// The id is built from the title, so "Kick" gives the "id-Kick" that the drag test expects. The
// class goes into detail, and file stays unset until a test sets it.
SourceItem item (const juce::String& title, const juce::String& cls, int kind = SourceItem::librarySound)
{
    SourceItem i;
    i.kind = kind;
    i.title = title;
    i.detail = cls;
    i.id = "id-" + title;
    i.durationSeconds = 1.25;
    return i;
}
} // namespace

TEST (SourceRules, GenerateFollowsItsChecksInOrder)
{
    auto unavailable = ready();
    unavailable.available = false;
    auto notReady = ready();
    notReady.engineReady = false;
    auto othersJob = ready();
    othersJob.active = true;
    // Copied after active was set: a job of the form's own is an active job with own set as well.
    auto ownJob = othersJob;
    ownJob.own = true;
    auto noMusic = ready();
    noMusic.musicAvailable = false;
    auto music = prompted();
    // Model id 2 is the music model, which buildSourceRequest names "small-music". The same form
    // is refused with noMusic and accepted with ready().
    music.modelId = 2;
    auto tooShort = prompted();
    tooShort.durationText = "0.05";
    auto tooLong = prompted();
    tooLong.durationText = "121";
    auto loopNoTempo = prompted();
    // The tempo is left at its default, which does not count as one from 1 to 400 BPM.
    loopNoTempo.loop = true;
    auto loopTooLong = prompted();
    loopTooLong.loop = true;
    loopTooLong.tempoText = "20";
    // 64 beats at 20 BPM last 64 * 60 / 20 = 192 seconds. The tempo is within 1 to 400, so it is
    // the resulting length that is refused.
    loopTooLong.loopBeats = 64;

    struct Case
    {
        const char* name;
        SourceGenerationState state;
        SourceForm form;
        juce::String message;
        bool setup, enabled, cancel;
    };
    // The first four cases have an empty prompt, yet none of them answers "Enter a prompt.": this
    // proves that the state is checked before the form. From there on the state is ready except
    // for the music case, so the form's own fault decides the message.
    const Case cases[] = {
        // Setup comes before every other check, and is enabled only with a setup to open.
        { "unavailable", unavailable, prompted (""), "Generation unavailable. Check the audio engine setup.", true, true, false },
        { "not ready", notReady, prompted (""), "Getting ready to generate...", false, false, false },
        { "another job", othersJob, prompted (""), "A generation is active in PLAY or BRAXEL.", false, false, false },
        { "own job", ownJob, prompted (""), "", false, false, true },
        { "empty prompt", ready(), prompted ("   "), "Enter a prompt.", false, false, false },
        { "1001 characters", ready(), prompted (juce::String::repeatedString ("x", 1001)), "Reduce prompt by 1 characters.", false, false, false },
        { "music unavailable", noMusic, music, "Music is not available with this engine.", false, false, false },
        { "too short", ready(), tooShort, "Choose a length from 0.1 to 120 seconds.", false, false, false },
        { "too long", ready(), tooLong, "Choose a length from 0.1 to 120 seconds.", false, false, false },
        { "loop without tempo", ready(), loopNoTempo, "Fixed loops need a tempo from 1 to 400 BPM and a musical length.", false, false, false },
        { "loop too long", ready(), loopTooLong, "That musical length exceeds the 0.1-120 second range. Change tempo or length.", false, false, false },
        { "valid", ready(), prompted(), "", false, true, false },
        { "music valid", ready(), music, "", false, true, false },
    };
    for (const auto& c : cases)
    {
        // The last argument says that there is a setup to open; the check after the loop passes
        // false.
        const auto b = generateButtonState (c.state, c.form, true);
        EXPECT_EQ (b.message, c.message) << c.name;
        EXPECT_EQ (b.setupMode, c.setup) << c.name;
        EXPECT_EQ (b.generateEnabled, c.enabled) << c.name;
        EXPECT_EQ (b.cancelEnabled, c.cancel) << c.name;
        // The label follows setup mode alone: it stays GENERATE while another job blocks the
        // button and while cancel is enabled.
        EXPECT_EQ (b.text(), c.setup ? "SETUP" : "GENERATE") << c.name;
        EXPECT_EQ (b.style(), c.setup ? "mode" : "primary") << c.name;
    }
    // SETUP without a setup to open stays disabled; its title is the reason.
    const auto b = generateButtonState (unavailable, prompted(), false);
    EXPECT_FALSE (b.generateEnabled);
    EXPECT_EQ (b.title(), "Generation unavailable. Check the audio engine setup.");
}

TEST (SourceRules, ThePromptCountLine)
{
    // Spaces at both ends are not counted: six characters give 2.
    EXPECT_EQ (promptCountLine ("  hi  "), "2 / 1000 characters");
    EXPECT_EQ (promptCountLine (""), "0 / 1000 characters  |  Enter a prompt.");
    EXPECT_EQ (promptCountLine (juce::String::repeatedString ("x", 1001)), "1001 / 1000 characters  |  Reduce prompt by 1 characters.");
    // The limit is inclusive, so 1000 characters still pass and 1001 is the first count to warn.
    EXPECT_FALSE (promptCountWarns (juce::String::repeatedString ("x", 1000)));
    EXPECT_TRUE (promptCountWarns (juce::String::repeatedString ("x", 1001)));
}

TEST (SourceRules, TheFormMakesItsRequest)
{
    // The form holds box ids and raw text, while the request holds names and numbers. Nearly every
    // field is moved off its default, so that a field which is not carried over shows up below.
    SourceForm f = prompted ("  metal hit ");
    f.durationText = "2.5";
    f.typeId = 2;
    f.modelId = 2;
    f.classId = 3;
    f.classText = "kick_layer";
    f.candidatesId = 3;
    // Id 1 is "No note" and id 2 is MIDI note 0, so the note is the id less 2: 62 gives 60.
    f.rootId = 62;
    f.loop = true;
    f.tempoText = "92.5";
    f.loopBeats = 8;
    f.seedText = "00042";
    f.strength = 0.4;
    f.strengthEnabled = true;
    const auto r = buildSourceRequest (f);
    EXPECT_EQ (r.prompt, "metal hit");
    EXPECT_DOUBLE_EQ (r.durationSec, 2.5);
    EXPECT_EQ (r.variants, 3);
    EXPECT_EQ (r.options.operation, "text");
    EXPECT_EQ (r.options.trackType, "instrument");
    EXPECT_EQ (r.options.modelId, "small-music");
    EXPECT_EQ (r.options.sampleClass, "kick_layer");
    EXPECT_EQ (r.options.rootMidi, 60);
    EXPECT_TRUE (r.options.loop);
    EXPECT_DOUBLE_EQ (r.options.bpm, 92.5);
    EXPECT_EQ (r.options.beats, 8);
    EXPECT_EQ (r.options.seed, 42);
    EXPECT_DOUBLE_EQ (r.options.strength, 0.4);

    // The defaults: a sound effect on the sound model, Auto class, no note, a random seed.
    const auto d = buildSourceRequest (prompted());
    EXPECT_EQ (d.options.trackType, "sfx");
    EXPECT_EQ (d.options.modelId, "");
    EXPECT_EQ (d.options.sampleClass, "");
    EXPECT_EQ (d.options.rootMidi, -1);
    EXPECT_EQ (d.options.seed, -1);
    // Without a loop the tempo stays 0.
    EXPECT_DOUBLE_EQ (d.options.bpm, 0.0);
    EXPECT_DOUBLE_EQ (d.options.strength, 0.0);
    EXPECT_EQ (d.variants, 4);
    EXPECT_DOUBLE_EQ (d.durationSec, 4.0);

    // Music and the strength slider while it is disabled.
    f.typeId = 3;
    // The form still holds a strength of 0.4, so the 0.0 below comes from the disabled flag and
    // not from the value.
    f.strengthEnabled = false;
    EXPECT_EQ (buildSourceRequest (f).options.trackType, "music");
    EXPECT_DOUBLE_EQ (buildSourceRequest (f).options.strength, 0.0);
}

TEST (SourceRules, TheSeedIsCheckedAsTheAdvancedCardChecksIt)
{
    // Text that is not wholly a number gives the random seed -1, so "12a" is not read as 12. Zero
    // is a seed of its own, surrounding spaces are dropped, and 9999999999 would not fit in 32
    // bits.
    const std::pair<const char*, juce::int64> cases[] = {
        { "", -1 }, { "00042", 42 }, { "0", 0 }, { "9999999999", 9999999999LL }, { "12a", -1 }, { " 7 ", 7 },
    };
    for (const auto& [text, seed] : cases)
    {
        auto f = prompted();
        f.seedText = text;
        EXPECT_EQ (buildSourceRequest (f).options.seed, seed) << text;
    }
}

TEST (SourceRules, TheBoxesOfTheForm)
{
    // "Auto" and the 24 classes: the classes take the ids 2 to 25.
    const auto classes = createClassItems();
    ASSERT_EQ (classes.size(), 25);
    EXPECT_EQ (classes[0], "Auto");
    EXPECT_EQ (classes[1], "kick");
    // Ids are one above the index, so the last class, at index 24, has id 25.
    EXPECT_EQ (classes[24], "other");

    EXPECT_EQ (rootNoteText (1), "No note");
    EXPECT_EQ (rootNoteText (2), "C-1");
    EXPECT_EQ (rootNoteText (62), "C4");
    // Id 129 is MIDI note 127, the highest there is.
    EXPECT_EQ (rootNoteText (129), "G9");

    // Joined into one string, so that the order, the number of entries and the singular of "1
    // beat" are checked together.
    juce::StringArray loops;
    for (auto beats : sourceLoopBeats())
        loops.add (sourceLoopText (beats));
    EXPECT_EQ (loops.joinIntoString (","), "1 beat,2 beats,1 bar,2 bars,3 bars,4 bars,8 bars,16 bars");

    // With false the box falls back to 120. Otherwise the tempo is shown without needless
    // decimals: 128.0 becomes "128".
    EXPECT_EQ (loopTempoText (0.0, false), "120");
    EXPECT_EQ (loopTempoText (92.5, true), "92.5");
    EXPECT_EQ (loopTempoText (128.0, true), "128");
}

TEST (SourceRules, TheLibraryClassesAndFilter)
{
    const std::vector<SourceItem> items { item ("Big Kick", "Kick"), item ("Low", "bass"), item ("Soft Kick", "kick"), item ("Air", "") };
    const auto classes = libraryClasses (items);
    // The empty class is left out, and "Kick" and "kick" stay apart. Sorting ignores case, or
    // "Kick" would come before "bass".
    EXPECT_EQ (classes.joinIntoString (","), "bass,Kick,kick");

    // A kept class stays chosen; one that went falls back to "All classes".
    EXPECT_EQ (keptClassIndex (classes, "kick"), 2);
    // -1 stands for "All classes", both for a class that is gone and for an empty choice.
    EXPECT_EQ (keptClassIndex (classes, "pad"), -1);
    EXPECT_EQ (keptClassIndex (classes, ""), -1);

    const auto titles = [] (const std::vector<SourceItem>& shown) {
        juce::StringArray t;
        for (const auto& i : shown)
            t.add (i.title);
        return t.joinIntoString (",");
    };
    EXPECT_EQ (titles (filterLibrary (items, "", "")), "Big Kick,Low,Soft Kick,Air");
    EXPECT_EQ (titles (filterLibrary (items, "  kick ", "")), "Big Kick,Soft Kick");
    // The class must match in case too, so "Big Kick", whose class is "Kick", drops out, while the
    // search text ignores case.
    EXPECT_EQ (titles (filterLibrary (items, "", "kick")), "Soft Kick");
    EXPECT_EQ (titles (filterLibrary (items, "BASS", "")), "Low") << "the class is searched too";
    // Both filters must pass: "Big Kick" matches the search but not the class.
    EXPECT_EQ (titles (filterLibrary (items, "big", "kick")), "");
}

TEST (SourceRules, WhatARowShowsDragsAndHits)
{
    auto library = item ("Kick", "kick");
    library.file = juce::File ("/tmp/none/kick.wav");
    EXPECT_EQ (sourceDragText (library), "lab-artifact:id-Kick") << "even while its file is missing";
    // The middle dot is written as UTF-8 bytes, so the text has to go through CharPointer_UTF8.
    // The false argument adds the download note, and true drops it.
    EXPECT_EQ (sourceRowDetail (library, false), juce::String (juce::CharPointer_UTF8 ("1.25 s \xc2\xb7 kick \xc2\xb7 downloads on use")));
    EXPECT_EQ (sourceRowDetail (library, true), juce::String (juce::CharPointer_UTF8 ("1.25 s \xc2\xb7 kick")));
    auto render = item ("Render r3", "", SourceItem::projectRender);
    render.file = juce::File ("/tmp/p/renders/r3.wav");
    EXPECT_EQ (sourceDragText (render), "lab-file:/tmp/p/renders/r3.wav");
    // An empty class leaves no separator behind, and a project render gets no download note even
    // with false.
    EXPECT_EQ (sourceRowDetail (render, false), "1.25 s");
    auto candidate = item ("A", "", SourceItem::engineSound);
    EXPECT_EQ (sourceDragText (candidate), "lab-artifact:id-A");

    // Rows 52 high, 400 wide: "+" from x 350, play from 308, both 40 square from y 6.
    const struct { int x, y; RowHit hit; } cases[] = {
        { 350, 6, RowHit::add }, { 389, 45, RowHit::add }, { 390, 20, RowHit::none }, { 349, 20, RowHit::none },
        { 308, 6, RowHit::play }, { 347, 45, RowHit::play }, { 308, 5, RowHit::none }, { 100, 20, RowHit::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sourceRowHit ({ c.x, c.y }, 400, 52), c.hit) << c.x << "," << c.y;
}
