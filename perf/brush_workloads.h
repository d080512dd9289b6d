// Benchmark workloads of the brush routines: a record of three planes of
// rows x columns 16-bit elements (so the 8-bit and 16-bit routines of one
// signature both fit), each plane holding one round dab (full in the middle,
// falling to zero at the edge, zero in the corners), and a packed destination
// mask of samples.  The 8-bit routines use the reference host's noise.
// bytesMoved counts every plane read and every plane written once.
#pragma once

#include <cmath>

#include "perf/mask_workloads.h"
#include "kernels/brush/brush_data.h"

namespace perf {

namespace detail {

struct BrushSetup {
    std::shared_ptr<std::vector<uint8_t>> planes, record;
    BrushData *data() const { return reinterpret_cast<BrushData *>(record->data()); }
};

template <typename T>
BrushSetup Brush(int rows, int columns) {
    constexpr int kPlanes = 3;
    const uint32_t rowBytes = uint32_t(columns) * 2, planeBytes = uint32_t(rows) * rowBytes;
    BrushSetup b{std::make_shared<std::vector<uint8_t>>(size_t(kPlanes) * planeBytes),
                 std::make_shared<std::vector<uint8_t>>(sizeof(BrushData))};
    const double cy = (rows - 1) / 2.0, cx = (columns - 1) / 2.0, r = std::max(cx, cy) + 0.5;
    const double full = sizeof(T) == 1 ? 255 : 32768;
    for (int p = 0; p < kPlanes; ++p) {
        for (int y = 0; y < rows; ++y) {
            T *row = reinterpret_cast<T *>(b.planes->data() + size_t(p) * planeBytes + size_t(y) * rowBytes);
            for (int x = 0; x < columns; ++x) {
                const double d = std::hypot((y - cy) / r, (x - cx) / r) * (1 + 0.2 * p);
                row[x] = T(d >= 1 ? 0 : std::lround(full * (1 - d)));
            }
        }
    }
    *b.data() = BrushData{b.planes->data(), rows, columns, rowBytes, 0, planeBytes};
    return b;
}

}  // namespace detail

// A brush workload: the record, a destination of element type T and a call.
template <typename T, typename Call>
Workload BrushWorkload(int rows, int columns, int planesTouched, Call call) {
    Workload w;
    const detail::BrushSetup b = detail::Brush<T>(rows, columns);
    auto dst = detail::Samples<T>(size_t(rows) * columns);
    w.storage = {b.planes, b.record, dst};
    const int drb = columns * int(sizeof(T));
    w.run = [=] { call(detail::Data<T>(dst), drb, b.data()); };
    w.bytesMoved = double(planesTouched) * rows * columns * sizeof(T);
    return w;
}

// Pencils and MaxCrossBrush: tip and destination read, destination (and the
// ratio plane) written.
template <>
struct WorkloadFor<halideqk::sig::BrushTip8> {
    static Workload make(halideqk::sig::BrushTip8 *fn, int rows, int columns) {
        return BrushWorkload<u8>(rows, columns, 4, [=](u8 *d, int drb, BrushData *b) {
            fn(0, 1, 0, 0, rows, columns, d, drb, 128, b);
        });
    }
};
template <>
struct WorkloadFor<halideqk::sig::PencilTip16> {
    static Workload make(halideqk::sig::PencilTip16 *fn, int rows, int columns) {
        return BrushWorkload<u16>(rows, columns, 3, [=](u16 *d, int drb, BrushData *b) {
            fn(0, 1, 0, 0, rows, columns, d, drb, 16384, b);
        });
    }
};
template <typename T, typename A>
struct WorkloadFor<void(int, int, int, int, int, T *, int, A, A, BrushData *)> {
    static Workload make(void (*fn)(int, int, int, int, int, T *, int, A, A, BrushData *), int rows, int columns) {
        const A target = A(sizeof(T) == 1 ? 200 : 30000), strength = A(sizeof(T) == 1 ? 128 : 16000);
        return BrushWorkload<T>(rows, columns, 3, [=](T *d, int drb, BrushData *b) {
            fn(0, 0, 0, rows, columns, d, drb, target, strength, b);
        });
    }
};
template <typename T>
struct WorkloadFor<void(int, int, int, int, int, int, T *, int, BrushData *)> {
    static Workload make(void (*fn)(int, int, int, int, int, int, T *, int, BrushData *), int rows, int columns) {
        return BrushWorkload<T>(rows, columns, 4, [=](T *d, int drb, BrushData *b) {
            fn(0, 1, 0, 0, rows, columns, d, drb, b);
        });
    }
};
template <>
struct WorkloadFor<halideqk::sig::MaxCrossBrush16> {
    static Workload make(halideqk::sig::MaxCrossBrush16 *fn, int rows, int columns) {
        return BrushWorkload<u16>(rows, columns, 4, [=](u16 *d, int drb, BrushData *b) {
            fn(0, 1, 0, 0, rows, columns, d, drb, 20000, b);
        });
    }
};
template <typename T>
struct WorkloadFor<void(int, int, int, int, int, int, int, T *, int, BrushData *)> {
    static Workload make(void (*fn)(int, int, int, int, int, int, int, T *, int, BrushData *), int rows,
                         int columns) {
        return BrushWorkload<T>(rows, columns, 5, [=](T *d, int drb, BrushData *b) {
            fn(0, 1, 2, 0, 0, rows, columns, d, drb, b);
        });
    }
};
// ScaleBrush and ScaleBrush16 share the signature, which carries no pixel
// pointer to tell their sample size apart: the workload of samples of T.
template <typename T>
struct ScaleBrushWorkload {
    static Workload make(halideqk::sig::ScaleBrush *fn, int rows, int columns) {
        return BrushWorkload<T>(rows, columns, 2, [=](T *, int, BrushData *b) {
            fn(0, 1, 0, 0, rows, columns, 200, b);
        });
    }
};
template <>
struct WorkloadFor<halideqk::sig::ScaleBrush> : ScaleBrushWorkload<u8> {};
template <>
struct WorkloadFor<halideqk::sig::SubtractTip> {
    static Workload make(halideqk::sig::SubtractTip *fn, int rows, int columns) {
        return BrushWorkload<u8>(rows, columns, 2, [=](u8 *, int, BrushData *b) { fn(0, 1, 40, b); });
    }
};

}  // namespace perf
