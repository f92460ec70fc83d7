#pragma once
// The chart macro project "Zaveder.mpj": its path in the edition's program folder and whether
// the file is there (the chart commands refuse to start without it).

#include <cstdint>
#include <string>

namespace klib {

inline constexpr int32_t kChartProjectMissing = 0x01011454;

std::u16string ChartProjectPath();
// The host's "ExistFile" about the project path.
bool ChartProjectExists();

}  // namespace klib
