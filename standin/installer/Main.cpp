// make-installation: writes a complete stand-in ORVEX installation folder.
#include "standin/InstallationWriter.h"

#include <iostream>

namespace
{
// Returns the exit status for a command line that cannot be used, so main can print the help and
// leave in one statement; 64 keeps this case apart from the 1 of a failed write.
int usage()
{
    std::cerr << "usage: make-installation [--replace] [--library-root DIR] [--hf-home DIR] [--device auto|cpu|cuda]\n"
                 "                         [--faults LIST] [--values FILE] INSTALLATION_DIR\n";
    return 64;
}

// A relative path is taken from the folder the program was started in; an absolute one comes back
// unchanged, because getChildFile does not join it.
juce::File absoluteFile (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}
} // namespace

int main (int argc, char** argv)
{
    using namespace marrowick::standin;
    InstallationOptions options;
    std::string valuesFile;
    std::string folder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Steps i onto the value so the loop does not read it again as an option: with --device
        // cpu out, cpu becomes the device and out the folder. At the end of argv it gives an empty
        // string instead of reading past it.
        const auto next = [&] () -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--replace")
            options.replace = true;
        else if (arg == "--library-root")
            options.libraryRoot = absoluteFile (next());
        else if (arg == "--hf-home")
            options.hfHome = absoluteFile (next());
        else if (arg == "--device")
            options.device = next();
        else if (arg == "--faults")
            options.faults = next();
        else if (arg == "--values")
            valuesFile = next();
        else if (! arg.empty() && arg[0] != '-' && folder.empty())
            folder = arg;
        else
            return usage();
    }
    if (folder.empty())
        return usage();

    options.folder = absoluteFile (folder);
    // An empty File means the option was not given. The default lies beside the installation, not
    // inside it: /tmp/orvex gets /tmp/orvex-shared-library.
    if (options.libraryRoot == juce::File())
        options.libraryRoot = options.folder.getSiblingFile (options.folder.getFileName() + "-shared-library");
    if (options.hfHome == juce::File())
        options.hfHome = options.folder.getSiblingFile (options.folder.getFileName() + "-hf-home");

    InstallationPrograms programs { juce::File (QV_STANDIN_LAUNCHER), juce::File (QV_STANDIN_ENGINE),
                                    juce::File (QV_STANDIN_QC) };
    const auto written = writeInstallation (options, programs);
    if (written.failed())
    {
        std::cerr << "make-installation: " << written.getErrorMessage() << "\n";
        return 1;
    }
    const auto& values = written.value();
    if (! valuesFile.empty())
    {
        const auto target = absoluteFile (valuesFile);
        const auto text = values.toJson();
        // The folder comes first because the file cannot be written into one that does not exist;
        // if creating it fails, || skips the write.
        if (! target.getParentDirectory().createDirectory() || ! target.replaceWithData (text.data(), text.size()))
        {
            std::cerr << "make-installation: could not write " << valuesFile << "\n";
            return 1;
        }
    }
    std::cout << values.toJson();
    return 0;
}
