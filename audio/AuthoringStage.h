#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace marrowick::platform
{
class NamedLock;
}

namespace marrowick::lab
{
// A private staging folder for one pitch/time job, beside the package folder: ".mw-stage-" and the 32
// hex digits of a new random UUID. It is created on construction (folder stays empty when it already
// exists, cannot be made, or its lock below cannot be taken) and deleted with everything in it, without following links, on
// destruction. The job and its posted completion share it through a shared pointer.
//
// While it lives the stage holds a named lock of its own name, which the system releases when the
// program ends however it ends; so a stage whose lock is free was left by a program that was killed,
// and removeStaleStagingFolders may remove it, while stages of running programs (this one or another
// instance) are never touched.
class AuthoringStage
{
public:
    explicit AuthoringStage (const juce::File& packageFolder);
    ~AuthoringStage();

    const juce::File& folder() const { return stageFolder; }

private:
    juce::File stageFolder;
    std::unique_ptr<platform::NamedLock> lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuthoringStage)
};

// True for the name of a staging folder: ".mw-stage-" and 32 lower-case hex digits.
bool isStagingFolderName (const juce::String& name);

// Removes the staging folders in `folder` (the one that holds package folders, such as the LAB root)
// that no running program holds; answers how many were removed. Run at start.
int removeStaleStagingFolders (const juce::File& folder);
} // namespace marrowick::lab
