// The host's brush record: a stack of equally shaped planes.  Element (p, y, x)
// of a plane lies at data + p * planeBytes + y * rowBytes + x * e, where e is
// the element size (1 for the 8-bit routines, 2 for the 16-bit ones); the
// sum is formed in 64 bits with p, y and x sign-extended and the two strides
// unsigned.  The record is host-owned and read only during a call.
#pragma once

#include <cstddef>
#include <cstdint>

struct BrushData {
    uint8_t *data;        // plane 0, row 0, column 0
    int32_t height;       // rows of every plane (read only by SubtractTip)
    int32_t width;        // columns of every plane (read only by SubtractTip)
    uint32_t rowBytes;    // bytes from one row of a plane to the next
    uint32_t reserved;    // not read
    uint32_t planeBytes;  // bytes from one plane to the next
};

static_assert(offsetof(BrushData, height) == 8 && offsetof(BrushData, width) == 12 &&
                  offsetof(BrushData, rowBytes) == 16 && offsetof(BrushData, planeBytes) == 24,
              "the host's layout");
