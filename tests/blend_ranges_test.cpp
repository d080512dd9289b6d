// Blend-if ranges: the rules that pin each form's formula, on both routine
// sets and the host's routines, table-driven over the six forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adapters/signatures.h"
#include "host/range_call.h"
#include "tests/plugin_entries.h"

namespace {

using namespace halideqk::sig;

constexpr int kRows = 37, kColumns = 70, kRowBytes = 80;

// Planes of one call: up to four sources, the destination and the extra mask.
struct RangePlanes {
    std::vector<u8> src[4], dst, mask;
    int nullSource = -1;  // a source passed as null, or none
    bool nullMask = false;
    const u8 *s(int k) const { return k == nullSource ? nullptr : src[k].data(); }
    const u8 *m() const { return nullMask ? nullptr : mask.data(); }
    explicit RangePlanes(unsigned seed) {
        for (auto *p : {&src[0], &src[1], &src[2], &src[3], &dst, &mask}) {
            p->resize(kRows * kRowBytes);
            for (u8 &v : *p) v = u8((seed = seed * 1103515245u + 12345u) >> 16);
        }
    }
};

// One form: its name, source count, whether it takes the extra mask, and how
// its entry is called on RangePlanes.
struct RangeForm {
    const char *name;
    int sources;
    bool masked;
    std::function<void(void *, RangePlanes &, const u8 (*)[256])> call;
};

// Every form calls its entry with all its planes, flags 7 and level -3.
template <typename Sig, int Sources, bool Masked>
RangeForm Form(const char *name) {
    return {name, Sources, Masked, [](void *fn, RangePlanes &p, const u8(*t)[256]) {
                u8 *planes[6] = {};
                for (int k = 0; k < Sources; ++k) planes[k] = const_cast<u8 *>(p.s(k));
                planes[Sources] = p.dst.data();
                if (Masked) planes[Sources + 1] = const_cast<u8 *>(p.m());
                host::CallRange<Sources, Masked>(reinterpret_cast<Sig *>(fn), planes, kRows, kColumns, kRowBytes,
                                                 kRowBytes, kRowBytes, t, 7u, i16(-3));
            }};
}

const std::vector<RangeForm> &Forms() {
#define RANGE_FORM(Name, Sources, Masked) Form<Name, Sources, Masked>(#Name),
    static const std::vector<RangeForm> forms = {HOST_RANGE_FORMS(RANGE_FORM)};
#undef RANGE_FORM
    return forms;
}

// The host's routine and both sets' entries of one form.
std::vector<std::pair<std::string, void *>> Implementations(const RangeForm &form) {
    std::vector<std::pair<std::string, void *>> v = {{"host", test::HostRoutine(form.name)}};
    for (const char *set : test::kSets)
        v.push_back({set, test::Entry<void>(set, form.name)});
    return v;
}

// Runs every implementation of every form on fresh planes prepared by
// `prepare`, and hands the planes before and after to `check`.
void ForEachRun(const std::function<void(RangePlanes &)> &prepare, const u8 (&table)[256],
                const std::function<void(const RangeForm &, const RangePlanes &, const RangePlanes &)> &check) {
    for (const RangeForm &form : Forms()) {
        for (const auto &[who, fn] : Implementations(form)) {
            SCOPED_TRACE(std::string(form.name) + " " + who);
            RangePlanes before(42);
            prepare(before);
            RangePlanes after = before;
            form.call(fn, after, &table);
            check(form, before, after);
        }
    }
}

void Fill(u8 (&table)[256], const std::function<u8(int)> &f) {
    for (int i = 0; i < 256; ++i) table[i] = f(i);
}

TEST(BlendRanges, KeepAllTableLeavesEveryFormUnchanged) {
    u8 table[256];
    Fill(table, [](int) { return u8(255); });
    ForEachRun([](RangePlanes &) {}, table, [](const RangeForm &, const RangePlanes &b, const RangePlanes &a) {
        EXPECT_EQ(a.dst, b.dst);
    });
}

TEST(BlendRanges, RemoveAllTableClearsPlainFormsAndAFormsUnderFullMask) {
    u8 table[256];
    Fill(table, [](int) { return u8(0); });
    ForEachRun([](RangePlanes &p) { for (size_t i = 0; i < p.mask.size(); ++i) p.mask[i] = (i % 3 == 0) ? 0 : 255; },
               table, [](const RangeForm &f, const RangePlanes &b, const RangePlanes &a) {
                   for (int y = 0; y < kRows; ++y)
                       for (int x = 0; x < kColumns; ++x) {
                           const int i = y * kRowBytes + x;
                           const bool kept = f.masked && b.mask[size_t(i)] == 0;
                           ASSERT_EQ(a.dst[size_t(i)], kept ? b.dst[size_t(i)] : 0) << x << "," << y;
                       }
               });
}

TEST(BlendRanges, MaskZeroLeavesAFormsUnchangedForAnyTable) {
    u8 table[256];
    Fill(table, [](int i) { return u8(i * 7 + 3); });
    ForEachRun([](RangePlanes &p) { std::fill(p.mask.begin(), p.mask.end(), 0); }, table,
               [](const RangeForm &f, const RangePlanes &b, const RangePlanes &a) {
                   if (f.masked) EXPECT_EQ(a.dst, b.dst);
               });
}

// Table i -> i and a full destination: dst becomes the index itself, so
// greys index at their value and a zero alpha indexes at 0.
TEST(BlendRanges, IndexOfGreysAndOfZeroAlpha) {
    u8 table[256];
    Fill(table, [](int i) { return u8(i); });
    ForEachRun(
        [](RangePlanes &p) {
            for (size_t i = 0; i < p.dst.size(); ++i) {
                p.src[1][i] = p.src[2][i] = p.src[0][i];
                p.src[3][i] = (i % 2) ? 0 : 255;
                p.dst[i] = 255;
                p.mask[i] = 255;
            }
        },
        table, [](const RangeForm &f, const RangePlanes &b, const RangePlanes &a) {
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x) {
                    const size_t i = size_t(y * kRowBytes + x);
                    const int expected = f.sources == 4 && b.src[3][i] == 0 ? 0 : b.src[0][i];
                    ASSERT_EQ(a.dst[i], expected) << x << "," << y;
                }
        });
}

TEST(BlendRanges, MissingPlaneOrTableWritesNothing) {
    u8 table[256];
    Fill(table, [](int i) { return u8(255 - i); });
    for (const RangeForm &form : Forms()) {
        for (const char *set : test::kSets) {
            SCOPED_TRACE(std::string(form.name) + " " + set);
            void *fn = test::Entry<void>(set, form.name);
            RangePlanes p(9);
            const std::vector<u8> dst = p.dst;
            form.call(fn, p, nullptr);
            EXPECT_EQ(p.dst, dst);
            for (int k = 0; k <= form.sources; ++k) {
                RangePlanes q(9);
                if (k < form.sources) q.nullSource = k;
                else q.nullMask = form.masked;
                if (k == form.sources && !form.masked) continue;
                form.call(fn, q, &table);
                EXPECT_EQ(q.dst, dst) << "null plane " << k;
            }
        }
    }
}

}  // namespace
