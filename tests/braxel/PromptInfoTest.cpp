/*
 * Checks how a prompt is trimmed, counted and judged against the limit of 1000 characters, and how
 * it is put on one line for the summary.
 */
#include "braxel/PromptEditor.h"
#include "session/PromptInfo.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (PromptInfo, CountsCodePointsOfTheTrimmedTextAndNamesTheProblem)
{
    // This character takes two units in UTF-16 and four bytes in UTF-8, so a count of either would
    // put 1000 of them over the limit.
    const juce::String grinning = juce::String::charToString ((juce::juce_wchar) 0x1F600);
    struct Case
    {
        const char* name;
        juce::String prompt;
        int length;
        juce::String status;
    } cases[] {
        { "blanks only", "   \t\n ", 0, "0 / 1000 characters  |  Enter a prompt." },
        { "one character", "a", 1, "1 / 1000 characters" },
        { "surrounding blanks", "  rain on tin  ", 11, "11 / 1000 characters" },
        { "exactly the limit", juce::String::repeatedString ("x", 1000), 1000, "1000 / 1000 characters" },
        { "one over", juce::String::repeatedString ("x", 1001), 1001,
          "1001 / 1000 characters  |  Reduce prompt by 1 characters." },
        { "beyond the multilingual plane", " " + grinning + grinning + "a ", 3, "3 / 1000 characters" },
        { "limit in emoji", juce::String::repeatedString (grinning, 1000), 1000, "1000 / 1000 characters" },
    };
    for (const auto& c : cases)
    {
        const auto info = PromptInfo::of (c.prompt);
        EXPECT_EQ (info.length, c.length) << c.name;
        EXPECT_EQ (info.statusText(), c.status) << c.name;
    }
    EXPECT_EQ (PromptInfo::of ("").validationMessage(), "Enter a prompt.");
    // The message names the excess: 1250 - 1000 = 250.
    EXPECT_EQ (PromptInfo::of (juce::String::repeatedString ("y", 1250)).validationMessage(), "Reduce prompt by 250 characters.");
    EXPECT_EQ (PromptInfo::of ("ok").validationMessage(), "");
    // Only the outer blanks go; the one between the words stays and counts.
    EXPECT_EQ (PromptInfo::of (" a b ").text, "a b");
}

TEST (PromptInfo, TheSummaryShowsLineBreaksAsBlanks)
{
    // Each break character becomes its own blank, so "\r\n" leaves two between "rain" and "on".
    EXPECT_EQ (promptSummary ("rain\r\non\ntin\rroof"), "rain  on tin roof");
    EXPECT_EQ (promptSummary (""), "");
}
