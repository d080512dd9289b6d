// Quotients by a constant divisor, compiled by Halide's JIT for the routine
// sets' wider target, against integer division: every float dividend the
// helper allows, and the double range's ends and a spread between.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Halide.h"
#include "kernels/common/constant_quotient.h"

namespace {

using Halide::Buffer;
using Halide::cast;
using Halide::Func;
using Halide::Var;

const Halide::Target kTarget("x86-64-linux-avx-avx2-fma-f16c-sse41");

TEST(FloorQuotientBy, FloatEqualsIntegerDivisionForEveryDividendBelow2To22) {
    constexpr int kCount = 1 << 22;
    Var x("x");
    // 41: the nearest float to 1/41 lies below it, and its products fall
    // short of some multiples of 41.
    for (int d : {3, 7, 9, 14, 21, 41, 255}) {
        Func f;
        f(x) = cast<int32_t>(halideqk::floor_quotient_by(cast<float>(x), d));
        f.vectorize(x, 8);
        Buffer<int32_t> out = f.realize({kCount}, kTarget);
        for (int n = 0; n < kCount; ++n) ASSERT_EQ(out(n), n / d) << n << " / " << d;
    }
}

TEST(FloorQuotientBy, DoubleEqualsIntegerDivisionUpTo2To51) {
    constexpr int64_t kLimit = int64_t(1) << 51;
    std::mt19937_64 rng(51);
    // 49: the nearest double to 1/49 lies below it, and 49 times it is
    // below 1.
    for (int d : {3, 7, 9, 14, 21, 49}) {
        // Each multiple of d, and the dividends either side of it.
        std::vector<double> dividends;
        for (int64_t q : {int64_t(0), int64_t(1), kLimit / d - 1, kLimit / d}) {
            for (int64_t n : {q * d - 1, q * d, q * d + 1, q * d + d - 1})
                if (n >= 0 && n < kLimit) dividends.push_back(double(n));
        }
        for (int i = 0; i < 100000; ++i) {
            int64_t q = int64_t(rng() % uint64_t(kLimit / d));
            dividends.push_back(double(q * d + int64_t(rng() % uint64_t(d))));
            dividends.push_back(double(q * d + d - 1));
        }
        Buffer<double> in(int(dividends.size()));
        for (size_t i = 0; i < dividends.size(); ++i) in(int(i)) = dividends[i];
        Func f;
        Var x("x");
        f(x) = halideqk::floor_quotient_by(in(x), d);
        f.vectorize(x, 4);
        Buffer<double> out = f.realize({in.width()}, kTarget);
        for (int i = 0; i < in.width(); ++i) {
            int64_t n = int64_t(in(i));
            ASSERT_EQ(int64_t(out(i)), n / d) << n << " / " << d;
        }
    }
}

}  // namespace
