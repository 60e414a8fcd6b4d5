// launcher/launcher.exe of the stand-in ORVEX installation.
#include "standin/Launcher.h"

int main (int argc, char** argv)
{
    return marrowick::standin::runLauncher (std::vector<std::string> (argv + 1, argv + argc));
}
