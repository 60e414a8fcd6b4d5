#pragma once

#include "proof/RunEnding.h"

#include <vector>

namespace prooftest
{
// Answers for the application: notes the return values set and the quit requests.
struct FakeRunEnding final : marrowick::RunEnding
{
    void setReturnValue (int value) override { returnValues.push_back (value); }
    void requestQuit() override { ++quitRequests; }

    std::vector<int> returnValues;
    int quitRequests = 0;
};
} // namespace prooftest
