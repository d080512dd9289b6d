// Brush routines: the noise position table and the bytes drawn from it,
// products over every pair of operands against every noise byte, where
// noise positions land at the buffer's end, the rules that pin the
// formulas, and the calls that must leave everything as it is (no noise
// buffer, no table).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "adapters/noise_positions.h"
#include "adapters/pixel_noise.h"
#include "conformance/test_image.h"
#include "adapters/routine_set.h"
#include "adapters/signatures.h"
#include "frame/noise.h"
#include "kernels/brush/brush_data.h"
#include "tests/plugin_entries.h"

namespace {

using namespace halideqk::sig;

using test::Entry;
using test::HostRoutine;
using test::kSets;

using IndexTableFn = void(const unsigned char *, int *, int, int, unsigned int, unsigned int,
                          const unsigned char *);
const std::pair<const char *, IndexTableFn *> kIndexTables[] = {
    {"sse41", &halide_sse41::ComputeNoiseIndexTable},
    {"avx2", &halide_avx2::ComputeNoiseIndexTable},
    {"avx512", &halide_avx512::ComputeNoiseIndexTable}};

// The noise globals as a test announces them; the reference host's own
// noise comes back afterwards.
class BrushNoise : public ::testing::Test {
protected:
    void SetUp() override { test::ThePlugin(); }
    void TearDown() override { test::AnnounceHostNoise(); }
    void Announce(const std::vector<u8> &bytes, uint32_t length, uint32_t wrap) {
        test::AnnounceNoise(bytes.data(), length, wrap);
    }
};

TEST_F(BrushNoise, PositionsAdvanceAfterEachCoveredPixelAndWrapOnlyAtRowEnds) {
    const std::vector<u8> noise(64, 0);
    Announce(noise, 64, 10);
    for (const auto &[set, fill] : kIndexTables) {
        // One row: 0, 9, 0, 9 from 3.
        const u8 row[] = {0, 9, 0, 9};
        int table[4] = {};
        fill(row, table, 1, 4, 1, 3, gNoiseData + 3);
        EXPECT_EQ(std::vector<int>(table, table + 4), (std::vector<int>{3, 3, 4, 4})) << set;

        // An empty tip stays at the start; a row that carries the position to
        // the wrap keeps its entries, and the next row starts reduced.
        const u8 tip[3 * 4] = {0, 0, 0, 0, 5, 5, 5, 5, 1, 0, 1, 0};
        int t[12] = {};
        fill(tip, t, 3, 4, 2, 7, gNoiseData + 7);
        EXPECT_EQ(std::vector<int>(t, t + 12), (std::vector<int>{7, 7, 7, 7, 7, 9, 11, 13, 5, 7, 7, 9})) << set;

        // Fewer than one row writes nothing.
        int untouched[2] = {-5, -5};
        fill(tip, untouched, 0, 2, 1, 0, gNoiseData);
        fill(tip, untouched, -3, 2, 1, 0, gNoiseData);
        EXPECT_EQ(untouched[0], -5);
        EXPECT_EQ(untouched[1], -5);
    }
}

// Where two results first differ (the expected one first), or nothing when
// they are equal.
std::string FirstDifference(const char *what, const std::vector<u8> &a, const std::vector<u8> &b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return std::string(what) + " at " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
                   std::to_string(b[i]) + " ";
    return {};
}

// The bytes drawn for a band, by either width of draw, on the calling
// thread and on the worker pool, are those the position table names,
// clamped into the buffer (byte o of a pixel at position k is
// noise[clamp(k + o, 0, extent - 1)], in row o of its tip row's group), and
// both end at the table's cursor: rows of any coverage (empty, full,
// random), a wrap small enough to be crossed every few rows, a row count
// that is not a whole number of tasks, odd and narrow columns, positions
// that run past the buffer's end in the middle of a row, and positions past
// 2^31 (negative entries) and 2^32.
TEST_F(BrushNoise, DrawnBytesAreThoseThePositionsName) {
    using halideqk::adapters::FillNoiseBytes;
    using halideqk::adapters::FillNoiseBytesOnPool;
    using halideqk::adapters::FillNoiseIndexTable;
    using halideqk::adapters::NoiseCursor;
    using halideqk::adapters::DrawWidth;
    // Both draws where this processor runs the wide one.
    std::vector<DrawWidth> widths = {DrawWidth::Sixteen};
    if (halideqk::adapters::WidestDraw() == DrawWidth::ThirtyTwo) widths.push_back(DrawWidth::ThirtyTwo);
    conformance::Rng rng(17);
    std::vector<u8> noise(6000);
    for (u8 &b : noise) b = u8(rng());
    struct Band {
        int rows, columns;
        uint32_t step, wrap, start;
        int64_t extent;
    };
    std::vector<Band> bands = {Band{203, 1031, 1, 5000, 4321, 6000}, Band{64, 4096, 2, 5000, 0, 6000},
                               Band{40, 2047, 2, 0xFFFFFFF0u, 0xFFFFFF00u, 6000},
                               Band{37, 999, 1, 0x80000010u, 0x7FFFFF00u, 6000}, Band{70, 300, 2, 100, 90, 101},
                               Band{70, 300, 1, 100, 99, 100}};
    // Rows of every width up to two wide steps and a bit: each length of a
    // row's last few pixels.
    for (int columns = 1; columns <= 67; ++columns)
        for (uint32_t step : {1u, 2u}) bands.push_back(Band{9, columns, step, 3000, 17, 6000});
    for (const Band &b : bands) {
        Announce(noise, uint32_t(b.extent), b.wrap);
        const std::ptrdiff_t tipRowBytes = b.columns + 3;
        std::vector<u8> tip(size_t(b.rows) * size_t(tipRowBytes));
        for (int y = 0; y < b.rows; ++y)
            for (int x = 0; x < b.columns; ++x)
                tip[size_t(y) * size_t(tipRowBytes) + size_t(x)] = y % 7 == 3 ? 0 : y % 7 == 5 ? 1 : u8(rng() % 3 ? rng() : 0);
        const size_t pixels = size_t(b.rows) * size_t(b.columns);
        std::vector<int32_t> table(pixels);
        std::vector<u8> expected(pixels * b.step), one(expected.size(), 1), pool(expected.size(), 2);
        std::vector<uint32_t> starts(size_t(b.rows));
        const NoiseCursor from{b.start, reinterpret_cast<uintptr_t>(gNoiseData) + b.start};
        const NoiseCursor t = FillNoiseIndexTable(tip.data(), tipRowBytes, table.data(), b.rows, b.columns, b.step, from);
        for (size_t y = 0; y < size_t(b.rows); ++y)
            for (size_t x = 0; x < size_t(b.columns); ++x)
                for (uint32_t o = 0; o < b.step; ++o)
                    expected[(y * b.step + o) * size_t(b.columns) + x] =
                        noise[size_t(std::clamp<int64_t>(int64_t(table[y * size_t(b.columns) + x]) + o, 0, b.extent - 1))];
        const halideqk::adapters::NoiseBytes bytes{noise.data(), b.extent};
        for (DrawWidth width : widths) {
            const NoiseCursor a = FillNoiseBytes(tip.data(), tipRowBytes, one.data(), b.rows, b.columns, b.step,
                                                 from, bytes, width);
            const NoiseCursor c = FillNoiseBytesOnPool(tip.data(), tipRowBytes, pool.data(), starts.data(), b.rows,
                                                       b.columns, b.step, from, bytes, width);
            const std::string shape = std::to_string(b.rows) + "x" + std::to_string(b.columns) + " step " +
                                      std::to_string(b.step) + " width " + std::to_string(int(width));
            EXPECT_EQ(FirstDifference("calling thread", expected, one), "") << shape;
            EXPECT_EQ(FirstDifference("pool", expected, pool), "") << shape;
            EXPECT_EQ(a.position, t.position) << shape;
            EXPECT_EQ(a.address, t.address) << shape;
            EXPECT_EQ(c.position, t.position) << shape;
            EXPECT_EQ(c.address, t.address) << shape;
        }
    }
}

// A 256 x 256 record whose plane 0 holds the column (the tip value s) and
// plane 2 the value 255 everywhere (the colour tip), and a destination that
// holds 255 minus the row, so that the gap to 255 is the row: every pair of
// tip value and gap once.
struct PairRecord {
    static constexpr int N = 256;
    std::vector<u8> planes = std::vector<u8>(3 * N * N), dst = std::vector<u8>(N * N);
    BrushData record{planes.data(), N, N, N, 0, N * N};
    void reset() {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                planes[y * N + x] = u8(x);
                planes[N * N + y * N + x] = 0;
                planes[2 * N * N + y * N + x] = 255;
                dst[y * N + x] = u8(255 - y);
            }
    }
};

