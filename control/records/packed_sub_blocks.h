#pragma once
// The sub-blocks that the packed bodies of the settings, style and frame records share, as
// steps of a packed walk (packed_walk.h). Sizes are stored / working bytes.

#include "control/records/packed_walk.h"

namespace vlk::packed_block {

// Two u16 (4 / 4).
inline void PairU16(CPackedWalk& walk) { walk.Copy(4); }
// Two sets of four u16 (16 / 16).
inline void QuadPair(CPackedWalk& walk) { walk.Copy(16); }
// A 0/1 byte and a 2-bit byte in bits 0 and 1-2 of a word, then a u16 (4 / 4).
inline void FlaggedU16(CPackedWalk& walk) {
    walk.Bits({1, 2});
    walk.Zero(1);
    walk.Copy(2);
}
// Four 0/1 bytes in bits 0-3 (2 / 4).
inline void Flags4(CPackedWalk& walk) {
    walk.Bits({1, 1, 1, 1});
    walk.Zero(1);
}
// A 4-bit byte, a 0/1 byte and a 2-bit byte in one flags byte, a spare byte, six u16
// (16 / 16).
inline void PageBlockA(CPackedWalk& walk) {
    walk.Bits({4, 1, 2});
    walk.Spare(1);
    walk.Zero(1);
    walk.Copy(12);
    walk.Zero(2);
}
// Twelve 4-byte units: four PairU16, a FlaggedU16, two PairU16, a QuadPair and Flags4
// (46 / 48).
inline void PageBlockB(CPackedWalk& walk) {
    for (int i = 0; i < 4; ++i) PairU16(walk);
    FlaggedU16(walk);
    PairU16(walk);
    PairU16(walk);
    QuadPair(walk);
    Flags4(walk);
}

// PageBlockA, then eleven 4-byte units: four PairU16, a FlaggedU16, a PairU16, a QuadPair and
// Flags4; six zero bytes (64 / 60).
inline void PageBlockC(CPackedWalk& walk) {
    PageBlockA(walk);
    for (int i = 0; i < 4; ++i) PairU16(walk);
    FlaggedU16(walk);
    PairU16(walk);
    QuadPair(walk);
    Flags4(walk);
    walk.Zero(6);
}

}  // namespace vlk::packed_block
