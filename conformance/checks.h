// The conformance check of every routine: the cases of its signature, run
// with the host's routine against a candidate.
#pragma once

#include <string>

#include "conformance/cases.h"
#include "host/routines.h"

namespace conformance {

// Runs the cases of one signature with `reference` against `candidate`;
// float results may differ by `ulps` units in the last place.
using CheckFn = Outcome (*)(void *reference, void *candidate, Rng &rng, int ulps);

// The check of r's signature.
CheckFn CheckFor(const host::RoutineInfo &r);

// r's cases with the host's own routine against `candidate`.
inline Outcome Check(const host::RoutineInfo &r, void *candidate, Rng &rng, int ulps) {
    return CheckFor(r)(r.reference, candidate, rng, ulps);
}

// Units in the last place a float result of routine set `set` may differ
// from the host's: the SSE4.1 set none, the sets with FMA one; integer
// results never differ.
inline int FloatUlpsAllowed(const std::string &set) { return set == "sse41" ? 0 : 1; }

}  // namespace conformance
