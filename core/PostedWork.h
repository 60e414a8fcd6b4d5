#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace marrowick
{
// The completions the job thread posts to the message thread, in the order they were posted. The
// message loop runs each in turn; a verification run, which never returns to the message loop
// while it drives the page, runs the waiting ones itself.
class PostedWork
{
public:
    // Any thread.
    void add (std::function<void()> work);
    // Message thread: runs the oldest waiting completion; false when none was waiting.
    bool runNext();
    // Message thread: runs every waiting completion, also those they post; how many ran.
    int runAll();

private:
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
};
} // namespace marrowick
