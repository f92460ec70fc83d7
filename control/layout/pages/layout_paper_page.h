#pragma once
// The records of the pagination: one CALayoutPaper per printed sheet and one CALayoutPage per
// logical page. A paper carries one page, or two when its page-layout style splits the sheet
// into halves; pages of one paper are consecutive. A page owns three lists of top objects,
// always walked in the order first, main, last.

#include <cstdint>

#include "control/layout/pages/layout_object.h"

namespace vlk {

struct CALayoutPaper {
    // Flags.
    static constexpr int16_t kParity = 0x1;   // the odd paper of a run of facing papers
    static constexpr int16_t kChecked = 0x10;  // pages checked; no check until laid out again

    int32_t FirstPage = 0;
    int16_t PageCount = 0;   // 1, or 2 for a split paper
    int16_t BreakState = 0;  // the manager's breakState when the line flow created the paper
    int16_t BreakValue = 0;  // the manager's breakValue at that moment
    int16_t Flags = 0;
};

struct CALayoutPage {
    // Flags.
    static constexpr uint16_t kSetUp = 0x1;      // set up; carries boxes
    static constexpr uint16_t kHalf = 0x2;       // which half of a split paper the page takes
    static constexpr uint16_t kClosesRun = 0x4;  // the next page starts a new parity run
    static constexpr uint16_t kOpensRun = 0x8;   // the page opens a new parity run
    static constexpr uint16_t kClosesRun2 = 0x10;  // closes a run as 0x4 does

    int32_t Paper = 0;
    uint16_t Flags = 0;
    uint8_t Style = 0;        // page-layout style number
    uint8_t ColumnIndex = 0;  // text columns minus one
    int32_t FirstLine = -1;   // first main-text line on the page
    int32_t LastLine = -1;
    CALayoutObjectList FirstList;
    CALayoutObjectList MainList;  // the page root (kind 1) and the header and footer boxes
    CALayoutObjectList LastList;
    uint32_t ElementMask = 0;  // one bit per header or footer area 0-8

    bool IsSetUp() const { return (Flags & kSetUp) != 0; }
    bool HalfBit() const { return (Flags & kHalf) != 0; }
};

}  // namespace vlk
