/*
 * Checks listing, inspecting and awaiting processes, and running a child program under limits on
 * time and output. The tests use real processes: this one, children forked here and small system
 * commands. A forked child is held in a known state by a pipe, a long sleep or a pause, so that
 * its state can be checked before it is let go or killed. A child ended by a signal reports 128
 * plus the signal's number.
 */
#include "platform/ChildProgram.h"
#include "platform/PathAttributes.h"
#include "platform/Processes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace marrowick::platform;

namespace
{
TEST (ProcessesTest, SnapshotHoldsThisProcessWithItsImage)
{
    const auto snapshot = listProcesses();
    EXPECT_TRUE (snapshot.status.wasOk()) << snapshot.status.getErrorMessage();
    // /proc/self/exe is a link to the running program; resolved, it gives the path and file name
    // to compare with.
    const auto self = finalPath (juce::File ("/proc/self/exe"));
    const auto me = ProcessId (::getpid());
    EXPECT_TRUE (ProcessId::current() == me);
    bool found = false;
    for (const auto& p : snapshot.processes)
        if (p.pid == me)
        {
            found = true;
            EXPECT_EQ (p.name, self.getFileName());
        }
    EXPECT_TRUE (found);
    EXPECT_EQ (processImagePath (me), self.getFullPathName());
    EXPECT_EQ (processState (me), ProcessState::running);
}

// Numbers no process can have are asked of nobody: one past the system's range must not wrap
// round to a real process.
TEST (ProcessesTest, NumbersOutsideTheRangeNameNoProcess)
{
    // To calls such as kill and waitpid, 0 and -1 mean groups of processes. The last number is
    // built to fool a narrowing cast: with pid 1234 it is 4294968530, which cut to 32 bits is 1234
    // again, a running process.
    for (const auto number : { (std::int64_t) 0, (std::int64_t) -1, ProcessId::largestValue() + 1,
                               ((std::int64_t) 1 << 32) + ::getpid() })
    {
        const ProcessId id (number);
        EXPECT_FALSE (id.isValid()) << number;
        EXPECT_EQ (processState (id), ProcessState::unknown) << number;
        EXPECT_EQ (processImagePath (id), "") << number;
        EXPECT_FALSE (waitForProcessExit (id, std::chrono::milliseconds (0))) << number;
    }
    EXPECT_TRUE (ProcessId (::getpid()).isValid());
}

// Any program may run under a name that is not text: it is read without reading past its bytes
// and matches nothing the program looks for.
TEST (ProcessesTest, NamesThatAreNotTextAreReadSafely)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/qv-process-name-XXXXXX";
    ASSERT_NE (::mkdtemp (folder), nullptr);
    // The three bytes are not valid UTF-8. F0 announces a character of four bytes, so a reader
    // that trusted it would swallow the letters after it; here each bad byte becomes one question
    // mark.
    const std::string program = std::string (folder) + "/bad\xC0\xF8\xF0name";
    // A process is listed under the name of the file it runs, so sleep is copied to a file with
    // the bad name.
    std::filesystem::copy_file ("/bin/sleep", program);
    std::filesystem::permissions (program, std::filesystem::perms::owner_all);

    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execl (program.c_str(), program.c_str(), "60", static_cast<char*> (nullptr));
        ::_exit (127);
    }
    // The child is listed under its new image once exec has replaced this test's own image.
    juce::String name;
    // The test cannot see when exec happens, so it looks up to 500 times, 10 ms apart, for about
    // five seconds.
    for (int attempt = 0; attempt < 500 && ! name.startsWith ("bad"); ++attempt)
    {
        for (const auto& p : listProcesses().processes)
            if (p.pid == ProcessId (child))
                name = p.name;
        ::usleep (10000);
    }
    EXPECT_EQ (name, "bad???name");
    EXPECT_TRUE (processImagePath (ProcessId (child)).endsWith ("/bad???name"));
    EXPECT_EQ (processState (ProcessId (child)), ProcessState::running);

    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    std::filesystem::remove_all (folder);
}

TEST (ProcessesTest, EndedChildIsGoneAndItsExitCodeIsKept)
{
    // The child runs until this end of the pipe is closed.
    int release[2];
    ASSERT_EQ (::pipe (release), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (release[1]);
        char byte;
        // No byte is ever sent: read returns 0 once the last write end is closed, which is why the
        // child closed its own copy first. A signal just restarts the wait.
        while (::read (release[0], &byte, 1) < 0 && errno == EINTR)
            ;
        ::_exit (7);
    }
    ::close (release[0]);
    EXPECT_EQ (processState (ProcessId (child)), ProcessState::running);
    // A wait of zero is a single look, and it has to say no while the child still sits on the
    // pipe.
    EXPECT_FALSE (waitForProcessExit (ProcessId (child), std::chrono::milliseconds (0)));
    ::close (release[1]);
    int code = -1;
    EXPECT_TRUE (waitForProcessExit (ProcessId (child), std::chrono::milliseconds (5000), &code));
    EXPECT_EQ (code, 7);
    EXPECT_EQ (processState (ProcessId (child)), ProcessState::gone);
    EXPECT_EQ (processImagePath (ProcessId (child)), "");
}

