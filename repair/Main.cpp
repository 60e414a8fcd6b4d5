#include "platform/Environment.h"

#include <cstdio>

// The repair steps arrive with their own work; until then the tool only says how it will be called.
int main()
{
    marrowick::platform::applyEnvironmentDefaults();
    std::fputs ("Usage: QuorvaneSetupRepair [options]  (repair is not available in this build)\n", stderr);
    return 1;
}
