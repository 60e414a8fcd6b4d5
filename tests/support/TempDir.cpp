/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace qvtest
{
TempDir::TempDir()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qvtest-XXXXXX").getFullPathName().toStdString();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("mkdtemp failed");
    root = juce::File (pattern);
}

TempDir::~TempDir() { root.deleteRecursively (false); }
} // namespace qvtest
