#pragma once
// The engine's result codes and the message codes the host receives for them, each listed once
// (engine_result_codes.def, engine_message_codes.def) and expanded here into named constants:
// vlk::engine_result::kBadData, vlk::engine_message::kNoMemory, ... A name listed twice is a
// redefinition and a value listed twice fails the static_asserts below.

#include <algorithm>
#include <array>
#include <cstdint>

namespace vlk {

namespace engine_message {
#define ENGINE_MESSAGE(name, value, meaning) inline constexpr uint32_t name = value;
#include "control/core/shell/engine_message_codes.def"
#undef ENGINE_MESSAGE
}  // namespace engine_message

namespace engine_result {
#define ENGINE_RESULT(name, value, message, meaning) inline constexpr int32_t name = value;
#include "control/core/shell/engine_result_codes.def"
#undef ENGINE_RESULT
}  // namespace engine_result

// The message code the host receives for an engine result: 0 for success, the result's own
// message, else the general failure.
[[nodiscard]] constexpr uint32_t MessageOfEngineResult(int32_t result) {
    if (result == engine_result::kOk) return 0;
    uint32_t message = 0;
    switch (result) {
#define ENGINE_RESULT(name, value, messageCode, meaning) \
    case engine_result::name: message = messageCode; break;
#include "control/core/shell/engine_result_codes.def"
#undef ENGINE_RESULT
        default: break;
    }
    return message != 0 ? message : engine_message::kGeneralFailure;
}

// The code a save reports: a general failure or a stream that could not be made is a failed
// write.
[[nodiscard]] constexpr int32_t ClampSaveResult(int32_t result) {
    return result == engine_result::kOtherFailure || result == engine_result::kCannotCreate ? engine_result::kWriteFailed
                                                                                          : result;
}

namespace engine_result_codes_detail {

template <class T, std::size_t N>
constexpr bool AllDistinct(std::array<T, N> values) {
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) == values.end();
}

inline constexpr std::array kMessageValues{
#define ENGINE_MESSAGE(name, value, meaning) engine_message::name,
#include "control/core/shell/engine_message_codes.def"
#undef ENGINE_MESSAGE
};
static_assert(AllDistinct(kMessageValues), "a message code is listed twice");

inline constexpr std::array kResultValues{
#define ENGINE_RESULT(name, value, message, meaning) engine_result::name,
#include "control/core/shell/engine_result_codes.def"
#undef ENGINE_RESULT
};
static_assert(AllDistinct(kResultValues), "an engine result code is listed twice");

}  // namespace engine_result_codes_detail

}  // namespace vlk
