// Planar RGBA blend functions at the alphas that pin the compositing rules,
// table-driven over the 27 modes, both forms and both routine sets.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/planar_call.h"
#include "tests/plugin_entries.h"

namespace {

using namespace halideqk::sig;
using test::Entry;
using test::kSets;

struct Mode {
    const char *name;
    bool strength;
};
const Mode kModes[] = {
    {"Normal", false},      {"Darken", false},      {"Multiply", false},   {"ColorBurn", true},
    {"LinearBurn", true},   {"DarkerColor", false}, {"Lighten", false},    {"Screen", false},
    {"ColorDodge", true},   {"LinearDodge", true},  {"LighterColor", false}, {"Overlay", false},
    {"SoftLight", false},   {"HardLight", false},   {"VividLight", true},  {"LinearLight", true},
    {"PinLight", true},     {"HardMix", true},      {"Difference", true},  {"Exclusion", true},
    {"Subtraction", true},  {"Divide", true},       {"HueOnly", false},    {"SatOnly", false},
    {"ColorOnly", false},   {"Luminosity", false},  {"Threshold", false},
};

// 70 x 70: a vector body, a scalar tail and two strips.
constexpr int kSide = 70;
constexpr size_t kSamples = size_t(kSide) * kSide;
enum Plane { kSrcColour = 0, kSrcAlpha = 3, kDstColour = 4, kDstAlpha = 7 };

// Eight packed planes of random samples: source colour 0..2, source alpha,
// destination colour 0..2, destination alpha.
struct Image {
    std::vector<uint8_t> p[8];
    explicit Image(std::mt19937 &rng) {
        for (auto &plane : p) {
            plane.resize(kSamples);
            for (uint8_t &v : plane) v = uint8_t(rng());
        }
    }
    void fill(int plane, uint8_t v) { p[plane].assign(kSamples, v); }
};

std::string Name(const Mode &m, bool over) {
    return std::string(over ? "BlendFunc" : "BlendFuncAtop") + m.name + "PlanarRGBA";
}

template <typename Sig>
void Call(const char *set, const std::string &name, Image &img, uint8_t strength, int nullPlane) {
    u8 *q[8];
    for (int i = 0; i < 8; ++i) q[i] = i == nullPlane ? nullptr : img.p[i].data();
    if (Sig *fn = Entry<Sig>(set, name)) host::CallPlanar(fn, q, strength, kSide, kSide, kSide, kSide);
}

// Runs mode `m` of set `set` in the over or atop form over `img`; plane
// `nullPlane`, if any, is passed as null.
void Blend(const char *set, const Mode &m, bool over, Image &img, uint8_t strength, int nullPlane = -1) {
    const std::string name = Name(m, over);
    if (over && m.strength) Call<PlanarOverStrength>(set, name, img, strength, nullPlane);
    if (over && !m.strength) Call<PlanarOver>(set, name, img, strength, nullPlane);
    if (!over && m.strength) Call<PlanarAtopStrength>(set, name, img, strength, nullPlane);
    if (!over && !m.strength) Call<PlanarAtop>(set, name, img, strength, nullPlane);
}

// Every set, mode and form with a fresh random image shaped by `prepare`.
template <typename Prepare, typename Check>
void ForEachCase(Prepare prepare, Check check) {
    std::mt19937 rng(11);
    for (const char *set : kSets) {
        for (const Mode &m : kModes) {
            for (bool over : {true, false}) {
                Image img(rng);
                const uint8_t strength = uint8_t(rng());
                prepare(img, m);
                const Image before = img;
                Blend(set, m, over, img, strength);
                SCOPED_TRACE(std::string(set) + " " + Name(m, over));
                check(before, img, m, over);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(PlanarBlends, TransparentSourceChangesNothing) {
    ForEachCase([](Image &img, const Mode &) { img.fill(kSrcAlpha, 0); },
                [](const Image &before, const Image &after, const Mode &, bool) {
                    for (int i = kDstColour; i <= kDstAlpha; ++i) ASSERT_EQ(after.p[i], before.p[i]) << "plane " << i;
                });
}

TEST(PlanarBlends, TransparentDestinationTakesTheSourceOver) {
    ForEachCase(
        [](Image &img, const Mode &) {
            img.fill(kDstAlpha, 0);
            for (uint8_t &a : img.p[kSrcAlpha]) a = uint8_t(1 + a % 255);
        },
        [](const Image &before, const Image &after, const Mode &, bool over) {
            if (!over) return;
            for (int i = 0; i < 3; ++i) ASSERT_EQ(after.p[kDstColour + i], before.p[kSrcColour + i]);
            ASSERT_EQ(after.p[kDstAlpha], before.p[kSrcAlpha]);
        });
}

// Over an opaque destination the over form is the atop form, and the alpha
// stays opaque.
TEST(PlanarBlends, OpaqueDestinationOverIsAtop) {
    std::mt19937 rng(5);
    for (const char *set : kSets) {
        for (const Mode &m : kModes) {
            SCOPED_TRACE(std::string(set) + " " + m.name);
            Image over(rng);
            over.fill(kDstAlpha, 255);
            Image atop = over;
            Blend(set, m, true, over, 77);
            Blend(set, m, false, atop, 77);
            for (int i = kDstColour; i < kDstAlpha; ++i) ASSERT_EQ(over.p[i], atop.p[i]) << "plane " << i;
            ASSERT_EQ(over.p[kDstAlpha], std::vector<uint8_t>(kSamples, 255));
        }
    }
}

// With strength 0 the mode does nothing: atop leaves the destination alone,
// over still shows the plain source where the destination was transparent.
TEST(PlanarBlends, ZeroStrengthOnlyComposites) {
    std::mt19937 rng(9);
    for (const char *set : kSets) {
        for (const Mode &m : kModes) {
            if (!m.strength) continue;
            SCOPED_TRACE(std::string(set) + " " + m.name);
            Image atop(rng);
            Image over = atop;
            Blend(set, m, false, atop, 0);
            for (int i = kDstColour; i < kDstAlpha; ++i) ASSERT_EQ(atop.p[i], over.p[i]);
            // A half-transparent destination under an opaque source: the
            // source shows through exactly where the destination is clear.
            over.fill(kSrcAlpha, 255);
            for (size_t k = 0; k < kSamples; ++k) over.p[kDstAlpha][k] = k % 2 ? 255 : 0;
            const Image before = over;
            Blend(set, m, true, over, 0);
            for (size_t k = 0; k < kSamples; ++k) {
                const int from = k % 2 ? kDstColour : kSrcColour;
                for (int i = 0; i < 3; ++i) ASSERT_EQ(over.p[kDstColour + i][k], before.p[from + i][k]) << k;
                ASSERT_EQ(over.p[kDstAlpha][k], 255);
            }
        }
    }
}

// A null plane anywhere leaves every plane as it was.
TEST(PlanarBlends, NullPlaneWritesNothing) {
    std::mt19937 rng(3);
    for (const char *set : kSets) {
        for (const Mode &m : kModes) {
            for (bool over : {true, false}) {
                for (int nullPlane = 0; nullPlane < (over ? 8 : 7); ++nullPlane) {
                    Image img(rng);
                    const Image before = img;
                    Blend(set, m, over, img, 200, nullPlane);
                    for (int i = 0; i < 8; ++i)
                        ASSERT_EQ(img.p[i], before.p[i]) << set << " " << Name(m, over) << " null " << nullPlane;
                }
            }
        }
    }
}

}  // namespace
