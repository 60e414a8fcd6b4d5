/*
 * Puts different kinds of thing at a path in a temporary folder and checks what isKnownAbsent and
 * connectionFingerprint say about it. Three answers are expected: missingFingerprint where nothing
 * can be at the path, "sha256:" with a digest for a plain file up to the size limit, and an empty
 * string where neither can be stated. A table drives the first test, with a fresh folder per case
 * because the file names repeat. The second test checks that readFingerprinted hands back the
 * bytes its fingerprint was taken from.
 */
#include "engine/ConnectionFingerprint.h"

#include "core/Sha256.h"
#include "platform/FileFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace marrowick;

namespace
{
// The byte count leaves out the terminating zero, so the digest covers what replaceWithText puts
// in the file. The texts here have no line breaks, which replaceWithText could rewrite.
juce::String digestFingerprint (const juce::String& text)
{
    return "sha256:" + juce::String (sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}
} // namespace

TEST (ConnectionFingerprint, NamesAbsenceTheBytesOrNothingSafe)
{
    struct Case
    {
        const char* name;
        std::function<juce::File (const qvtest::TempDir&)> arrange;
        // Separate from the fingerprint: a folder, a link or a refused look-up gives an empty
        // fingerprint and still does not count as absent.
        bool knownAbsent;
        std::function<juce::String()> fingerprint;
        bool lookUpDenied = false; // the system refuses to say what is at the path
    };
    // One-byte characters, so the length in characters is also the size of the file in bytes.
    const auto atLimit = juce::String::repeatedString ("a", (int) maxFingerprintedBytes);
    const Case cases[] {
        { "no file", [] (const auto& t) { return t / "marrowick-runtime.json"; }, true, [] { return juce::String (missingFingerprint); } },
        { "no folder above it", [] (const auto& t) { return t / "gone/marrowick-runtime.json"; }, true,
          [] { return juce::String (missingFingerprint); } },
        { "a file where a folder should be",
          [] (const auto& t) {
              (t / "plain").replaceWithText ("x");
              // The system reports this differently from a missing name, but nothing can exist
              // below a plain file, so it counts as absent.
              return t / "plain/marrowick-runtime.json";
          },
          true, [] { return juce::String (missingFingerprint); } },
        { "an empty file",
          [] (const auto& t) {
              (t / "f.json").create();
              return t / "f.json";
          },
          false, [] { return digestFingerprint ({}); } },
        { "a file of exactly 1 MiB",
          [&] (const auto& t) {
              (t / "f.json").replaceWithText (atLimit);
              return t / "f.json";
          },
          false, [&] { return digestFingerprint (atLimit); } },
        { "a file one byte above 1 MiB",
          [&] (const auto& t) {
              (t / "f.json").replaceWithText (atLimit + "a");
              return t / "f.json";
          },
          false, [] { return juce::String(); } },
        { "a folder of that name",
          [] (const auto& t) {
              (t / "f.json").createDirectory();
              return t / "f.json";
          },
          false, [] { return juce::String(); } },
        { "a link to a file",
          [] (const auto& t) {
              (t / "real.json").replaceWithText ("{}");
              (t / "real.json").createSymbolicLink (t / "f.json", true);
              return t / "f.json";
          },
          false, [] { return juce::String(); } },
        { "a file in a linked folder",
          [] (const auto& t) {
              (t / "real/f.json").create();
              (t / "real").createSymbolicLink (t / "linked", true);
              return t / "linked/f.json";
          },
          false, [] { return juce::String(); } },
        { "a dangling link",
          [] (const auto& t) {
              (t / "nowhere").createSymbolicLink (t / "f.json", true);
              // Following the link finds nothing, yet the name itself is taken, so the path is not
              // absent.
              return t / "f.json";
          },
          false, [] { return juce::String(); } },
        { "a missing file the system would not let us look at", [] (const auto& t) { return t / "f.json"; }, false,
          [] { return juce::String(); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        const auto file = c.arrange (temp);
        const auto denyLookUp = [&] {
            if (c.lookUpDenied)
                platform::injectFileFault (platform::FileStep::lookUp, platform::FileFault::accessDenied);
        };
        // Armed before both calls, so that the second meets the fault even if the first used it
        // up.
        denyLookUp();
        EXPECT_EQ (isKnownAbsent (file), c.knownAbsent);
        denyLookUp();
        EXPECT_EQ (connectionFingerprint (file), c.fingerprint());
        platform::clearFileFaults();
    }
}

TEST (ConnectionFingerprint, TheBytesReadAreTheOnesFingerprinted)
{
    qvtest::TempDir temp;
    (temp / "f.json").replaceWithText ("{\"a\": 1}");
    const auto read = readFingerprinted (temp / "f.json");
    EXPECT_EQ (read.fingerprint, digestFingerprint ("{\"a\": 1}"));
    EXPECT_EQ (read.bytes.toString(), "{\"a\": 1}");
    EXPECT_EQ (readFingerprinted (temp / "none").bytes.getSize(), 0u);
}
