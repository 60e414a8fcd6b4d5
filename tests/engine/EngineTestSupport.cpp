/*
 * Builds the disposable surroundings of engine tests: a private lock folder, a generated
 * installation, and a workspace for runtime connection files. Two of the classes change settings
 * outside themselves while an object lives, so that object must outlast the calls it should
 * affect. Generating an installation and parsing TOML run as child processes judged by their exit
 * code.
 */
#include "EngineTestSupport.h"

#include "engine/RuntimeConnection.h"
#include "support/ChildProcess.h"

#include <stdexcept>

namespace qvtest
{
// Members are built in declaration order, so folder exists before its path is read, and runtimeDir
// is destroyed before the folder it points to.
PrivateLocks::PrivateLocks() : runtimeDir ("XDG_RUNTIME_DIR", folder.path().toRawUTF8()) {}

ExecutableFolder::ExecutableFolder (const juce::File& folder) { marrowick::setExecutableFolderOverride (folder); }
// Sets an empty file, not the override that held before, so two of these objects must not be
// nested.
ExecutableFolder::~ExecutableFolder() { marrowick::setExecutableFolderOverride ({}); }

StandinInstallation::StandinInstallation (const juce::String& folderName)
    : installation (temp / folderName), library (temp / "SharedLibrary")
{
    int exitCode = -1;
    runAndCapture ({ QV_BINARY_DIR "/standin/make-installation", "--library-root", library.getFullPathName().toStdString(),
                     "--hf-home", (temp / "hf").getFullPathName().toStdString(), installation.getFullPathName().toStdString() },
                   &exitCode);
    if (exitCode != 0)
        throw std::runtime_error ("make-installation failed");
}

ConnectionWorkspace::ConnectionWorkspace()
{
    state.createDirectory();
    library.createDirectory();
    // create() also makes the missing folders E and launcher; the launcher itself stays empty.
    launcher.create();
    file.getParentDirectory().createDirectory();
}

juce::DynamicObject::Ptr runtimeConnectionObject (const juce::File& launcher, const juce::File& state,
                                                  const juce::File& library)
{
    juce::DynamicObject::Ptr o (new juce::DynamicObject());
    o->setProperty ("schemaVersion", 1);
    o->setProperty ("launcherPath", launcher.getFullPathName());
    o->setProperty ("stateDirectory", state.getFullPathName());
    o->setProperty ("libraryRoot", library.getFullPathName());
    o->setProperty ("existingLibrary", true);
    return o;
}

juce::var parseWithTomllib (const juce::File& file)
{
    int exitCode = -1;
    const auto out = runAndCapture ({ "python3", "-c",
                                      "import sys, json, tomllib\n"
                                      "print(json.dumps(tomllib.load(open(sys.argv[1], 'rb'))))",
                                      file.getFullPathName().toStdString() },
                                    &exitCode);
    // Valid TOML with a date also gives void here: json.dumps raises on it and Python exits with
    // 1.
    if (exitCode != 0)
        return {};
    return juce::JSON::parse (juce::String (out));
}

void writeRuntimeConnection (const juce::File& file, const juce::File& launcher, const juce::File& state,
                             const juce::File& library)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::JSON::toString (juce::var (runtimeConnectionObject (launcher, state, library).get())),
                          false, false, nullptr);
}
} // namespace qvtest
