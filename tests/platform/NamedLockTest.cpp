/*
 * Checks a lock that is found by its name, excludes other holders in the same or another process
 * and keeps its file in a private folder. For real contention LockHolder forks a child that tries
 * the lock. The child reports over one pipe whether it got it, and closing the other pipe tells it
 * to end. Locks that are taken get a unique name, so test runs at the same time do not meet.
 */
#include "platform/NamedLock.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using marrowick::platform::NamedLock;

namespace
{
std::string uniqueName (const char* stem)
{
    return std::string (stem) + "-" + std::to_string (::getpid()) + "-" + juce::Uuid().toString().toStdString();
}

// A child process that takes the lock, reports through the pipe and holds it until the pipe closes.
struct LockHolder
{
    pid_t pid = -1;
    int toChild = -1;

    explicit LockHolder (const std::string& name)
    {
        // The child's answer comes through up. No data goes through down; its closing is the
        // signal to end.
        int up[2], down[2];
        if (::pipe (up) != 0 || ::pipe (down) != 0)
            return;
        pid = ::fork();
        if (pid == 0)
        {
            ::close (up[0]);
            ::close (down[1]);
            // The child has just dropped its own copy of down[1]. If it kept it, the read below
            // would wait for an end that the child itself holds open.
            NamedLock lock (name);
            const char taken = lock.tryEnter() ? 'y' : 'n';
            (void) ::write (up[1], &taken, 1);
            char c;
            (void) ::read (down[0], &c, 1);
            ::_exit (0);
        }
        ::close (up[1]);
        ::close (down[0]);
        toChild = down[1];
        // The constructor blocks here until the child has tried the lock, so holds is settled when
        // it returns. If the child dies first, the read gets nothing, taken stays 0 and holds is
        // false.
        char taken = 0;
        (void) ::read (up[0], &taken, 1);
        ::close (up[0]);
        holds = taken == 'y';
    }

    void release()
    {
        // Closing must come before waiting: the child ends when its pipe closes, so waiting first
        // would hang. Both fields go back to -1, so the destructor can call this again after a
        // test has done so.
        if (toChild >= 0)
            ::close (toChild);
        toChild = -1;
        if (pid > 0)
            ::waitpid (pid, nullptr, 0);
        pid = -1;
    }

    // SIGKILL leaves the child no chance to give the lock back; release then closes the pipe and
    // collects the dead child.
    void killHard()
    {
        ::kill (pid, SIGKILL);
        release();
    }

    ~LockHolder() { release(); }

    bool holds = false;
};

TEST (NamedLockTest, NamesMapToSafeFileNames)
{
    struct Case
    {
        const char* name;
        const char* file;
    };
    // Replacement works on bytes, not characters: the last name is one letter in two bytes and
    // gives two underscores. In the third, the two dots stay and meet the one of ".lock".
    for (auto c : { Case { "Local\\Marrowick.Engine.Launcher", "Local_Marrowick.Engine.Launcher.lock" },
                    Case { "QUORVANE-ORVEX-LOCATOR-ab12", "QUORVANE-ORVEX-LOCATOR-ab12.lock" },
                    Case { "a/b c:..", "a_b_c_...lock" },
                    Case { "\xc3\xa9", "__.lock" } })
        EXPECT_EQ (NamedLock::lockFileName (c.name), c.file) << c.name;
}

TEST (NamedLockTest, SecondHolderInTheSameProcessIsRefused)
{
    const auto name = uniqueName ("same-process");
    NamedLock first (name), second (name);
    ASSERT_TRUE (first.tryEnter());
    EXPECT_TRUE (first.isHeld());
    EXPECT_FALSE (second.tryEnter());
    EXPECT_FALSE (second.enter (std::chrono::milliseconds (50)));
    first.exit();
    EXPECT_TRUE (second.tryEnter());
}

TEST (NamedLockTest, TwoProcessesContend)
{
    const auto name = uniqueName ("contend");
    LockHolder other (name);
    ASSERT_TRUE (other.holds);

    NamedLock mine (name);
    EXPECT_TRUE (mine.open()); // opening does not take it
    EXPECT_FALSE (mine.tryEnter());
    EXPECT_FALSE (mine.enter (std::chrono::milliseconds (100)));
    // This returns after the child has ended, so the two seconds below are just an upper bound.
    other.release();
    EXPECT_TRUE (mine.enter (std::chrono::milliseconds (2000)));

    // And the other way round: while this process holds it, a child cannot take it.
    LockHolder refused (name);
    EXPECT_FALSE (refused.holds);
}

TEST (NamedLockTest, LockOfAKilledHolderIsFreeAgain)
{
    const auto name = uniqueName ("abandoned");
    LockHolder other (name);
    ASSERT_TRUE (other.holds);
    other.killHard();
    NamedLock mine (name);
    EXPECT_TRUE (mine.tryEnter());
}

TEST (NamedLockTest, LockFolderIsPrivateAndNeverALink)
{
    qvtest::TempDir temp;
    qvtest::ScopedEnvironment runtime ("XDG_RUNTIME_DIR", temp.path().toRawUTF8());

    const auto folder = NamedLock::lockFolder();
    EXPECT_EQ (folder, temp / "marrowick-locks");
    NamedLock lock (uniqueName ("private"));
    EXPECT_TRUE (lock.tryEnter());
    struct stat info {};
    // Unlike stat, lstat does not follow links, so a link in the folder's place could not pass as
    // a folder.
    ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_EQ (info.st_uid, ::getuid());
    lock.exit();

    // A folder left open to others is made private again.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
    EXPECT_EQ (NamedLock::lockFolder(), folder);
    ::lstat (folder.getFullPathName().toRawUTF8(), &info);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    // A link planted where the folder belongs is refused.
    folder.deleteRecursively();
    (temp / "elsewhere").createDirectory();
    ::symlink ((temp / "elsewhere").getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8());
    // An empty File means there is no folder to use; open and tryEnter then fail, and no lock file
    // appears behind the link.
    EXPECT_EQ (NamedLock::lockFolder(), juce::File());
    NamedLock refused (uniqueName ("planted"));
    EXPECT_FALSE (refused.open());
    EXPECT_FALSE (refused.tryEnter());
    EXPECT_EQ ((temp / "elsewhere").getNumberOfChildFiles (juce::File::findFiles), 0);

    // A runtime folder that does not exist falls back to the one in /tmp.
    qvtest::ScopedEnvironment missing ("XDG_RUNTIME_DIR", (temp / "missing").getFullPathName().toRawUTF8());
    // The user id in the name keeps the folders of different users apart in the shared /tmp.
    EXPECT_EQ (NamedLock::lockFolder(), juce::File ("/tmp/marrowick-locks-" + juce::String ((int) ::getuid())));
}
} // namespace
