// runtime/python.exe of the stand-in ORVEX installation: the engine itself.
#include "standin/EngineProgram.h"

int main (int argc, char** argv)
{
    return marrowick::standin::runEngine (std::vector<std::string> (argv + 1, argv + argc));
}
