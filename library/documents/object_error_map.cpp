/*
 * Translates result codes in a fixed order: 0 means no error, then the range table gives an error
 * index, then two codes throw the memory exception, and the rest raise an OLE error.
 * MapResultToObjectError therefore returns normally just for 0 and for codes in the range table.
 * RaiseResultAsObjectError goes one step further and raises the index too.
 */
#include "library/documents/object_error_map.h"

#include <array>

#include "common/runtime/macro_error.h"
#include "library/frame/library_errors.h"
#include "platform/base/exceptions.h"

namespace klib {
namespace {

// Both ends are included; a single code has `first` equal to `last`.
struct ObjectErrorRange {
    uint32_t first;
    uint32_t last;
    int32_t index;  // of `first`; the range counts on from it
};

// The range from 0x1010898 with index 34 turns 0x10108AC into 34 + 20 = 54. The next code,
// 0x10108AD, lies in a gap and is raised as unexpected. Ranges do not overlap, so their order is
// free, but different codes can share an index: 0x1010838 and 0x1030849 both give 4.
constexpr std::array<ObjectErrorRange, 40> kObjectErrorRanges{{
    {0x10104D7, 0x10104D7, 3},   {0x1010838, 0x101083B, 4},   {0x101083E, 0x101083E, 11},
    {0x1010855, 0x1010855, 12},  {0x1010867, 0x1010867, 13},  {0x1010868, 0x1010868, 91},
    {0x1010869, 0x1010869, 14},  {0x101086B, 0x101086F, 27},  {0x1010875, 0x1010875, 32},
    {0x1010876, 0x1010877, 15},  {0x1010878, 0x1010878, 33},  {0x1010898, 0x10108AC, 34},
    {0x10108AE, 0x10108C1, 55},  {0x10108C2, 0x10108C2, 17},  {0x10108C3, 0x10108C4, 75},
    {0x10108FC, 0x10108FD, 77},  {0x1010907, 0x1010908, 18},  {0x1010960, 0x1010960, 79},
    {0x1010A28, 0x1010A29, 81},  {0x1010A2A, 0x1010A2A, 91},  {0x1010A2B, 0x1010A2B, 1},
    {0x1010A2C, 0x1010A2D, 83},  {0x1010A2F, 0x1010A30, 85},  {0x103000C, 0x103000C, 90},
    {0x10307CF, 0x10307CF, 22},  {0x10307D0, 0x10307D0, 20},  {0x10307D1, 0x10307D1, 9},
    {0x10307D2, 0x10307D2, 25},  {0x10307DC, 0x10307DC, 21},  {0x10307E2, 0x10307E2, 8},
    {0x1030849, 0x1030849, 4},   {0x103084D, 0x103084D, 18},  {0x103084E, 0x103084E, 26},
    {0x103084F, 0x103084F, 23},  {0x1030870, 0x1030870, 10},  {0x1030874, 0x1030874, 24},
    {0x1030961, 0x1030961, 79},  {0x1030962, 0x1030962, 89},  {0x1030A2E, 0x1030A2E, 80},
    {0x1052722, 0x1052722, 1},
}};

struct ObjectErrorException {
    uint32_t code;
    uint32_t scode;
};

constexpr std::array<ObjectErrorException, 4> kObjectErrorExceptions{{
    {0x10307D3, 0x8007000F},
    {0x10307D8, 0x80030002},  // STG_E_FILENOTFOUND
    {0x10307DE, 0x80030003},  // STG_E_PATHNOTFOUND
    {0x1052711, 0x80020004},  // DISP_E_PARAMNOTFOUND
}};

constexpr uint32_t kObjectErrorUnexpected = 0x8001FFFF;  // RPC_E_UNEXPECTED

}  // namespace

int32_t MapResultToObjectError(uint32_t code) {
    if (code == 0) return kNoObjectError;
    for (const ObjectErrorRange& range : kObjectErrorRanges) {
        if (code >= range.first && code <= range.last) return range.index + static_cast<int32_t>(code - range.first);
    }
    // Must stand before the fallback below, which would turn these codes into RPC_E_UNEXPECTED.
    if (code == 0x1010A36 || code == 0x103000A) throw plat::CMemoryException();
    // Stays in force unless the exception table has the code.
    uint32_t scode = kObjectErrorUnexpected;
    for (const ObjectErrorException& entry : kObjectErrorExceptions) {
        if (entry.code == code) scode = entry.scode;
    }
    kelto::RaiseMacroError(static_cast<kelto::MacroErrorCode>(scode));
}

void RaiseResultAsObjectError(uint32_t code) {
    const int32_t index = MapResultToObjectError(code);
    if (index != kNoObjectError) RaiseKeltoObjectError(index);
}

}  // namespace klib
