#pragma once

#include <string>
#include <vector>

namespace marrowick::standin
{
// runtime/python.exe of the stand-in: "--code-hash <digest> --client <id>". Serves the engine's HTTP
// interface on 127.0.0.1 on a free port, publishes the discovery record once it listens, and exits
// (withdrawing the record) on SIGTERM or SIGINT, on /_standin/stop, or after idleSec (default 600,
// 0 = never) without a live lease; SIGPIPE is ignored. A server that cannot listen, at start-up or
// later, ends the run with exit code 5. Switches of its own: leaseTtlSec (default 60, 0 = never),
// engineExitBeforePublish, engineListenFails (the listening socket fails before its first accept),
// discoveryCodeHash=text, discoveryPort=n, discoveryTokenNewline.
int runEngine (const std::vector<std::string>& arguments);
} // namespace marrowick::standin
