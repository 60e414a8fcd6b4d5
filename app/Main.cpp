#include "app/App.h"
#include "platform/Environment.h"

// The application's own entry rather than START_JUCE_APPLICATION: the folder variables the program
// reads must be filled before the framework starts any thread.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new marrowick::App(); }

int main (int argc, char* argv[])
{
    marrowick::platform::applyEnvironmentDefaults();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
