#include "braxel/FolderService.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

// "open folder" runs xdg-open found on the PATH: only absolute folders count, and only a file that
// may be run.
TEST (FolderService, XdgOpenIsTheFirstRunnableOneOnTheAbsolutePath)
{
    qvtest::TempDir temp;
    const auto plain = temp / "plain";
    const auto runnable = temp / "runnable";
    const auto later = temp / "later";
    for (const auto& dir : { plain, runnable, later })
        ASSERT_TRUE (dir.createDirectory());
    ASSERT_TRUE (plain.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\n"));
    for (const auto& dir : { runnable, later })
    {
        ASSERT_TRUE (dir.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\n"));
        ASSERT_TRUE (dir.getChildFile ("xdg-open").setExecutePermission (true));
    }
    const struct
    {
        juce::String path;
        juce::File expected;
    } cases[] = {
        { plain.getFullPathName() + ":" + runnable.getFullPathName() + ":" + later.getFullPathName(), runnable.getChildFile ("xdg-open") },
        { "relative/bin:" + later.getFullPathName(), later.getChildFile ("xdg-open") },
        { plain.getFullPathName(), {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (marrowick::findXdgOpen (c.path), c.expected) << c.path;
}
