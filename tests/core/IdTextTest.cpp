#include "core/IdText.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
TEST (IdTextTest, OnlyLettersDigitsUnderscoreAndHyphen)
{
    for (const char* good : { "", "job_1a2B", "lease-0123456789abcdef", "ABCxyz_-09" })
        EXPECT_TRUE (holdsOnlyIdCharacters (juce::String (good))) << good;

    // Each of these could change a request path or line, or is not ASCII.
    for (const char* bad : { "job 1", "job/1", "../x", "job?x", "job%2F", "job.1", "job\r\n", "job#", "job:1" })
        EXPECT_FALSE (holdsOnlyIdCharacters (juce::String (bad))) << bad;
    EXPECT_FALSE (holdsOnlyIdCharacters (juce::String ("job") + juce::String::charToString (0xe9)));
}
} // namespace
