// The buffer check the sanitizer tree puts before every pipeline call: it
// passes what the adapters build and stops each kind of buffer a pipeline
// built without Halide's argument checks would misuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "adapters/buffer_desc.h"
#include "adapters/checked_call.h"

extern "C" {
int HalideGenQKBlurRect_sse41(halide_buffer_t *src, halide_buffer_t *output);
const halide_filter_metadata_t *HalideGenQKBlurRect_sse41_metadata();
int HalideGenQKMoveRect_sse41(halide_buffer_t *src, halide_buffer_t *dst);
const halide_filter_metadata_t *HalideGenQKMoveRect_sse41_metadata();
}

namespace {

using halideqk::BufferDesc;
using Blur = halideqk::CheckedCall<&HalideGenQKBlurRect_sse41, &HalideGenQKBlurRect_sse41_metadata>;
using Move = halideqk::CheckedCall<&HalideGenQKMoveRect_sse41, &HalideGenQKMoveRect_sse41_metadata>;

constexpr int kRows = 9, kColumns = 13, kRowBytes = 16;

// A source of kRows x kColumns with a readable border of one sample.
struct Bordered3x3 {
    std::vector<uint8_t> memory = std::vector<uint8_t>((kRows + 2) * kRowBytes + 2, 7);
    uint8_t *origin() { return memory.data() + kRowBytes + 1; }
};

TEST(CheckedCall, PassesTheBuffersTheAdaptersBuild) {
    Bordered3x3 src;
    std::vector<uint8_t> dst(kRows * kColumns, 0);
    BufferDesc s = BufferDesc::Bordered(src.origin(), kRows, kColumns, kRowBytes, 1);
    BufferDesc out = BufferDesc::Plane(dst.data(), kRows, kColumns, kColumns);
    EXPECT_EQ(Blur::call(s.raw(), out.raw()), 0);
    EXPECT_EQ(dst[kColumns + 1], 7) << "the checked call still computes";
}

TEST(CheckedCallDeathTest, StopsAnInputThatMissesTheWindowBorder) {
    Bordered3x3 src;
    std::vector<uint8_t> dst(kRows * kColumns);
    BufferDesc s = BufferDesc::Plane(src.origin(), kRows, kColumns, kRowBytes);
    BufferDesc out = BufferDesc::Plane(dst.data(), kRows, kColumns, kColumns);
    EXPECT_DEATH(Blur::call(s.raw(), out.raw()), "buffer src does not cover the region the pipeline reads");
}

TEST(CheckedCallDeathTest, StopsAWrongTypeOrShapeOrAMissingBuffer) {
    std::vector<uint16_t> wide(kRows * kColumns);
    std::vector<uint8_t> dst(kRows * kColumns);
    BufferDesc out = BufferDesc::Plane(dst.data(), kRows, kColumns, kColumns);
    BufferDesc deep = BufferDesc::Plane(wide.data(), kRows, kColumns, 2 * kColumns);
    EXPECT_DEATH(Move::call(deep.raw(), out.raw()), "buffer src has the wrong type");
    BufferDesc run = BufferDesc::Run(dst.data(), kColumns);
    EXPECT_DEATH(Move::call(run.raw(), out.raw()), "buffer src has the wrong number of dimensions");
    BufferDesc none = BufferDesc::Plane(static_cast<const uint8_t *>(nullptr), kRows, kColumns, kColumns);
    EXPECT_DEATH(Move::call(out.raw(), none.raw()), "buffer dst has no memory");
    EXPECT_DEATH(Move::call(nullptr, out.raw()), "buffer src is missing");
}

// Without 64-bit addressing a plane may span at most 2^31 - 1 elements; the
// check fails before anything is read, so the plane need not exist.
TEST(CheckedCallDeathTest, StopsAPlaneBeyond32BitOffsets) {
    auto *far = reinterpret_cast<uint8_t *>(uintptr_t(1) << 40);
    BufferDesc big = BufferDesc::Plane(far, 65536, 64, 65536);
    EXPECT_DEATH(Move::call(big.raw(), big.raw()), "buffer src spans more than 2\\^31 - 1 elements");
}

}  // namespace
