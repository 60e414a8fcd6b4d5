#pragma once

#include <memory>

namespace marrowick
{
// How a run ends the program: the application's return value and its quit request. The program's
// form reaches the running application object; tests answer with their own.
class RunEnding
{
public:
    virtual ~RunEnding() = default;
    virtual void setReturnValue (int value) = 0;
    // The application's own quit request (App::systemRequestedQuit), with its unsaved-changes guard.
    virtual void requestQuit() = 0;
};

std::shared_ptr<RunEnding> applicationEnding();
} // namespace marrowick