struct NoiseCase {
    const char *name;
    std::function<void(void *fn, PairRecord &r)> call;
};
template <typename Sig, typename F>
NoiseCase Case(const char *name, F f) {
    return {name, [f](void *fn, PairRecord &r) { f(reinterpret_cast<Sig *>(fn), r); }};
}
constexpr int N = PairRecord::N;
const std::vector<NoiseCase> &NoiseCases() {
    static const std::vector<NoiseCase> cases = {
        Case<AirbrushTip8>("AirbrushTip", [](auto fn, PairRecord &r) { fn(0, 0, 0, N, N, r.dst.data(), N, 255, 255, &r.record); }),
        Case<AirbrushTip8>("AirbrushTip", [](auto fn, PairRecord &r) { fn(0, 0, 0, N, N, r.dst.data(), N, 255, 77, &r.record); }),
        Case<CrossBrush8>("CrossBrush", [](auto fn, PairRecord &r) { fn(0, 1, 0, 0, N, N, r.dst.data(), N, &r.record); }),
        Case<BrushTip8>("MaxCrossBrush", [](auto fn, PairRecord &r) { fn(0, 1, 0, 0, N, N, r.dst.data(), N, 255, &r.record); }),
        Case<BrushTip8>("MaxCrossBrush", [](auto fn, PairRecord &r) { fn(0, 1, 0, 0, N, N, r.dst.data(), N, 180, &r.record); }),
        Case<CrossStamp8>("CrossStamp", [](auto fn, PairRecord &r) { fn(0, 1, 2, 0, 0, N, N, r.dst.data(), N, &r.record); }),
        Case<ScaleBrush>("ScaleBrush", [](auto fn, PairRecord &r) { fn(0, 1, 0, 0, N, N, 255, &r.record); }),
        Case<ScaleBrush>("ScaleBrush", [](auto fn, PairRecord &r) { fn(0, 1, 0, 0, N, N, 131, &r.record); }),
    };
    return cases;
}

