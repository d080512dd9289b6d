// Twin copies of a host image with identical random contents, each in its own
// guarded allocation: one for the host's routine, one for the plug-in's.
// After both ran, the whole allocations are compared, so a write into the gap
// between rows or past the rectangle counts as a difference.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "host/split_mix.h"
#include "conformance/guarded_buffer.h"

namespace conformance {

using Rng = std::mt19937;

// Bytes spanned by rows x columns elements at the given element strides, and
// the offset of element (0, 0) within them.  Where they are known, the
// elements' places too, so that a huge layout can be filled and compared
// where its samples are and left untouched elsewhere.
struct Layout {
    size_t bytes;
    size_t origin;
    int rows = 0, columns = 0;  // 0: the places are not known
    long rowStride = 0, step = 0;
    size_t elemSize = 1;
};

inline Layout StridedLayout(int rows, int columns, long rowStride, long step, size_t elemSize) {
    if (rows <= 0 || columns <= 0) return {64, 0};  // nothing may be touched
    const long lastRow = long(rows - 1) * rowStride, lastCol = long(columns - 1) * step;
    const long lo = std::min(0L, lastRow) + std::min(0L, lastCol);
    const long hi = std::max(0L, lastRow) + std::max(0L, lastCol);
    return {size_t(hi - lo + 1) * elemSize, size_t(-lo) * elemSize, rows, columns, rowStride, step, elemSize};
}

// Layouts of at least this many bytes, whose samples' places are known, are
// sparse: only their samples are filled, and only the pages either copy
// touched are compared.
inline constexpr size_t kSparseLayoutBytes = size_t(1) << 28;
inline bool IsSparse(const Layout &l) { return l.bytes >= kSparseLayoutBytes && l.rows > 0; }

template <typename T>
Layout PlaneLayout(int rows, int columns, int rowBytes) {
    constexpr int shift = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : 2;
    return StridedLayout(rows, columns, rowBytes >> shift, 1, sizeof(T));
}

// What an image is filled with: any bytes at all, or samples of the depth's
// domain (0..255 with the extremes and the midpoint often; 0..32768 for 16-bit;
// 0..1.25 for float, so masks above 1 occur too), or samples beyond it (the
// whole 16-bit range with the scale's ends often; floats from -0.25 to 1.25
// mixed with NaN, infinities, negative zero, denormals and exact k/255).
// Or nothing at all (zeros), for an image its case fills itself.
enum class Content { Bytes, Samples, Wide, Zeros };

// The generator that fills images, seeded from a case's Rng: drawing every
// byte of a large image from the Mersenne Twister would cost far more than
// the routines under test.
class FillRng {
public:
    using result_type = uint32_t;
    explicit FillRng(Rng &rng) : state_((uint64_t(rng()) << 32) | rng()) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }
    uint64_t next64() { return host::SplitMix64(state_); }
    void bytes(uint8_t *out, size_t n) { host::SplitMixBytes(out, n, state_); }
    result_type operator()() { return result_type(next64() >> 32); }

private:
    uint64_t state_;
};

// A float in [lo, hi) from the top 24 bits of one draw (the standard
// distribution recomputes a logarithm on every call).
template <typename G>
float UniformFloat(G &rng, float lo, float hi) {
    return lo + (hi - lo) * float(uint32_t(rng()) >> 8) * (1.0f / 16777216.0f);
}

template <typename T, typename G>
T WideSample(G &rng) {
    if constexpr (std::is_same_v<T, float>) {
        static const float specials[] = {
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::infinity(),  -std::numeric_limits<float>::infinity(),
            -0.0f, 0.0f, 1.0f, 0.5f, -0.2f, 1.5f, 1e-40f, -1e-40f, 1e30f, -1e30f,
            std::nextafter(1.0f, 0.0f), std::nextafter(0.0f, 1.0f)};
        switch (rng() % 8) {
            case 0: return specials[rng() % (sizeof specials / sizeof specials[0])];
            case 1: return float(rng() % 256) / 255.0f;
            default: return UniformFloat(rng, -0.25f, 1.25f);
        }
    } else {
        switch (rng() % 8) {
            case 0: return T(32768 - (rng() & 1));
            case 1: return T(sizeof(T) == 1 ? 255 : 65535);
            case 2: return T(0);
            default: return T(rng());
        }
    }
}

