// A libFuzzer target per host signature: the executable
// halideqk_fuzz_<Signature> (a link to this one, or HALIDEQK_FUZZ_SIGNATURE)
// runs the routines of that signature only.
//
// An input decodes as:
//   byte 0      which routine of the signature (modulo their number)
//   bytes 1, 2  rows and columns: codes below 232 give code mod 72 - 3 (so
//               -3..68, either side of the 64-row strips), higher codes
//               larger sizes, the columns cut so that a call has at most
//               64Ki samples
//   bytes 3, 4  the run length of one-dimensional routines (little-endian,
//               modulo 4500, minus 4)
//   bytes 5..7  three row-byte paddings, signed: 0 is tight, negative is
//               upward (negative row bytes)
//   byte 8      bit 0: which end of its guard pages each image touches; the
//               rest: which variant of the case (which planes get which
//               padding, which of the source and mask are null, ...)
//   the rest    the seed of every sample, constant, table and parameter record
//               the signature's cases draw
// So an input is one call configuration, run in the host's routine and in
// every routine set this processor runs.
// Each routine set is checked against the host's routine on identical inputs,
// in guarded buffers sized exactly as the host lays its images out; any
// difference aborts with the routine, the shape and the first differing
// sample, and any fault stops the run as well.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conformance/forced_shape.h"
#include "conformance/checks.h"
#include "host/routines.h"
#include "tests/plugin_entries.h"

namespace {

std::vector<const host::RoutineInfo *> routines;
std::vector<void *> entries[3];  // each set's entry of routines[i], in test::kSets order

// Most codes give -3..68 (empty, vector-wide and either side of the 64-row
// strips); the top 24 give sizes of several strips and vectors.
int Dimension(uint8_t code) {
    static const int large[] = {127, 128, 129, 255, 256, 257, 511, 513, 1000, 1023, 1025, 2047, 2049, 4096, 4097};
    return code < 232 ? code % 72 - 3 : large[(code - 232) % (sizeof large / sizeof large[0])];
}

uint64_t Hash(const uint8_t *data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

std::string SignatureFrom(const char *argv0) {
    if (const char *env = std::getenv("HALIDEQK_FUZZ_SIGNATURE")) return env;
    std::string name = argv0;
    name = name.substr(name.find_last_of('/') + 1);
    const std::string prefix = "halideqk_fuzz_";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    const std::string signature = SignatureFrom((*argv)[0]);
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (signature == r.signature) routines.push_back(&r);
    if (routines.empty()) {
        std::fprintf(stderr, "no built routine has signature \"%s\"; run as halideqk_fuzz_<Signature> "
                             "or set HALIDEQK_FUZZ_SIGNATURE\n", signature.c_str());
        std::exit(2);
    }
    const host::Plugin &plugin = test::ThePlugin();
    for (size_t i = 0; i < routines.size(); ++i) {
        for (size_t s = 0; s < test::kSets.size(); ++s) {
            entries[s].push_back(plugin.routine(test::kSets[s], routines[i]->name));
            if (!entries[s].back()) {
                std::fprintf(stderr, "%s does not export %s\n", test::kSets[s], routines[i]->name);
                std::exit(2);
            }
        }
    }
    std::fprintf(stderr, "fuzzing %zu routine(s) of signature %s\n", routines.size(), signature.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t head[9] = {0, 4, 4, 20, 0, 0, 0, 0, 0};
    std::memcpy(head, data, size < sizeof head ? size : sizeof head);
    const size_t pick = head[0] % routines.size();
    const host::RoutineInfo &r = *routines[pick];

    conformance::ForcedShape shape;
    shape.rows = Dimension(head[1]);
    shape.columns = Dimension(head[2]);
    // Keep one call to 64Ki samples (still past the 64-row strips either
    // way), so that an input runs in well under a second under the sanitizers.
    constexpr int64_t kMaxSamples = 1 << 16;
    if (shape.rows > 0 && shape.columns > 0 && int64_t(shape.rows) * shape.columns > kMaxSamples)
        shape.columns = int(std::max<int64_t>(1, kMaxSamples / shape.rows));
    shape.runLength = int((head[3] | head[4] << 8) % 4500) - 4;
    shape.rowPads.clear();
    for (int i = 5; i < 8; ++i) shape.rowPads.push_back(int8_t(head[i]) % 72);
    shape.align = head[8] & 1;
    shape.variant = head[8] >> 1;
    const uint64_t seed = size > sizeof head ? Hash(data + sizeof head, size - sizeof head) : 0;

    conformance::ForceShape(&shape);
    for (size_t s = 0; s < test::kSets.size(); ++s) {
        conformance::Rng rng(uint32_t(seed ^ (seed >> 32)));
        const conformance::Outcome o = conformance::Check(r, entries[s][pick], rng, conformance::FloatUlpsAllowed(test::kSets[s]));
        if (o.failures != 0) {
            std::fprintf(stderr, "%s (%s) differs from the host's routine: %s\n", r.name, test::kSets[s],
                         o.firstFailure.c_str());
            std::abort();
        }
    }
    conformance::ForceShape(nullptr);
    return 0;
}