// Every tip value against every gap, with the noise all one byte value, for
// each of the 256 values: a product that rounds one off changes the result
// for some noise byte, whichever pixel it is.
TEST_F(BrushNoise, EveryProductMatchesTheHostForEveryNoiseByte) {
    PairRecord host, plugin;
    std::vector<u8> noise(2 * N * N + 2);
    for (const NoiseCase &c : NoiseCases()) {
        void *ref = HostRoutine(c.name);
        for (const char *set : kSets) {
            void *cand = test::ThePlugin().routine(set, c.name);
            ASSERT_NE(cand, nullptr);
            int failures = 0;
            for (int z = 0; z < 256 && failures == 0; ++z) {
                std::fill(noise.begin(), noise.end(), u8(z));
                Announce(noise, uint32_t(noise.size() - 1), 1);
                host.reset();
                plugin.reset();
                c.call(ref, host);
                c.call(cand, plugin);
                const std::string difference =
                    FirstDifference("dst", host.dst, plugin.dst) + FirstDifference("planes", host.planes, plugin.planes);
                failures += !difference.empty();
                EXPECT_EQ(difference, "") << c.name << " " << set << " noise byte " << z;
            }
        }
    }
}

// One row of 300 covered pixels whose noise positions run from the start
// (below a wrap of 100) past a 100-byte buffer: CrossBrush reads byte 100
// there (its buffer is one byte longer), the others the last byte, 99.
TEST_F(BrushNoise, PositionsPastTheBufferReadItsLastByte) {
    constexpr int kColumns = 300;
    std::vector<u8> noise(101, 0);
    noise[99] = 1;
    noise[100] = 255;
    Announce(noise, 100, 100);
    std::vector<u8> planes(2 * kColumns, 254);
    BrushData record{planes.data(), 1, kColumns, kColumns, 0, kColumns};
    for (const char *set : kSets) {
        // CrossBrush over d = s = 254: the product is 1, so the noise byte
        // decides: 255 - ((1 + z) >> 8) is 254 only for z = 255.
        std::vector<u8> dst(kColumns, 254);
        Entry<CrossBrush8>(set, "CrossBrush")(0, 1, 0, 0, 1, kColumns, dst.data(), kColumns, &record);
        const uint32_t start = halideqk::adapters::NoiseStart(0, 0, dst.data(), 100);
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(dst[x], start + x >= 100 ? 254 : 255) << set << " column " << x << " start " << start;

        // ScaleBrush of s = 1 by 1: 1 + z reaches 256 only where z = 255,
        // which it never reads, so every pixel is 0.
        std::fill(planes.begin(), planes.begin() + kColumns, 1);
        Entry<ScaleBrush>(set, "ScaleBrush")(0, 1, 0, 0, 1, kColumns, 1, &record);
        for (int x = 0; x < kColumns; ++x) ASSERT_EQ(planes[kColumns + x], 0) << set << " column " << x;
        std::fill(planes.begin(), planes.end(), 254);
    }
}

