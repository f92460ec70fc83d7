#include "control/textstore/plain_text_export.h"

#include <string>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

constexpr uint32_t kCopyChunk = 128;
constexpr uint32_t kConvertChunk = 256;
constexpr char kUnmappable = '?';

void RequireArray(const plat::RecordArray* array, uint32_t elementSize) {
    if (array == nullptr || array->ElementSize() != elementSize) throw plat::CMemoryException();
}

void AppendAll(plat::RecordArray& target, const void* data, uint32_t n) {
    if (n > 0 && target.Append(data, n) != n) throw plat::CMemoryException();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Code page 932 bytes of the text; characters without a form there become '?'.
std::string EncodeCp932(std::u16string_view text) {
    if (std::optional<std::string> bytes = plat::Utf16ToCp932(text)) return *bytes;
    std::string bytes;
    for (size_t at = 0; at < text.size();) {
        const size_t length = IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
        bytes += plat::Utf16ToCp932(text.substr(at, length)).value_or(std::string(1, kUnmappable));
        at += length;
    }
    return bytes;
}

}  // namespace

uint32_t CopyUnitsAsCrLfText(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    RequireArray(target, 2);
    target->Clear();
    char16_t in[kCopyChunk];
    char16_t out[2 * kCopyChunk];
    for (uint32_t at = 0; at < source->Count();) {
        const uint32_t got = source->Read(at, in, kCopyChunk);
        if (got == 0) break;
        uint32_t produced = 0;
        for (uint32_t i = 0; i < got; ++i) {
            const char16_t unit = in[i];
            if (unit >= 32 && unit != 0xFFFF) {
                out[produced++] = unit;
            } else if (unit == 9) {
                out[produced++] = 9;
            } else if (unit == 12) {
                out[produced++] = 12;
                out[produced++] = 10;
            } else if (unit == 10 || unit == 11 || unit == 13 || unit == 14 || unit == 16 || unit == 18) {
                out[produced++] = 13;
                out[produced++] = 10;
            }
        }
        AppendAll(*target, out, produced);
        at += got;
    }
    return target->Count();
}

uint32_t ConvertUnitsToBytes(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    RequireArray(target, 1);
    target->Clear();
    std::u16string chunk;
    char16_t in[kConvertChunk];
    for (uint32_t at = 0; at < source->Count();) {
        const uint32_t got = source->Read(at, in, kConvertChunk);
        if (got == 0) break;
        chunk.append(in, got);
        at += got;
        // A surrogate pair split by the chunk goes with the next chunk.
        char16_t carried = 0;
        if (at < source->Count() && IsHighSurrogate(chunk.back())) {
            carried = chunk.back();
            chunk.pop_back();
        }
        const std::string bytes = EncodeCp932(chunk);
        AppendAll(*target, bytes.data(), static_cast<uint32_t>(bytes.size()));
        chunk.clear();
        if (carried != 0) chunk.push_back(carried);
    }
    if (!chunk.empty()) {
        const std::string bytes = EncodeCp932(chunk);
        AppendAll(*target, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return target->Count();
}

uint32_t ExportPlainText(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    plat::RecordArray units(2);
    static_cast<void>(CopyUnitsAsCrLfText(source, &units));  // memory shortage raises; the length is not needed
    return ConvertUnitsToBytes(&units, target);
}

}  // namespace vlk
