#pragma once
// The host edition: which edition of the host application drives the library, told by the file
// title of the host's executable. The per-edition registry keys and table files follow it.

#include <cstdint>
#include <string_view>

namespace klib {

namespace host_edition {
inline constexpr int32_t kHome = 1;         // "keltob" and every other title
inline constexpr int32_t kSchoolLower = 2;  // "zizeriz": school edition, lower grades
inline constexpr int32_t kSchoolUpper = 3;  // "vodoziv": school edition, upper grades
}  // namespace host_edition

// The edition of an executable's file title (the name without folder and extension), in any
// letter case.
int32_t HostEditionFromTitle(std::string_view title);
// The edition of the running process's executable; kHome when its path cannot be read.
int32_t DetectHostEdition();

// The edition stored by the last library object made (kHome before any).
void StoreHostEdition(int32_t edition);
int32_t StoredHostEdition();

}  // namespace klib