template <typename T, typename G>
T RandomSample(G &rng) {
    if constexpr (std::is_same_v<T, float>) {
        return UniformFloat(rng, 0.f, 1.25f);
    } else {
        constexpr uint32_t top = sizeof(T) == 1 ? 255 : 32768;
        switch (rng() % 8) {
            case 0: return T(0);
            case 1: return T(top);
            case 2: return T((top + 1) / 2 - (rng() & 1));
            default: return T(rng() % (top + 1));
        }
    }
}

template <typename T>
T RandomBits(FillRng &rng) {
    const uint32_t bits = rng();
    T v;
    std::memcpy(&v, &bits, sizeof(T));
    return v;
}

template <typename T>
class ImagePair {
public:
    ImagePair(Layout layout, GuardedBuffer::Align align, Rng &rng, Content content = Content::Bytes)
        : layout_(layout),
          ref_(std::make_unique<GuardedBuffer>(layout.bytes, align)),
          cand_(std::make_unique<GuardedBuffer>(layout.bytes, align)) {
        FillRng fill(rng);
        if (content == Content::Zeros) return;
        if (IsSparse(layout)) {
            ForEachSample(layout, [&](size_t at) {
                const T v = content == Content::Bytes  ? RandomBits<T>(fill)
                            : content == Content::Wide ? WideSample<T>(fill)
                                                       : RandomSample<T>(fill);
                std::memcpy(ref_->data() + at, &v, sizeof(T));
                std::memcpy(cand_->data() + at, &v, sizeof(T));
            });
        } else if (content == Content::Bytes || layout.bytes % sizeof(T) != 0) {
            fill.bytes(ref_->data(), layout.bytes);
        } else if (content == Content::Samples && std::is_integral_v<T>) {
            // Four samples from each 64-bit draw, as RandomSample draws them:
            // 3 bits choose an end, the midpoint or any value, 13 give it.
            constexpr uint32_t top = sizeof(T) == 1 ? 255 : 32768;
            size_t i = 0;
            for (uint64_t bits = 0; i < layout.bytes; i += sizeof(T), bits >>= 16) {
                if (i % (4 * sizeof(T)) == 0) bits = fill.next64();
                const uint32_t pick = bits & 7, value = uint32_t(bits >> 3) & 0x1FFF;
                const T v = T(pick == 0 ? 0 : pick == 1 ? top : pick == 2 ? (top + 1) / 2 - (value & 1)
                                                                            : SampleIn(value, fill, top));
                std::memcpy(ref_->data() + i, &v, sizeof(T));
            }
        } else {
            for (size_t i = 0; i < layout.bytes; i += sizeof(T)) {
                const T v = content == Content::Wide ? WideSample<T>(fill) : RandomSample<T>(fill);
                std::memcpy(ref_->data() + i, &v, sizeof(T));
            }
        }
        if (!IsSparse(layout)) std::memcpy(cand_->data(), ref_->data(), layout.bytes);
    }

    T *ref() const { return reinterpret_cast<T *>(ref_->data() + layout_.origin); }
    T *cand() const { return reinterpret_cast<T *>(cand_->data() + layout_.origin); }

    // Swaps the two copies' contents.  A routine whose result depends on
    // its buffers' addresses runs both the host's and the plug-in's version
    // on the ref() copy: host, exchange, plug-in, exchange.
    // A sparse pair swaps the pages either copy has touched.
    void exchange() {
        if (!IsSparse(layout_)) {
            std::vector<uint8_t> held(ref_->data(), ref_->data() + layout_.bytes);
            std::memcpy(ref_->data(), cand_->data(), layout_.bytes);
            std::memcpy(cand_->data(), held.data(), layout_.bytes);
            return;
        }
        ForEachTouchedPage([&](size_t from, size_t to, bool, bool) {
            std::swap_ranges(ref_->data() + from, ref_->data() + to, cand_->data() + from);
            return false;
        });
    }