// The same call repeated gives the same pixels; the same call on another
// destination address starts elsewhere in the noise.
TEST_F(BrushNoise, PositionsFollowTheCallNotTheRun) {
    PairRecord r;
    std::vector<u8> moved(N * N + 64);
    for (const char *set : kSets) {
        auto stamp = Entry<CrossStamp8>(set, "CrossStamp");
        r.reset();
        stamp(0, 1, 2, 0, 0, N, N, r.dst.data(), N, &r.record);
        const std::vector<u8> first = r.dst;
        r.reset();
        stamp(0, 1, 2, 0, 0, N, N, r.dst.data(), N, &r.record);
        EXPECT_EQ(r.dst, first) << set;
        r.reset();
        u8 *elsewhere = moved.data() + 17;
        std::copy(r.dst.begin(), r.dst.end(), elsewhere);
        stamp(0, 1, 2, 0, 0, N, N, elsewhere, N, &r.record);
        EXPECT_FALSE(std::equal(first.begin(), first.end(), elsewhere)) << set;
    }
}

// Every 8-bit routine that dithers, called on a 3 x 5 rectangle; a record of
// three 8 x 8 planes, the destination 8 x 8.
struct Dithered {
    const char *name;
    // (routine, dst, dstRowBytes, record, top, left, rows, columns)
    std::function<void(void *, u8 *, int, BrushData *, int, int, int, int)> call;
};
const std::vector<Dithered> &DitheredRoutines() {
    static const std::vector<Dithered> list = {
        {"AirbrushTip", [](void *fn, u8 *d, int drb, BrushData *b, int top, int left, int rows, int columns) {
             reinterpret_cast<AirbrushTip8 *>(fn)(0, top, left, rows, columns, d, drb, 200, 128, b);
         }},
        {"CrossBrush", [](void *fn, u8 *d, int drb, BrushData *b, int top, int left, int rows, int columns) {
             reinterpret_cast<CrossBrush8 *>(fn)(0, 1, top, left, rows, columns, d, drb, b);
         }},
        {"MaxCrossBrush", [](void *fn, u8 *d, int drb, BrushData *b, int top, int left, int rows, int columns) {
             reinterpret_cast<BrushTip8 *>(fn)(0, 1, top, left, rows, columns, d, drb, 200, b);
         }},
        {"CrossStamp", [](void *fn, u8 *d, int drb, BrushData *b, int top, int left, int rows, int columns) {
             reinterpret_cast<CrossStamp8 *>(fn)(0, 1, 2, top, left, rows, columns, d, drb, b);
         }},
        {"ScaleBrush", [](void *fn, u8 *, int, BrushData *b, int top, int left, int rows, int columns) {
             reinterpret_cast<ScaleBrush *>(fn)(0, 1, top, left, rows, columns, 200, b);
         }},
    };
    return list;
}

