// The run host: the real application object with one verification run request placed in its
// workbench, as no part of the program itself does. Part of the tests, not of the shipped program.
//
//     RunHost lab|engine|preview <output folder> <LAB root> <client state folder> [<ms already elapsed>]
//
// An empty LAB root leaves MW_LAB_ROOT unset (the runs' refusal is tested so). The engine request's
// start may lie the given milliseconds in the past, so that its deadline comes within a test.
// The LAB root and the state folder become MW_LAB_ROOT and MW_CLIENT_STATE_DIR before the framework
// starts, so a run never reaches the user's own. Once the main window holds its workbench and its
// start-up cover has gone, the host opens the virtual audio device on the workbench's device manager
// (the preview's, which the LAB plays through), places the request and lets the message loop run; the program ends as the run
// ends it, and the host exits with the application's return value. Every second it prints the run
// state on standard error ("run status: ..."), so a run that never ends can be told apart.
#include "app/App.h"
#include "braxel/Workbench.h"
#include "platform/Environment.h"
#include "support/VirtualAudioDevice.h"

#include <cstdlib>
#include <iostream>

namespace
{
enum class Request
{
    lab,
    engine,
    preview
};

Request request = Request::lab;
juce::File outputFolder;
double alreadyElapsedMs = 0.0;

marrowick::Workbench* findWorkbench()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<marrowick::App::Window*> (desktop.getComponent (i)))
            if (auto* workbench = window->getWorkbench())
                return workbench;
    return nullptr;
}

// Exactly the fields a request sets.
void placeRequest (marrowick::RunState& state)
{
    switch (request)
    {
        case Request::lab:
            state.labRunFolder = outputFolder;
            state.labRunTicks = 5;
            break;
        case Request::engine:
            state.engineRunFolder = outputFolder;
            state.engineRunStage = 1;
            state.engineRunStart = juce::Time::getMillisecondCounterHiRes() - alreadyElapsedMs;
            break;
        case Request::preview:
            state.previewRunFolder = outputFolder;
            state.previewRunTicks = 30;
            break;
    }
}

class Arm final : public juce::Timer, public juce::DeletedAtShutdown
{
public:
    Arm() { startTimer (50); }

private:
    void timerCallback() override
    {
        auto* workbench = findWorkbench();
        if (workbench == nullptr)
            return;
        if (! armed)
        {
            // The runs work the page as a user sees it: once the start-up cover has gone (or
            // after 30 s, when it stays).
            if (workbench->overlayActive() && ++coverTicks < 600)
                return;
            armed = true;
            if (auto* devices = workbench->previewPlayer().deviceManager())
                if (! qvtest::openVirtualOutput (*devices, 48000.0, 256))
                    std::cerr << "run host: the virtual audio device did not open" << std::endl;
            placeRequest (workbench->runState());
            std::cerr << "run host: request placed" << std::endl;
            startTimer (1000);
            return;
        }
        std::cerr << "run status: " << workbench->runState().summary() << std::endl;
    }

    bool armed = false;
    int coverTicks = 0;
};

juce::JUCEApplicationBase* createArmedApplication()
{
    // The message manager exists by now; the application's window comes later, from its initialise.
    new Arm();
    return new marrowick::App();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 5 && argc != 6)
    {
        std::cerr << "usage: RunHost lab|engine|preview <output folder> <LAB root> <client state folder> [<ms already elapsed>]"
                  << std::endl;
        return 64;
    }
    const juce::String kind (argv[1]);
    if (kind == "lab")
        request = Request::lab;
    else if (kind == "engine")
        request = Request::engine;
    else if (kind == "preview")
        request = Request::preview;
    else
    {
        std::cerr << "unknown request: " << argv[1] << std::endl;
        return 64;
    }
    outputFolder = juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    if (argc == 6)
        alreadyElapsedMs = juce::String (argv[5]).getDoubleValue();
    if (juce::String (argv[3]).isEmpty())
        ::unsetenv ("MW_LAB_ROOT");
    else
        ::setenv ("MW_LAB_ROOT", juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]).getFullPathName().toRawUTF8(), 1);
    ::setenv ("MW_CLIENT_STATE_DIR", juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]).getFullPathName().toRawUTF8(), 1);

    marrowick::platform::applyEnvironmentDefaults();
    juce::JUCEApplicationBase::createInstance = &createArmedApplication;
    // The application sees only its own name: the host's arguments are not its command line.
    const char* programOnly[] = { argv[0] };
    return juce::JUCEApplicationBase::main (1, programOnly);
}
