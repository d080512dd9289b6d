// The routine sets, one per instruction set (adapters/routine_sets.def): one
// exported, writable entry per built routine, holding the address of that
// routine's adapter.
#pragma once

#include <array>
#include <cstdint>

#include "adapters/signatures.h"
#include "tables/hypot_table.h"

#define QK_TODO(...)
#define QK_BUILT(Name, Sig, Suite, Slots, ...) extern halideqk::sig::Sig *HalideQK##Name;
#define QK_ROUTINE_SET(Set, Namespace, Label)                                                           \
    namespace Namespace {                                                                               \
    template <typename T>                                                                               \
    const T &OpaqueMaskValue();                                                                         \
    /* The 8-bit Sobel filter's ratio table, one copy per routine set. */                               \
    extern const std::array<uint16_t, halideqk::kHypotEntries> HypotTable;                              \
    /* The noise position of each pixel of a tip whose rows of `columns` bytes lie end to end: (tip, */ \
    /* table, rows, columns, step, start, cursor), where cursor is the host's noise bytes plus start. */ \
    void ComputeNoiseIndexTable(const unsigned char *, int *, int, int, unsigned int, unsigned int,     \
                                const unsigned char *);                                                 \
    }
#include "adapters/routine_sets.def"
#undef QK_ROUTINE_SET

namespace halide_sse41 {
#include "adapters/routines.def"
}
namespace halide_avx2 {
#include "adapters/routines.def"
}
namespace halide_avx512 {
#include "adapters/routines.def"
}
#undef QK_BUILT
#undef QK_TODO