// Rectangles too tall for one band of noise bytes (8200 columns take bands
// of 128 rows): the positions run on across bands exactly as the
// host's single scan does.  Host and plug-in run on the same memory, since
// the noise start follows the address.
TEST_F(BrushNoise, TallRectanglesMatchTheHostAcrossBands) {
    constexpr int kRows = 300, kColumns = 8200;
    conformance::Rng rng(9);
    std::vector<u8> planes(3 * size_t(kRows) * kColumns), dst(size_t(kRows) * kColumns);
    for (auto &b : planes) b = rng() % 5 ? u8(rng()) : 0;
    for (auto &b : dst) b = u8(rng());
    BrushData record{planes.data(), kRows, kColumns, kColumns, 0, uint32_t(kRows) * kColumns};
    const std::vector<u8> planesBefore = planes, dstBefore = dst;
    for (const Dithered &r : DitheredRoutines()) {
        planes = planesBefore;
        dst = dstBefore;
        r.call(HostRoutine(r.name), dst.data(), kColumns, &record, 0, 0, kRows, kColumns);
        const std::vector<u8> hostPlanes = planes, hostDst = dst;
        for (const char *set : kSets) {
            planes = planesBefore;
            dst = dstBefore;
            r.call(test::ThePlugin().routine(set, r.name), dst.data(), kColumns, &record, 0, 0, kRows, kColumns);
            EXPECT_EQ(FirstDifference("dst", hostDst, dst) + FirstDifference("planes", hostPlanes, planes), "")
                << r.name << " " << set;
        }
    }
}

// The rules that pin each formula, on one pixel (tip s in plane 0, colour k
// in plane 2, ratio in plane 1), under random noise.
template <typename T>
struct Pixel {
    T planes[3] = {};
    T dst = 0;
    BrushData record{reinterpret_cast<uint8_t *>(planes), 1, 1, sizeof(T), 0, sizeof(T)};
};

TEST_F(BrushNoise, TheFormulasKeepTheirFixedPoints) {
    std::vector<u8> noise(4096);
    conformance::Rng rng(5);
    for (auto &b : noise) b = u8(rng());
    Announce(noise, uint32_t(noise.size() - 1), 3000);
    for (const char *set : kSets) {
        for (int d = 0; d < 256; d += 15) {
            Pixel<u8> p;
            // The airbrush at full tip and strength reaches the target exactly.
            p.planes[0] = 255;
            p.dst = u8(d);
            Entry<AirbrushTip8>(set, "AirbrushTip")(0, 0, 0, 1, 1, &p.dst, 1, 77, 255, &p.record);
            EXPECT_EQ(p.dst, 77) << set << " d " << d;
            // Over an empty destination CrossBrush gives the tip and a full ratio.
            p.planes[0] = u8(d | 1);
            p.dst = 0;
            Entry<CrossBrush8>(set, "CrossBrush")(0, 1, 0, 0, 1, 1, &p.dst, 1, &p.record);
            EXPECT_EQ(p.dst, d | 1) << set;
            EXPECT_EQ(p.planes[1], 255) << set;
            // A full tip raises to the level, or stamps the colour.
            p.planes[0] = 255;
            p.dst = u8(d / 2);
            Entry<BrushTip8>(set, "MaxCrossBrush")(0, 1, 0, 0, 1, 1, &p.dst, 1, 200, &p.record);
            EXPECT_EQ(p.dst, 200) << set << " d " << d;
            p.planes[2] = u8(d);
            p.dst = u8(255 - d);
            Entry<CrossStamp8>(set, "CrossStamp")(0, 1, 2, 0, 0, 1, 1, &p.dst, 1, &p.record);
            EXPECT_EQ(p.dst, d) << set;
            // Scaling by 255 keeps the tip.
            p.planes[0] = u8(d);
            Entry<ScaleBrush>(set, "ScaleBrush")(0, 1, 0, 0, 1, 1, 255, &p.record);
            EXPECT_EQ(p.planes[1], d) << set;
        }
        Pixel<u16> q;
        q.planes[0] = 16384;
        Entry<CrossBrush16>(set, "CrossBrush16")(0, 1, 0, 0, 1, 1, &q.dst, 2, &q.record);
        EXPECT_EQ(q.dst, 16384) << set;
        EXPECT_EQ(q.planes[1], 32768) << set;
        Entry<CrossBrush16>(set, "CrossBrush16")(0, 1, 0, 0, 1, 1, &q.dst, 2, &q.record);
        EXPECT_EQ(q.dst, 24576) << set;
        EXPECT_EQ(q.planes[1], 21845) << set;
        q.planes[0] = 32768;
        q.planes[2] = 1234;
        Entry<CrossStamp16>(set, "CrossStamp16")(0, 1, 2, 0, 0, 1, 1, &q.dst, 2, &q.record);
        EXPECT_EQ(q.dst, 1234) << set;
        Entry<AirbrushTip16>(set, "AirbrushTip16")(0, 0, 0, 1, 1, &q.dst, 2, 30000, 32768, &q.record);
        EXPECT_EQ(q.dst, 30000) << set;
        Entry<ScaleBrush>(set, "ScaleBrush16")(0, 1, 0, 0, 1, 1, 32768, &q.record);
        EXPECT_EQ(q.planes[1], 32768) << set;
    }
}

