#pragma once

#include <string>
#include <vector>

#include "host/HostChannel.h"

// One call that reached a host, as the recording hosts keep it. `time` is whatever the
// host's time source said when the call arrived.
struct HostCall {
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
    double time = 0;
};
