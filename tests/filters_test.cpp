// Neighbourhood filters: the host's routines against both sets on flat,
// extreme and checkered images, every weighted radius, sharpen more on few
// rows inside guard pages, the values the formulas pin down, missing record
// parts, and the ratio table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adapters/signatures.h"
#include "conformance/cases.h"  // with the filter cases
#include "conformance/guarded_buffer.h"
#include "host/routines.h"
#include "kernels/filter/simple_filter_data.h"
#include "tables/hypot_table.h"
#include "tests/plugin_entries.h"

namespace {

using namespace halideqk::sig;
using test::Entry;
using test::HostRoutine;
using test::kSets;

template <typename T>
constexpr T kTop = sizeof(T) == 1 ? T(255) : sizeof(T) == 2 ? T(32768) : T(1);

// A bordered source of rows x columns (border 1 unless given), packed, with
// pixel (x, y) at data()[(y + b) * stride + x + b].
template <typename T>
struct Source {
    int rows, columns, border, stride;
    std::vector<T> v;
    Source(int r, int c, int b = 1) : rows(r), columns(c), border(b), stride(c + 2 * b), v(size_t(r + 2 * b) * (c + 2 * b)) {}
    T &at(int x, int y) { return v[size_t(y + border) * stride + x + border]; }
    const T *origin() const { return v.data() + size_t(border) * stride + border; }
    int rowBytes() const { return stride * int(sizeof(T)); }
    template <typename F>
    void fill(F f) {
        for (int y = -border; y < rows + border; ++y)
            for (int x = -border; x < columns + border; ++x) at(x, y) = f(x, y);
    }
};

// Runs the filter `fn` over `src` into a destination that starts as `dst`.
template <typename T>
std::vector<T> Filtered(void *fn, const Source<T> &src, std::vector<T> dst, SimpleFilterData *record) {
    reinterpret_cast<void (*)(const T *, T *, int, int, int, int, SimpleFilterData *)>(fn)(
        src.origin(), dst.data(), src.rows, src.columns, src.rowBytes(), src.columns * int(sizeof(T)), record);
    return dst;
}

// ---- every filter on images whose values sit at the ends of the range

struct Pattern {
    const char *name;
    std::function<double(int x, int y)> value;  // in 0..1 of the range
};

const Pattern kPatterns[] = {
    {"zero", [](int, int) { return 0.0; }},
    {"max", [](int, int) { return 1.0; }},
    {"mid", [](int, int) { return 0.5; }},
    {"checkerboard", [](int x, int y) { return double((x + y) & 1); }},
    {"stripes", [](int x, int) { return double((x / 3) & 1); }},
    {"step", [](int x, int y) { return x + y > 40 ? 1.0 : 0.0; }},
};

template <typename T>
T Scaled(double f) {
    if constexpr (std::is_same_v<T, float>) return float(f);
    else return T(std::lround(f * kTop<T>));
}

template <typename T>
void ExpectExtremesMatch(const std::string &name) {
    void *reference = HostRoutine(name);
    ASSERT_NE(reference, nullptr);
    conformance::Rng rng(5);
    conformance::FilterRecord record(rng, 1, sizeof(T) == 2);
    for (const Pattern &p : kPatterns) {
        for (auto [rows, columns] : {std::pair{1, 1}, {63, 40}, {64, 64}, {65, 65}, {129, 70}}) {
            Source<T> src(rows, columns);
            src.fill([&](int x, int y) { return Scaled<T>(p.value(x, y)); });
            std::vector<T> start(size_t(rows) * columns);
            for (size_t i = 0; i < start.size(); ++i) start[i] = Scaled<T>(i % 7 / 6.0);
            const std::vector<T> expected = Filtered(reference, src, start, record.get());
            for (const char *set : kSets) {
                const std::vector<T> got = Filtered(test::ThePlugin().routine(set, name), src, start, record.get());
                EXPECT_EQ(0, std::memcmp(expected.data(), got.data(), expected.size() * sizeof(T)))
                    << set << " " << p.name << " " << rows << "x" << columns;
            }
        }
    }
}

class FilterExtremes : public ::testing::TestWithParam<const host::RoutineInfo *> {};

TEST_P(FilterExtremes, MatchTheHostInBothSets) {
    const std::string sig = GetParam()->signature, name = GetParam()->name;
    if (sig == "Filter8") ExpectExtremesMatch<u8>(name);
    if (sig == "Filter16") ExpectExtremesMatch<u16>(name);
    if (sig == "FilterF") ExpectExtremesMatch<float>(name);
}

std::vector<const host::RoutineInfo *> FilterRoutines() {
    std::vector<const host::RoutineInfo *> v;
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (std::string(r.signature).rfind("Filter", 0) == 0) v.push_back(&r);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterExtremes, ::testing::ValuesIn(FilterRoutines()),
                         [](const auto &info) { return std::string(info.param->name); });

// ---- weighted filters: every radius from 0 to 24, and 40

TEST(WeightedFilters, EveryRadiusMatchesTheHostInBothSets) {
    conformance::Rng rng(11);
    for (const char *name : {"WeightedRow", "WeightedCol"}) {
        void *reference = HostRoutine(name);
        ASSERT_NE(reference, nullptr);
        for (int r = 0; r <= 41; ++r) {
            if (r > 24 && r != 40) continue;
            conformance::FilterRecord record(rng, r, false);
            Source<u8> src(37, 45, r);
            src.fill([&](int, int) { return u8(rng()); });
            const std::vector<u8> start(37 * 45, 9);
            const std::vector<u8> expected = Filtered(reference, src, start, record.get());
            for (const char *set : kSets)
                EXPECT_EQ(expected, Filtered(test::ThePlugin().routine(set, name), src, start, record.get()))
                    << set << " " << name << record.describe();
        }
    }
}

// ---- sharpen more inside guard pages: the source is exactly the
// rectangle and its one-pixel border, the destination exactly the
// rectangle, each against a guard page on either side.

template <typename T>
void ExpectSharpenMoreStaysInside(const char *name, std::initializer_list<int> rowCounts,
                                  std::initializer_list<int> columnCounts) {
    void *reference = HostRoutine(name);
    ASSERT_NE(reference, nullptr);
    conformance::Rng rng(3);
    for (int rows : rowCounts) {
        for (int columns : columnCounts) {
            for (auto align : conformance::kAligns) {
                conformance::BorderedSource<T> src({rows, columns}, (columns + 2) * int(sizeof(T)), 1, align, rng);
                conformance::ImagePair<T> dst(conformance::PlaneLayout<T>(rows, columns, columns * int(sizeof(T))), align, rng);
                using Fn = void(const T *, T *, int, int, int, int, SimpleFilterData *);
                reinterpret_cast<Fn *>(reference)(src.ref(), dst.ref(), rows, columns, (columns + 2) * int(sizeof(T)),
                                                  columns * int(sizeof(T)), nullptr);
                for (const char *set : kSets) {
                    reinterpret_cast<Fn *>(test::ThePlugin().routine(set, name))(
                        src.cand(), dst.cand(), rows, columns, (columns + 2) * int(sizeof(T)),
                        columns * int(sizeof(T)), nullptr);
                    EXPECT_EQ("", dst.difference("dst")) << set << " " << rows << "x" << columns;
                }
            }
        }
    }
}

TEST(SharpenMore, FewRowsStayInsideTheRectangleAtEveryDepth) {
    const auto rows = {1, 2, 63, 64, 65, 128, 129};
    const auto columns = {1, 15, 16, 33};
    ExpectSharpenMoreStaysInside<u8>("SharpenMoreRect", rows, columns);
    ExpectSharpenMoreStaysInside<u16>("SharpenMoreRectDeep", rows, columns);
    ExpectSharpenMoreStaysInside<float>("SharpenMoreRectFloat", rows, columns);
}

// Rows wider than the integer forms' widest tile (7936 bytes, 3968 16-bit
// samples) go in several tiles, the last moved left to end at the last
// column.
TEST(SharpenMore, WideRowsInSeveralTilesStayInside) {
    ExpectSharpenMoreStaysInside<u8>("SharpenMoreRect", {2, 65}, {7936, 7937, 8001, 16000});
    ExpectSharpenMoreStaysInside<u16>("SharpenMoreRectDeep", {2, 65}, {3968, 3969, 4001, 8000});
}

// ---- values the formulas pin down, read off the plug-in

// One destination pixel from a 3x3 window given row by row.
template <typename T>
T OnePixel(const char *set, const char *name, std::initializer_list<T> window, SimpleFilterData *record = nullptr,
           T start = T(0)) {
    Source<T> src(1, 1);
    auto it = window.begin();
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) src.at(x, y) = *it++;
    return Filtered(test::ThePlugin().routine(set, name), src, std::vector<T>{start}, record)[0];
}