// Runs every dithering routine of both sets (rows x columns) and expects the
// record and the destination unchanged.
void ExpectNothingWritten(int rows, int columns, BrushData *withRecord = nullptr) {
    std::vector<u8> planes(3 * 64), dst(64);
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = u8(i * 7 + 1);
    for (size_t i = 0; i < dst.size(); ++i) dst[i] = u8(i * 5);
    BrushData record{planes.data(), 8, 8, 8, 0, 64};
    BrushData *b = withRecord ? withRecord : &record;
    const std::vector<u8> planesBefore = planes, dstBefore = dst;
    for (const Dithered &r : DitheredRoutines()) {
        for (const char *set : kSets) {
            r.call(test::ThePlugin().routine(set, r.name), dst.data(), 8, b, 1, 1, rows, columns);
            EXPECT_EQ(planes, planesBefore) << r.name << " " << set;
            EXPECT_EQ(dst, dstBefore) << r.name << " " << set;
        }
    }
}

TEST_F(BrushNoise, WithoutANoiseBufferNothingIsWritten) {
    std::vector<u8> noise(256, 9);
    Announce(noise, 0, 0);
    ExpectNothingWritten(3, 5);
    Announce(noise, 256, 0);  // no wrap distance
    ExpectNothingWritten(3, 5);
    Announce(noise, 0, 100);  // no bytes
    ExpectNothingWritten(3, 5);
    test::AnnounceNoise(nullptr, 0, 0);  // as before the host announced any
    ExpectNothingWritten(3, 5);
}

TEST_F(BrushNoise, EmptyRectanglesAndMissingRecordsWriteNothing) {
    for (auto [rows, columns] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -4}, {-3, -3}}) ExpectNothingWritten(rows, columns);
    std::vector<u8> dst(64, 3);
    for (const Dithered &r : DitheredRoutines())
        for (const char *set : kSets) r.call(test::ThePlugin().routine(set, r.name), dst.data(), 8, nullptr, 1, 1, 3, 5);
    EXPECT_EQ(dst, std::vector<u8>(64, 3));
}

// A sanitizer's allocator reports an allocation the address-space limit
// refuses instead of returning null, so this runs in plain builds only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QK_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QK_SANITIZER_ALLOCATOR 1
#endif
#if !defined(QK_SANITIZER_ALLOCATOR)
// Calls CrossStamp on rows of 2^22 pixels (all rows at the same address, so
// the images stay small), whose noise bytes for a band of 128 such rows need
// 512 MiB, with the address space limited to 256 MiB more than is mapped;
// exits with 0 if nothing was written.
[[noreturn]] void CrossStampWithLittleAddressSpace() {
    constexpr int kColumns = 1 << 22;
    std::vector<u8> planes(3 * size_t(kColumns), 100);
    BrushData record{planes.data(), 200, kColumns, 0, 0, kColumns};
    std::vector<u8> dst(kColumns, 50);
    size_t mapped = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu", &mapped) != 1) mapped = 0;
        std::fclose(f);
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(mapped) * 4096 + (rlim_t(1) << 28);
    setrlimit(RLIMIT_AS, &limit);
    for (const char *set : kSets)
        Entry<CrossStamp8>(set, "CrossStamp")(0, 1, 2, 0, 0, 200, kColumns, dst.data(), 0, &record);
    const bool untouched = std::all_of(dst.begin(), dst.end(), [](u8 v) { return v == 50; }) &&
                           std::all_of(planes.begin(), planes.end(), [](u8 v) { return v == 100; });
    std::exit(untouched ? 0 : 1);
}

// With too little address space for the noise bytes the routine writes
// nothing (in a child process, whose address space is limited).
TEST(BrushNoiseDeathTest, ATableThatCannotBeAllocatedWritesNothing) {
    test::ThePlugin();
    EXPECT_EXIT(CrossStampWithLittleAddressSpace(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
