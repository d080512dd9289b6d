// The 8-bit brush routines' noise position table, timed on its own.
#pragma once

#include "host/plugin.h"

void RegisterNoisePositionBenchmarks(const host::Plugin &plugin);
