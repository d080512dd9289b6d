// Benchmarks of our routines against the library peers the host lists
// (host/peers/peer.h), for the libraries this build found.
#pragma once

#include "host/plugin.h"

void RegisterPeerBenchmarks(const host::Plugin &plugin);
