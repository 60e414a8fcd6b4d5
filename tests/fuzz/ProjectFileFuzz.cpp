// A "project.json" of any bytes, read as a project is opened. A project that is accepted must be
// written and read back to the same text, since saving verifies a project that way.

#include "core/JsonText.h"
#include "model/ProjectFile.h"

#include <cstdio>
#include <cstdlib>

namespace
{
bool readText (const juce::String& text, marrowick::lab::Project& project)
{
    const auto document = marrowick::parseJsonText (text);
    if (document.failed())
        return false;
    auto read = marrowick::lab::readProject (document.value());
    if (read.failed())
        return false;
    project = std::move (read).value();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // As the project package reads the bytes of the file.
    const juce::MemoryBlock bytes (data, size);
    marrowick::lab::Project project;
    if (! readText (bytes.toString(), project))
        return 0;

    const auto written = marrowick::lab::writeProjectText (project, marrowick::JsonLayout::multiLineLf);
    marrowick::lab::Project again;
    if (! readText (written, again) || marrowick::lab::writeProjectText (again, marrowick::JsonLayout::multiLineLf) != written)
    {
        std::fputs ("an accepted project did not read back as written\n", stderr);
        std::abort();
    }
    return 0;
}