TEST (ProcessesTest, KilledChildGivesSignalExitCode)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::pause();
        ::_exit (0);
    }
    ::kill (child, SIGKILL);
    int code = -1;
    EXPECT_TRUE (waitForProcessExit (ProcessId (child), std::chrono::milliseconds (5000), &code));
    // SIGKILL is 9, so the code is 137. It does not matter whether the signal arrives before or
    // after the child reaches pause.
    EXPECT_EQ (code, 128 + SIGKILL);
}

TEST (ChildProgramTest, RunsWithItsOwnEnvironmentAndKeepsItsOutput)
{
    ChildProgramRequest request;
    // HOME is not in the environment given below, so the second field prints as nothing and the
    // output ends at the bar.
    request.arguments = { "/bin/sh", "-c", "printf '%s|%s' \"$QV_ONE\" \"$HOME\"; exit 3" };
    request.environment = { { "QV_ONE", "one two" } };
    const auto result = runChildProgram (request);
    EXPECT_TRUE (result.started);
    EXPECT_TRUE (result.finished);
    EXPECT_EQ (result.exitCode, 3);
    EXPECT_EQ (result.output, "one two|"); // nothing of this program's environment leaks in
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("QV_ONE", "unset"), "unset");
}

TEST (ChildProgramTest, OutputLimitDeadlineAndMissingProgram)
{
    ChildProgramRequest big;
    big.arguments = { "/bin/sh", "-c", "head -c 200000 /dev/zero" };
    // This hands on PATH, through which the shell looks up head.
    big.environment = currentEnvironment();
    // The 200000 bytes exceed both this limit and the 64 KiB a Linux pipe holds by default. A
    // reader that stopped at 1000 bytes would leave head blocked in its write, and it would not
    // finish.
    big.outputLimit = 1000;
    auto result = runChildProgram (big);
    EXPECT_TRUE (result.finished); // the pipe kept flowing though the output was cut
    EXPECT_TRUE (result.outputTruncated);
    EXPECT_EQ (result.output.size(), 1000u);

    ChildProgramRequest slow;
    slow.arguments = { "/bin/sleep", "10" };
    slow.deadline = std::chrono::milliseconds (200);
    result = runChildProgram (slow);
    EXPECT_TRUE (result.started);
    EXPECT_FALSE (result.finished);
    EXPECT_EQ (result.exitCode, 128 + SIGKILL);

    // A stop request ends the wait long before the deadline.
    int asked = 0;
    slow.deadline = std::chrono::milliseconds (60000);
    // The first three calls answer no and the fourth yes. The final count of 4 also shows that
    // nobody asks again after the yes.
    slow.shouldStop = [&asked] { return ++asked > 3; };
    result = runChildProgram (slow);
    EXPECT_TRUE (result.started);
    EXPECT_FALSE (result.finished);
    EXPECT_EQ (result.exitCode, 128 + SIGKILL);
    EXPECT_EQ (asked, 4);

    ChildProgramRequest missing;
    missing.arguments = { "/nonexistent/program" };
    // A program that cannot be run shows as not started, unlike the two above, which started and
    // were then killed.
    EXPECT_FALSE (runChildProgram (missing).started);
}

TEST (ChildProgramTest, ProgramLeavingAHelperRunningDoesNotStallTheRead)
{
    // Like a launcher that starts an engine which inherits its standard output.
    ChildProgramRequest request;
    // The sleep inherits the shell's output and keeps the pipe open for 20 seconds after the shell
    // has ended. The echo prints the pid of the sleep, so the test can kill it.
    request.arguments = { "/bin/sh", "-c", "sleep 20 & echo $!" };
    request.deadline = std::chrono::milliseconds (10000);
    const auto started = std::chrono::steady_clock::now();
    const auto result = runChildProgram (request);
    const auto helper = (pid_t) juce::String (result.output).getIntValue();
    // Text that holds no number parses as 0, and kill with 0 would signal this test's own process
    // group.
    if (helper > 0)
        ::kill (helper, SIGKILL);
    EXPECT_TRUE (result.finished);
    EXPECT_GT (helper, 0);
    EXPECT_EQ (result.output, std::to_string (helper) + "\n");
    // Reading to the end of the pipe would last until the deadline at 10 seconds. Staying under
    // five shows that the run ended with the shell and not with its helper.
    EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (5));
}
} // namespace