    // Empty when both copies are byte-for-byte equal, else where they first differ.
    // Float images may be allowed `ulps` units in the last place.
    std::string difference(const char *role, int ulps = 0) const {
        if (!IsSparse(layout_)) return RangeDifference(role, ulps, 0, layout_.bytes);
        // Only pages that either copy touched: where only one did, that is a
        // difference of its own.
        std::string d;
        ForEachTouchedPage([&](size_t from, size_t to, bool byHost, bool byPlugin) {
            if (byHost != byPlugin)
                d = std::string(role) + (byPlugin ? ": the plug-in touched" : ": the plug-in did not touch") +
                    " the page at byte offset " + std::to_string(long(from) - long(layout_.origin)) +
                    (byPlugin ? ", which the host's routine did not" : ", which the host's routine did");
            else
                d = RangeDifference(role, ulps, from, to);
            return !d.empty();
        });
        return d;
    }

private:
    // Calls `page(from, to, byHost, byPlugin)` with the byte range of every
    // page of a sparse layout that either copy touched, until it returns true.
    template <typename F>
    void ForEachTouchedPage(F page) const {
        const std::vector<bool> a = ref_->residentPages(), b = cand_->residentPages();
        const size_t size = ref_->pageSize(), skew = ref_->pageOffset();
        for (size_t i = 0; i < a.size(); ++i) {
            if (!a[i] && !b[i]) continue;
            const size_t from = i * size < skew ? 0 : i * size - skew;
            const size_t to = std::min(layout_.bytes, (i + 1) * size - skew);
            if (page(from, to, bool(a[i]), bool(b[i]))) return;
        }
    }

    // A value of 0..top from 13 random bits, drawing more where they do not
    // reach (16-bit samples).
    static uint32_t SampleIn(uint32_t bits, FillRng &fill, uint32_t top) {
        return top < 0x2000 ? bits % (top + 1) : fill() % (top + 1);
    }

    // Calls `at(offset)` for every sample's byte offset in the layout.
    template <typename F>
    static void ForEachSample(const Layout &l, F at) {
        for (int y = 0; y < l.rows; ++y)
            for (int x = 0; x < l.columns; ++x)
                at(size_t(long(l.origin) + (long(y) * l.rowStride + long(x) * l.step) * long(l.elemSize)));
    }

    // Where bytes [from, to) of the two copies first differ, or empty.
    std::string RangeDifference(const char *role, int ulps, size_t from, size_t to) const {
        const uint8_t *a = ref_->data(), *b = cand_->data();
        if (std::memcmp(a + from, b + from, to - from) == 0) return {};
        if (std::is_same_v<T, float> && ulps > 0 && layout_.bytes % 4 == 0) {
            for (size_t i = from & ~size_t(3); i < to; i += 4) {
                int32_t x, y;
                std::memcpy(&x, a + i, 4);
                std::memcpy(&y, b + i, 4);
                if (std::abs(int64_t(x) - int64_t(y)) > ulps) {
                    float fx, fy;
                    std::memcpy(&fx, &x, 4);
                    std::memcpy(&fy, &y, 4);
                    return std::string(role) + " differs by more than " + std::to_string(ulps) +
                           " ulp at byte offset " + std::to_string(long(i) - long(layout_.origin)) +
                           " (host " + std::to_string(fx) + ", plug-in " + std::to_string(fy) + ")";
                }
            }
            return {};
        }
        size_t i = from;
        while (a[i] == b[i]) ++i;
        const long offset = long(i) - long(layout_.origin);
        return std::string(role) + " differs at byte offset " + std::to_string(offset) +
               " (host " + std::to_string(a[i]) + ", plug-in " + std::to_string(b[i]) + ")";
    }

    Layout layout_;
    std::unique_ptr<GuardedBuffer> ref_, cand_;
};

}  // namespace conformance
