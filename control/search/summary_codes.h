#pragma once
// The summary's internal result codes (CSmIFace::MapResultCode turns them into automation
// results).

#include <cstdint>

namespace vlk::summary_code {

inline constexpr int32_t kDone = 0;
inline constexpr int32_t kBadArgument = 1;
inline constexpr int32_t kNoMemory = 2;
inline constexpr int32_t kEngineFailed = 3;
inline constexpr int32_t kUnknownOperation = 4;
inline constexpr int32_t kNoBlock = 5;
inline constexpr int32_t kNoBlockEnd = 6;
inline constexpr int32_t kBlockExists = 7;
inline constexpr int32_t kAbstractView = 8;
inline constexpr int32_t kNothingToSummarise = 10;
inline constexpr int32_t kDeleteFailed = 11;
inline constexpr int32_t kEngineBadText = 12;
inline constexpr int32_t kEngineRefused = 14;
inline constexpr int32_t kBadPosition = 15;
inline constexpr int32_t kJournalRefused = 16;

// A switch as the stream and the undo records store it.
inline uint16_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace vlk::summary_code
