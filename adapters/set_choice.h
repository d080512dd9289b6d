// The routines whose AVX-512 entry runs their AVX2 pipelines: the
// manifest's QK_AVX512_RUNS_AVX2 rows, each backed by a measurement that the
// AVX-512 pipeline is slower.
#pragma once

#include <string_view>

namespace halideqk {

inline constexpr std::string_view kAvx512RunsAvx2[] = {
#define QK_BUILT(...)
#define QK_TODO(...)
#define QK_AVX512_RUNS_AVX2(Name) #Name,
#include "adapters/routines.def"
#undef QK_AVX512_RUNS_AVX2
#undef QK_TODO
#undef QK_BUILT
    std::string_view()};

constexpr bool Avx512RunsAvx2(std::string_view name) {
    for (std::string_view listed : kAvx512RunsAvx2)
        if (!listed.empty() && listed == name) return true;
    return false;
}

}  // namespace halideqk
