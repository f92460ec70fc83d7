#pragma once
// The load of a file into the current document window: the routine every open ends in, and its
// named procedure FILERNEWLOAD.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Result of a load: 0 loaded; 1 no password was given; 2 the file's converter is switched off
// or the control answered 20; -1 no window to load into; other values those of the file check
// or the document control's error code.
namespace load_result {
inline constexpr int32_t kLoaded = 0;
inline constexpr int32_t kNoPassword = 1;
inline constexpr int32_t kNotConverted = 2;
inline constexpr int32_t kNoWindow = -1;
// The bit of a raw result (below 0xFFFF) telling that the file was read only in part.
inline constexpr int32_t kPartlyReadBit = 0x8000;
}  // namespace load_result

// Messages of the load.
namespace load_message {
inline constexpr int32_t kConverterOff = 0x103084d;
inline constexpr int32_t kLoadedAsCopy = 0x1030842;  // a backup or a later version: mode 3
inline constexpr int32_t kReadOnlyForced = 0x1030843;
inline constexpr int32_t kPartlyRead = 0x103084e;        // the control's result had bit 15 set
inline constexpr int32_t kLoadedWithNotice = 0x103084b;  // the control answered 10 to 19
inline constexpr int32_t kNotConverted = 0x1052722;
}  // namespace load_message

// Loads `value` (a path or a load record, a reference followed) into the host's current
// window. `messageOutput`, when given, receives the error code instead of a shown message
// (guidance is still shown). `mode` -1 lets the routine decide the load mode; `htmlReadType`
// -1 leaves the document's setting alone.
int32_t FilerNewLoad(const kelto::CMacroValue& value, int32_t* messageOutput, int32_t mode, int32_t fromNetwork,
                     int16_t htmlReadType);

// FILERNEWLOAD(path or load record): FilerNewLoad without a message output, mode -1, not from
// the network, the HTML read type left alone.
void FilerNewLoadProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
