#include "perf/workloads.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace perf {

Workload BandwidthBaseline(const Workload &w) {
    Workload base;
    base.bytesMoved = w.bytesMoved;
    base.writeOnly = w.writeOnly;
    if (w.writeOnly) {
        const size_t n = size_t(w.bytesMoved);
        auto dst = detail::RandomBytes(n);
        base.storage = {dst};
        base.run = [dst, n] { std::memset(dst->data(), 0x5A, n); };
    } else {
        const size_t n = size_t(w.bytesMoved / 2);
        auto src = detail::RandomBytes(n), dst = detail::RandomBytes(n);
        base.storage = {src, dst};
        base.run = [src, dst, n] { std::memcpy(dst->data(), src->data(), n); };
    }
    return base;
}

namespace {

Workload ScaleBrush16Workload(void *fn, int rows, int columns) {
    return ScaleBrushWorkload<u16>::make(reinterpret_cast<halideqk::sig::ScaleBrush *>(fn), rows, columns);
}

}  // namespace

MakeWorkloadFn WorkloadMaker(const host::RoutineInfo &r) {
    static const std::map<std::string, MakeWorkloadFn> makers = {
#define QK_TODO(...)
#define QK_BUILT(Name, Sig, ...) {#Sig, &MakeWorkload<halideqk::sig::Sig>},
#include "adapters/routines.def"
#undef QK_BUILT
#undef QK_TODO
    };
    // The one routine whose signature does not tell its sample size.
    if (std::string(r.name) == "ScaleBrush16") return &ScaleBrush16Workload;
    const auto found = makers.find(r.signature);
    if (found == makers.end()) {
        std::fprintf(stderr, "no workload for signature %s\n", r.signature);
        std::abort();
    }
    return found->second;
}

}  // namespace perf