TEST(FilterRules, ThreeByThreeValues) {
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        EXPECT_EQ(255, OnePixel<u8>(set, "SharpenRect", {0, 0, 0, 0, 255, 0, 0, 0, 0}));
        EXPECT_EQ(0, OnePixel<u8>(set, "SharpenRect", {255, 255, 255, 255, 0, 255, 255, 255, 255}));
        EXPECT_EQ(1, OnePixel<u8>(set, "BlurRect", {0, 0, 0, 0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(1, OnePixel<u8>(set, "BlurRect", {0, 4, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(1, OnePixel<u8>(set, "BlurMoreRect", {7, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(0, OnePixel<u8>(set, "BlurMoreRect", {0, 0, 6, 0, 0, 0, 0, 0, 0}));
        const std::initializer_list<u8> centre200 = {0, 0, 0, 0, 200, 0, 0, 0, 0};
        EXPECT_EQ(128, OnePixel<u8>(set, "HighPassRect", centre200, nullptr, u8(200)));
        EXPECT_EQ(255, OnePixel<u8>(set, "HighPassRect", centre200, nullptr, u8(0)));
        EXPECT_EQ(0, OnePixel<u8>(set, "HighPassRect", {0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, u8(200)));
        EXPECT_EQ(16384, OnePixel<u16>(set, "HighPassRectDeep", {0, 0, 0, 0, 99, 0, 0, 0, 0}, nullptr, u16(99)));
        EXPECT_EQ(32768, OnePixel<u16>(set, "HighPassRectDeep", {0, 0, 0, 0, 32768, 0, 0, 0, 0}, nullptr, u16(0)));
        for (const char *name : {"BlurRect", "BlurMoreRect", "SharpenRect", "SharpenMoreRect", "FacetAverage"})
            for (u8 c : {0, 1, 128, 254, 255}) EXPECT_EQ(c, OnePixel<u8>(set, name, {c, c, c, c, c, c, c, c, c})) << name;
        for (const char *name : {"BlurRectDeep", "BlurMoreRectDeep", "SharpenRectDeep", "SharpenMoreRectDeep"})
            for (u16 c : {0, 1, 16384, 32767, 32768})
                EXPECT_EQ(c, OnePixel<u16>(set, name, {c, c, c, c, c, c, c, c, c})) << name;
        for (const char *name : {"BlurRectFloat", "BlurMoreRectFloat", "SharpenRectFloat", "SharpenMoreRectFloat"})
            EXPECT_NEAR(0.3f, OnePixel<float>(set, name, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}), 1e-6f)
                << name;
    }
}

TEST(FilterRules, EdgeAndContourValues) {
    std::vector<u8> table(256);
    for (int i = 0; i < 256; ++i) table[i] = u8(255 - i);
    std::vector<u16> deepTable(4097);
    for (int i = 0; i < 4097; ++i) deepTable[i] = u16(i * 13 % 60000);
    SimpleFilterData record{};
    record.param = reinterpret_cast<uintptr_t>(table.data());
    record.param2 = reinterpret_cast<uintptr_t>(deepTable.data());
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        // p = 100, q = 0: m = 100; p = q = 100: m = (23170 * 100) >> 14 = 141.
        EXPECT_EQ(255 - 100, OnePixel<u8>(set, "SobelRect", {0, 0, 20, 0, 0, 30, 0, 0, 20}, &record));
        EXPECT_EQ(255 - 141, OnePixel<u8>(set, "SobelRect", {0, 0, 0, 0, 0, 50, 0, 50, 0}, &record));
        EXPECT_EQ(255, OnePixel<u8>(set, "SobelRect", {9, 9, 9, 9, 9, 9, 9, 9, 9}, &record));
        // gx = 6, gy = 8: m = 10, i = 1, f = 2: table[1] + (2 (table[2] - table[1]) + 4) / 8.
        const int t1 = deepTable[1], t2 = deepTable[2];
        EXPECT_EQ(u16(t1 + (2 * (t2 - t1) + 4) / 8),
                  OnePixel<u16>(set, "SobelRectDeep", {0, 0, 0, 0, 0, 3, 0, 4, 0}, &record));
        // A vertical step from 0 to 32768: gx = 131072, m = 32768, table[4095].
        EXPECT_EQ(deepTable[4095], OnePixel<u16>(set, "SobelRectDeep", {0, 0, 32768, 0, 0, 32768, 0, 0, 32768}, &record));
        EXPECT_EQ(deepTable[0], OnePixel<u16>(set, "SobelRectDeep", {7, 7, 7, 7, 7, 7, 7, 7, 7}, &record));

        // Contour at L = 128: 200 beside a 100 is on it.  A 100 among 200s is
        // on the contour of U = 150, not of U = 255.
        std::vector<u8> marks(256, 0);
        marks[255] = 9;
        marks[0] = 3;
        SimpleFilterData contour{};
        contour.table = marks.data();
        contour.param = 0x1234500 | 128;
        contour.param2 = 255;
        EXPECT_EQ(9, OnePixel<u8>(set, "TraceContourRect", {0, 200, 0, 100, 200, 200, 0, 200, 0}, &contour));
        EXPECT_EQ(3, OnePixel<u8>(set, "TraceContourRect", {0, 200, 0, 200, 100, 200, 0, 200, 0}, &contour));
        contour.param2 = 0xFF00 | 150;
        EXPECT_EQ(9, OnePixel<u8>(set, "TraceContourRect", {0, 200, 0, 200, 100, 200, 0, 200, 0}, &contour));
        // Diagonals are not looked at.
        EXPECT_EQ(3, OnePixel<u8>(set, "TraceContourRect", {0, 130, 0, 130, 130, 130, 0, 130, 0}, &contour));

        // Direction 4 is the pixel itself; 200 counts as 8, the lower right.
        const std::initializer_list<u8> w = {10, 20, 30, 40, 50, 60, 70, 80, 5};
        EXPECT_EQ(50, OnePixel<u8>(set, "DiffuseDarkenRect", w, nullptr, u8(4)));
        EXPECT_EQ(5, OnePixel<u8>(set, "DiffuseDarkenRect", w, nullptr, u8(200)));
        EXPECT_EQ(50, OnePixel<u8>(set, "DiffuseLightenRect", w, nullptr, u8(200)));
        EXPECT_EQ(50, OnePixel<u8>(set, "DiffuseLightenRect", w, nullptr, u8(0)));
        EXPECT_EQ(20, OnePixel<u8>(set, "DiffuseDarkenRect", w, nullptr, u8(1)));
    }
}

// Every gradient pair below saturation: the ratio index, its table entry and
// the truncated product all show in the output.  The two gradients always
// have the same parity; a window with only the right, lower and two right
// corner pixels set gives any such pair (gx = 2 right + ur + lr,
// gy = 2 down + lr - ur).
TEST(SobelRect, EveryGradientPairMatchesTheHost) {
    std::vector<u8> table(256);
    for (int i = 0; i < 256; ++i) table[i] = u8(i * 7 + 3);
    SimpleFilterData record{};
    record.param = reinterpret_cast<uintptr_t>(table.data());
    void *reference = HostRoutine("SobelRect");
    ASSERT_NE(reference, nullptr);
    // One row of 1x1 windows side by side would share pixels, so each pair
    // gets its own 3x3 source.
    std::vector<std::array<u8, 9>> windows;
    for (int gx = 0; gx <= 300; ++gx)
        for (int gy = gx % 2; gy <= 300; gy += 2) {
            const int odd = gx % 2;
            windows.push_back({0, 0, u8(0), 0, 0, u8(gx / 2), 0, u8(gy / 2), u8(odd)});
        }
    for (const char *set : kSets) {
        int bad = 0;
        for (const auto &w : windows) {
            Source<u8> src(1, 1);
            for (int k = 0; k < 9; ++k) src.at(k % 3 - 1, k / 3 - 1) = w[k];
            const u8 expected = Filtered(reference, src, std::vector<u8>{0}, &record)[0];
            const u8 got = Filtered(test::ThePlugin().routine(set, "SobelRect"), src, std::vector<u8>{0}, &record)[0];
            bad += expected != got;
        }
        EXPECT_EQ(0, bad) << set << " of " << windows.size() << " pairs";
    }
}

TEST(FilterRules, FacetValues) {
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        EXPECT_EQ(248, OnePixel<u8>(set, "FacetVariance", {0, 255, 0, 255, 0, 255, 0, 255, 255}));
        EXPECT_EQ(31978, OnePixel<u16>(set, "FacetVarianceDeep", {0, 32768, 0, 32768, 0, 32768, 0, 32768, 32768}));
        EXPECT_EQ(0, OnePixel<u8>(set, "FacetVariance", {77, 77, 77, 77, 77, 77, 77, 77, 77}));
        // A flat float window gives 0 up to the rounding of its sums, never NaN.
        EXPECT_NEAR(0.0f, OnePixel<float>(set, "FacetVarianceFloat", {.3f, .3f, .3f, .3f, .3f, .3f, .3f, .3f, .3f}), 1e-3f);
        for (float c : {0.1f, 0.7f, 1.0f, 0.123f})
            EXPECT_FALSE(std::isnan(OnePixel<float>(set, "FacetVarianceFloat", {c, c, c, c, c, c, c, c, c}))) << c;
        EXPECT_EQ(4, OnePixel<u8>(set, "FacetSelect", {6, 6, 6, 6, 6, 6, 6, 6, 6}));
        EXPECT_EQ(0, OnePixel<u8>(set, "FacetSelect", {1, 6, 6, 6, 6, 6, 6, 6, 6}));
        EXPECT_EQ(5, OnePixel<u8>(set, "FacetSelect", {6, 6, 6, 2, 6, 2, 6, 6, 6}));
        EXPECT_EQ(5, OnePixel<u16>(set, "FacetSelectDeep", {6, 6, 6, 2, 6, 2, 6, 6, 6}));
        EXPECT_EQ(8.0f, OnePixel<float>(set, "FacetSelectFloat", {.6f, .6f, .6f, .6f, .6f, .6f, .6f, .6f, .1f}));
        EXPECT_EQ(28, OnePixel<u8>(set, "FacetAverage", {0, 0, 0, 0, 0, 0, 0, 0, 255}));  // (255 + 4) / 9
        EXPECT_EQ(29, OnePixel<u8>(set, "FacetAverage", {0, 0, 0, 0, 0, 0, 0, 6, 255}));  // (261 + 4) / 9
    }
}

TEST(FilterRules, WeightedValues) {
    std::vector<uint8_t> bytes(halideqk::FilterDataBytes(1));
    auto *record = reinterpret_cast<SimpleFilterData *>(bytes.data());
    auto setWeights = [&](int r, std::vector<int32_t> w) {
        record->radius = r;
        std::memcpy(const_cast<int32_t *>(halideqk::FilterWeights(record)), w.data(), w.size() * 4);
    };
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        Source<u8> src(1, 1);
        src.fill([](int x, int) { return u8(x == -1 ? 255 : x == 0 ? 0 : 10); });
        setWeights(1, {-256, 512, 0});  // (-65280 + 128) >> 8, low byte
        EXPECT_EQ(1, Filtered(test::ThePlugin().routine(set, "WeightedRow"), src, {7}, record)[0]);
        setWeights(1, {64, 128, 64});  // (255 + 10 + 2) / 4, rounded
        EXPECT_EQ(66, Filtered(test::ThePlugin().routine(set, "WeightedRow"), src, {7}, record)[0]);
        Source<u8> tall(1, 1, 0);
        tall.at(0, 0) = 173;
        setWeights(0, {256});
        EXPECT_EQ(173, Filtered(test::ThePlugin().routine(set, "WeightedCol"), tall, {7}, record)[0]);
    }
}

TEST(FilterRules, MinOrMax3) {
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        SimpleFilterData record{};
        const u8 a = 20, b = 10, c = 30;
        u8 out = 0;
        Entry<MinOrMax3_8>(set, "MinOrMax3")(&a, &b, &c, &out, 1, 1, 1, 1, 1, 1, &record);
        EXPECT_EQ(10, out);
        record.param = uint64_t(1) << 56;  // any non-zero value selects the maximum
        Entry<MinOrMax3_8>(set, "MinOrMax3")(&a, &b, &c, &out, 1, 1, 1, 1, 1, 1, &record);
        EXPECT_EQ(30, out);
        const u16 big = 32768, one = 1;
        u16 deepOut = 0;
        Entry<MinOrMax3_16>(set, "MinOrMax3Deep")(&one, &big, &one, &deepOut, 1, 1, 2, 2, 2, 2, &record);
        EXPECT_EQ(32768, deepOut);
        // A NaN first operand of a step is dropped, a NaN second operand kept.
        const float nan = std::numeric_limits<float>::quiet_NaN(), half = 0.5f, quarter = 0.25f;
        float f = 0;
        Entry<MinOrMax3F>(set, "MinOrMax3Float")(&nan, &half, &quarter, &f, 1, 1, 4, 4, 4, 4, &record);
        EXPECT_EQ(0.5f, f);
        Entry<MinOrMax3F>(set, "MinOrMax3Float")(&half, &quarter, &nan, &f, 1, 1, 4, 4, 4, 4, &record);
        EXPECT_TRUE(std::isnan(f));
        // The destination may be one of the sources.
        u8 p[3] = {5, 50, 9};
        record.param = 0;
        Entry<MinOrMax3_8>(set, "MinOrMax3")(p, p + 1, p + 2, p + 1, 1, 1, 1, 1, 1, 1, &record);
        EXPECT_EQ(5, p[1]);
        // Maximum folds the source into the destination.
        u8 d = 7;
        const u8 s = 200;
        Entry<SrcDst8>(set, "MaximumRect")(&s, &d, 1, 1, 1, 1);
        EXPECT_EQ(200, d);
        Entry<SrcDst8>(set, "MinimumRect")(&a, &d, 1, 1, 1, 1);
        EXPECT_EQ(20, d);
    }
}

// ---- what a routine needs from the record is missing: nothing is written

TEST(FilterRecord, MissingPartsWriteNothing) {
    Source<u8> src(4, 4, 2);
    src.fill([](int x, int y) { return u8(x * 40 + y); });
    const std::vector<u8> start(16, 77);
    SimpleFilterData empty{};
    std::vector<uint8_t> bytes(halideqk::FilterDataBytes(0));
    auto *negative = reinterpret_cast<SimpleFilterData *>(bytes.data());
    for (const char *set : kSets) {
        SCOPED_TRACE(set);
        for (const char *name : {"SobelRect", "TraceContourRect", "WeightedRow", "WeightedCol"})
            EXPECT_EQ(start, Filtered(test::ThePlugin().routine(set, name), src, start, nullptr)) << name;
        EXPECT_EQ(start, Filtered(test::ThePlugin().routine(set, "SobelRect"), src, start, &empty));
        EXPECT_EQ(start, Filtered(test::ThePlugin().routine(set, "TraceContourRect"), src, start, &empty));
        Source<u16> deep(4, 4);
        EXPECT_EQ(std::vector<u16>(16, 5), Filtered(test::ThePlugin().routine(set, "SobelRectDeep"), deep,
                                               std::vector<u16>(16, 5), &empty));
        for (int radius : {-1, -1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            negative->radius = radius;
            EXPECT_EQ(start, Filtered(test::ThePlugin().routine(set, "WeightedRow"), src, start, negative)) << radius;
        }
        // The 3x3 filters do not read the record at all.
        EXPECT_NE(start, Filtered(test::ThePlugin().routine(set, "BlurRect"), src, start, nullptr));
    }
}

TEST(HypotTable, EveryEntryIsTheRoundedLength) {
    const auto table = halideqk::MakeHypotTable();
    for (int i = 0; i <= 256; ++i) {
        const long double exact = 16384.0L * std::sqrt(1.0L + (i / 256.0L) * (i / 256.0L));
        EXPECT_EQ(std::lround(double(exact)), table[i]) << i;
    }
    // One copy per routine set, exported with the set.
    for (const char *symbol :
         {"_ZN12halide_sse4110HypotTableE", "_ZN11halide_avx210HypotTableE", "_ZN13halide_avx51210HypotTableE"}) {
        const void *p = test::ThePlugin().symbol(symbol);
        ASSERT_NE(p, nullptr) << symbol;
        EXPECT_EQ(0, std::memcmp(p, table.data(), sizeof table)) << symbol;
    }
}

}  // namespace
