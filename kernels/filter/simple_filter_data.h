// The host's filter record.  Each filter reads only the members it needs;
// the record is host-owned and read only during the call.
#pragma once

#include <cstddef>
#include <cstdint>

struct SimpleFilterData {
    uint8_t reserved0[8];  // not read
    // SobelRect: a 256-entry u8 table; MinOrMax3: non-zero selects the
    // maximum; TraceContourRect: its lowest byte is the lower level.
    uint64_t param;
    // SobelRectDeep: a 4097-entry u16 table; TraceContourRect: its lowest
    // byte is the upper level.
    uint64_t param2;
    const uint8_t *table;  // TraceContourRect: 256 entries, 0 and 255 read
    uint8_t reserved1[48];  // not read
    int32_t radius;         // WeightedRow, WeightedCol: the window radius r
    // WeightedRow, WeightedCol: 2r + 1 weights; the record runs on past its
    // declared end to hold them.
    int32_t weights[1];
};

static_assert(offsetof(SimpleFilterData, param) == 8 && offsetof(SimpleFilterData, param2) == 16 &&
                  offsetof(SimpleFilterData, table) == 24 && offsetof(SimpleFilterData, radius) == 80 &&
                  offsetof(SimpleFilterData, weights) == 84,
              "the host's layout");

namespace halideqk {

// The weights of a record, as the memory that holds all 2r + 1 of them.
inline const int32_t *FilterWeights(const SimpleFilterData *d) {
    return reinterpret_cast<const int32_t *>(reinterpret_cast<const char *>(d) +
                                             offsetof(SimpleFilterData, weights));
}

// Bytes a record with radius r occupies.
inline size_t FilterDataBytes(int radius) {
    return offsetof(SimpleFilterData, weights) + sizeof(int32_t) * (2 * size_t(radius) + 1);
}

// The low byte of a record member.
inline uint8_t LowByte(uint64_t member) { return uint8_t(member & 0xFF); }

}  // namespace halideqk
