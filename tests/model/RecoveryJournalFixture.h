/*
 * Gives the recovery journal tests a temporary LAB folder and helpers that save a project, journal
 * it and find both results on disk; the package path follows from the title, the journal path from
 * the project id.
 */
#pragma once

#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"
#include "support/FileFaultTest.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

namespace modeltest
{
// A LAB root of its own (MW_LAB_ROOT) for saved packages and their recovery journals.
class RecoveryJournalFixture : public qvtest::FileFaultTest
{
protected:
    using Project = marrowick::lab::Project;

    // A saved package and its project.
    Project savedProject (const juce::String& title)
    {
        auto project = marrowick::lab::newProject (title, 44100);
        const auto folder = root().getChildFile (title + ".kestrap");
        folder.createDirectory();
        juce::String error;
        // EXPECT, since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE (qvtest::succeeded (saveToPackage (project, folder), error)) << error;
        return project;
    }

    juce::File root() const { return temp / "LAB"; }
    juce::File packageOf (const Project& p) const { return root().getChildFile (p.title + ".kestrap"); }
    juce::File journalOf (const Project& p) const { return root().getChildFile ("recovery/" + p.projectId + ".json"); }

    void journal (const Project& p, const juce::File& package)
    {
        juce::String error;
        // ASSERT leaves this helper only; the calling test runs on after a failure.
        ASSERT_TRUE (qvtest::succeeded (writeRecoveryJournal (root(), p, package.getFullPathName()), error)) << error;
    }

    qvtest::TempDir temp;
    // Declared after temp because root() reads temp here, and members are built in declaration
    // order.
    qvtest::ScopedEnvironment environment { "MW_LAB_ROOT", root().getFullPathName().toRawUTF8() };
};
} // namespace modeltest
