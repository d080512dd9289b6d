// The exact quotients in vector lanes, compiled by Halide's JIT for the
// routine sets' wider target, against integer division: by a constant, every
// float dividend the helper allows and the double range's ends and a spread
// between; by a varying divisor, the ends of each helper's bounds and
// dividends either side of a multiple; the weighted 16-bit means, at every
// total their windows can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "Halide.h"
#include "kernels/common/constant_quotient.h"
#include "kernels/common/exact_divide.h"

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
        // The dividend given as a float, and as an unsigned integer the
        // helper converts.
        for (Halide::Expr n : {cast<float>(x), cast<uint32_t>(x)}) {
            Func f;
            f(x) = cast<int32_t>(halideqk::floor_quotient_by(n, d));
            f.vectorize(x, 8);
            Buffer<int32_t> out = f.realize({kCount}, kTarget);
            for (int i = 0; i < kCount; ++i) ASSERT_EQ(out(i), i / d) << i << " / " << d << " " << n.type();
        }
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

// Dividend and divisor pairs inside bounds: n < nLimit, quotient below
// 2^17.  Each divisor with dividends at multiples of it, one either side,
// and the largest allowed; and random pairs.
std::vector<std::pair<uint32_t, uint32_t>> QuotientCases(uint64_t nLimit) {
    std::mt19937_64 rng(17);
    std::vector<std::pair<uint32_t, uint32_t>> cases;
    auto add = [&](uint64_t n, uint64_t q) {
        if (n < nLimit && n / q < (1u << 17)) cases.emplace_back(uint32_t(n), uint32_t(q));
    };
    for (uint64_t q : std::initializer_list<uint64_t>{1, 2, 3, 7, 255, 32767, 32768, 32769, 65535, 65536,
                       131071, (1u << 20) + 3, (1u << 29) + 1, (1u << 30) - 1}) {
        uint64_t top = std::min<uint64_t>(nLimit - 1, q * (1ull << 17) - 1);
        for (uint64_t n : {uint64_t(0), q - 1, q, q + 1, top, top - 1, top - q})
            if (n <= top) add(n, q);
        for (int i = 0; i < 20000; ++i) {
            uint64_t k = rng() % (top / q + 1);
            for (uint64_t r : {uint64_t(0), uint64_t(1), q - 1}) add(k * q + r, q);
        }
    }
    for (int i = 0; i < 100000; ++i) {
        uint64_t q = 1 + rng() % ((1ull << 30) - 1);
        add(rng() % nLimit, q);
    }
    return cases;
}

// Realises helper(n, q) over the cases, eight lanes at a time.
template <typename F>
void ExpectQuotients(F helper, uint64_t nLimit) {
    auto cases = QuotientCases(nLimit);
    Buffer<uint32_t> n(int(cases.size())), q(int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        n(int(i)) = cases[i].first;
        q(int(i)) = cases[i].second;
    }
    Var x("x");
    Func f;
    f(x) = Halide::reinterpret<uint32_t>(helper(n(x), q(x)));
    f.vectorize(x, 8);
    Buffer<uint32_t> out = f.realize({n.width()}, kTarget);
    for (int i = 0; i < n.width(); ++i) ASSERT_EQ(out(i), n(i) / q(i)) << n(i) << " / " << q(i);
}

TEST(ExactQuotient, EqualsIntegerDivisionUpTo2To32) {
    ExpectQuotients([](auto n, auto q) { return halideqk::exact_quotient(n, q); }, 1ull << 32);
}

TEST(ExactQuotient, SignedEqualsIntegerDivisionUpTo2To31) {
    ExpectQuotients([](auto n, auto q) { return halideqk::exact_quotient_signed(n, q); }, 1ull << 31);
}

// The two 3x3 means of 16-bit samples (nine weights of 1 plus 4, by 9; the
// centre and edges at 2 and the corners at 1, plus 7, by 14) against integer
// division, for every total a window can reach, each made three ways: high
// bytes as full as possible, low bytes as full as possible, and at random.
TEST(WeightedQuotient16, EqualsIntegerDivisionForEveryWindowTotal) {
    struct Mean {
        int weights[9], c, d;
    };
    const Mean means[] = {{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, 9}, {{2, 2, 2, 2, 2, 1, 1, 1, 1}, 7, 14}};
    std::mt19937 rng(16);
    for (const Mean &m : means) {
        int most = 0;
        for (int w : m.weights) most += w * 65535;
        std::vector<std::array<uint16_t, 9>> windows;
        for (int total = 0; total <= most; ++total) {
            // Greedy in whole samples, then in low bytes only.
            for (bool lowFirst : {false, true}) {
                std::array<uint16_t, 9> v{};
                int left = total;
                if (lowFirst)
                    for (int i = 0; i < 9; ++i) {
                        v[i] = uint16_t(std::min(255, left / m.weights[i]));
                        left -= v[i] * m.weights[i];
                    }
                for (int i = 0; i < 9; ++i) {
                    const int add = std::min(65535 - v[i], left / m.weights[i]);
                    v[i] = uint16_t(v[i] + add);
                    left -= add * m.weights[i];
                }
                if (left == 0) windows.push_back(v);
            }
            std::array<uint16_t, 9> r;
            for (auto &e : r) e = uint16_t(rng());
            windows.push_back(r);
        }
        Buffer<uint16_t> in(int(windows.size()), 9);
        for (int i = 0; i < in.width(); ++i)
            for (int k = 0; k < 9; ++k) in(i, k) = windows[size_t(i)][size_t(k)];
        Var x("x");
        std::vector<halideqk::Weighted> terms;
        for (int k = 0; k < 9; ++k) terms.push_back({in(x, k), m.weights[k]});
        Func f;
        f(x) = halideqk::weighted_quotient16(terms, m.c, m.d);
        f.vectorize(x, 16);
        Buffer<uint16_t> out = f.realize({in.width()}, kTarget);
        for (int i = 0; i < in.width(); ++i) {
            int64_t sum = m.c;
            for (int k = 0; k < 9; ++k) sum += int64_t(m.weights[k]) * in(i, k);
            ASSERT_EQ(out(i), sum / m.d) << "window " << i << " by " << m.d;
        }
    }
}

}  // namespace
