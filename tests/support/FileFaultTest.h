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
} // namespace qvtest
