#pragma once

#include "platform/FileFaults.h"

#include <gtest/gtest.h>

namespace qvtest
{
// A fixture whose injected file faults never outlive the test that set them.
class FileFaultTest : public ::testing::Test
{
protected:
    void TearDown() override { marrowick::platform::clearFileFaults(); }
};

// The same for a test without a fixture of its own: the faults end with the scope.
struct ScopedFileFaults
{
    ScopedFileFaults() = default;
    ScopedFileFaults (const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator= (const ScopedFileFaults&) = delete;
    ~ScopedFileFaults() { marrowick::platform::clearFileFaults(); }
};
} // namespace qvtest
