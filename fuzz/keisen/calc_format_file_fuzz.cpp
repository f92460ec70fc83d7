// Reads arbitrary bytes as a calculation-format file. A list that loads gives every record it
// holds within its buffer, and the list written back loads again to the same records.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "control/keisen/calc_format_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string> Records(std::span<const uint8_t> list) {
    std::vector<std::string> records;
    const int count = vlk::CCalcFormatFile::GetCalcRecordCount(list);
    for (int i = 0; i < count; ++i) {
        std::string expression;
        if (!vlk::CCalcFormatFile::GetCalcRecord(list, i, expression)) break;
        Check(expression.size() <= vlk::CCalcFormatFile::kExpressionBytes);
        records.push_back(expression);
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto list = vlk::CCalcFormatFile::ListOfFile({data, size});
    if (!list) return 0;
    Check(list->size() <= size);
    const std::vector<std::string> records = Records(*list);
    std::vector<uint8_t> rebuilt = vlk::CCalcFormatFile::NewCalcBuffer();
    for (const std::string& expression : records) Check(vlk::CCalcFormatFile::AddCalcRecord(rebuilt, expression));
    const auto again = vlk::CCalcFormatFile::ListOfFile(vlk::CCalcFormatFile::FileOfList(rebuilt));
    Check(again && Records(*again) == records);
    return 0;
}
