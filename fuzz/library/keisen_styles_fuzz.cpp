// "Samples" streams come from outside: any bytes read into whole styles, and the styles written
// back read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/keisen/keisen_style_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<klib::KeisenStyle> styles = klib::ReadKeisenStyles(std::span<const uint8_t>(data, size));
    if (styles.size() != size / klib::kKeisenStyleRecordBytes) std::abort();
    std::vector<uint8_t> bytes;
    for (const klib::KeisenStyle& style : styles) klib::AppendKeisenStyle(style, bytes);
    const std::vector<klib::KeisenStyle> again = klib::ReadKeisenStyles(bytes);
    for (size_t index = 0; index < styles.size(); ++index) {
        if (again[index].name != styles[index].name || again[index].values != styles[index].values ||
            again[index].groups != styles[index].groups) {
            std::abort();
        }
    }
    return 0;
}
