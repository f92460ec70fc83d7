#pragma once
// The result maps of the file code: storage results to engine codes, engine codes to the
// message codes that the control reports to its host, and the final form of a load's code.

#include <cstdint>

#include "platform/com/hresult.h"

namespace vlk {

// Engine code of a storage or conversion-library result: 1 for S_OK, 31 for S_FALSE, 0 for
// STG_E_FILENOTFOUND (an absent stream), negative codes for failures, -32 for any other.
[[nodiscard]] int32_t MapStreamResult(plat::HRESULT result);

// Message code for the host: 0 for engine code 1, else 0x0101xxxx; 0x01010838 (general
// failure) for a code without a message of its own.
uint32_t EngineCodeToMessage(int32_t engineCode);

// The code that an automation load reports, from the message code that the file object made of
// the file result: 0x01010001 (no message of its own) becomes the general failure 0x01010838.
[[nodiscard]] uint32_t NormalizeLoadResultCode(uint32_t messageCode);

}  // namespace vlk
