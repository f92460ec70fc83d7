/*
 * Turns text units into plain text: control units become line ends or vanish, and the result is
 * left as UTF-16 or encoded in code page 932. ExportPlainText chains the two array steps,
 * CopyUnitsAsCrLfText and then ConvertUnitsToBytes, through a temporary array, while
 * WritePlainText does the same work piece by piece into a sink. All of it runs in chunks, so
 * whatever spans a chunk border must be carried over, which is the job of CCp932PieceEncoder.
 */
#include "control/textstore/plain_text_export.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

constexpr uint32_t kCopyChunk = 128;
constexpr uint32_t kConvertChunk = 256;
constexpr size_t kWriteChunk = 4096;

// The loops below move char16_t or byte buffers by element count, so a wrong element size would
// misjudge the buffer length. A missing array raises the same exception.
void RequireArray(const plat::RecordArray* array, uint32_t elementSize) {
    if (array == nullptr || array->ElementSize() != elementSize) throw plat::CMemoryException();
}

void AppendAll(plat::RecordArray& target, const void* data, uint32_t n) {
    if (n > 0 && target.Append(data, n) != n) throw plat::CMemoryException();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends the units to out with line ends as CR LF (the rule of CopyUnitsAsCrLfText).
void AppendCrLfText(std::u16string_view units, std::u16string& out) {
    const size_t start = out.size();
    // Sizing for the worst case first lets the loop write through a bare pointer; the resize at
    // the end cuts off the rest.
    out.resize(start + 2 * units.size());  // no unit makes more than two
    char16_t* to = out.data() + start;
    for (const char16_t unit : units) {
        // Each unit is judged alone, so chunk borders do not matter here: 65, 13, 66 becomes 65,
        // 13, 10, 66. Units matching no branch, such as 0 or 0xFFFF, are dropped.
        if ((unit >= 32 && unit != 0xFFFF) || unit == 9) {
            *to++ = unit;
        } else if (unit == 12) {
            *to++ = 12;
            *to++ = 10;
        } else if (unit == 10 || unit == 11 || unit == 13 || unit == 14 || unit == 16 || unit == 18) {
            *to++ = 13;
            *to++ = 10;
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

// Code page 932 bytes of units handed in piece by piece: a surrogate pair split between two
// pieces is encoded whole.
class CCp932PieceEncoder {
public:
    std::string Add(std::u16string_view units) {
        // With nothing carried and no high surrogate at the end, the piece can be encoded without
        // a copy.
        if (carried_ == 0 && (units.empty() || !IsHighSurrogate(units.back()))) return plat::Utf16ToCp932Lossy(units);
        std::u16string piece;
        if (carried_ != 0) piece += carried_;
        piece += units;
        carried_ = 0;
        // A piece ending in 0xD83D is encoded without it; when the next one starts with 0xDE00,
        // the two are joined in front and encoded as one character.
        if (!piece.empty() && IsHighSurrogate(piece.back())) {
            carried_ = piece.back();
            piece.pop_back();
        }
        return plat::Utf16ToCp932Lossy(piece);
    }
    // The bytes of a high surrogate the last piece ended with.
    std::string Finish() { return carried_ != 0 ? plat::Utf16ToCp932Lossy(std::u16string_view(&carried_, 1)) : std::string(); }

private:
    // Zero means nothing is held. Finish does not clear it, so call Finish once, after the last
    // Add.
    char16_t carried_ = 0;
};

}  // namespace

uint32_t CopyUnitsAsCrLfText(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    RequireArray(target, 2);
    // The target is emptied before the source is read, so the two must be different arrays.
    target->Clear();
    char16_t in[kCopyChunk];
    std::u16string out;
    for (uint32_t at = 0; at < source->Count();) {
        const uint32_t got = source->Read(at, in, kCopyChunk);
        // A read of nothing ends the loop, since at would no longer advance.
        if (got == 0) break;
        out.clear();
        AppendCrLfText(std::u16string_view(in, got), out);
        AppendAll(*target, out.data(), static_cast<uint32_t>(out.size()));
        at += got;
    }
    return target->Count();
}

uint32_t ConvertUnitsToBytes(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    RequireArray(target, 1);
    target->Clear();
    // One encoder serves all chunks; a new one in each round would lose the held surrogate.
    CCp932PieceEncoder encoder;
    char16_t in[kConvertChunk];
    for (uint32_t at = 0; at < source->Count();) {
        const uint32_t got = source->Read(at, in, kConvertChunk);
        if (got == 0) break;
        const std::string bytes = encoder.Add(std::u16string_view(in, got));
        AppendAll(*target, bytes.data(), static_cast<uint32_t>(bytes.size()));
        at += got;
    }
    const std::string rest = encoder.Finish();
    AppendAll(*target, rest.data(), static_cast<uint32_t>(rest.size()));
    return target->Count();
}

uint32_t ExportPlainText(const plat::RecordArray* source, plat::RecordArray* target) {
    RequireArray(source, 2);
    plat::RecordArray units(2);
    static_cast<void>(CopyUnitsAsCrLfText(source, &units));  // memory shortage raises; the length is not needed
    return ConvertUnitsToBytes(&units, target);
}

bool WritePlainText(std::u16string_view units, bool unicode, const PlainTextSink& put) {
    const auto putBytes = [&](const void* bytes, size_t n) {
        // Empty pieces count as taken and never reach the sink, for instance when a chunk held
        // only dropped units.
        return n == 0 || put(std::span(static_cast<const uint8_t*>(bytes), n));
    };
    CCp932PieceEncoder encoder;
    std::u16string lines;
    std::vector<uint8_t> wide;
    for (size_t at = 0; at < units.size(); at += kWriteChunk) {
        lines.clear();
        AppendCrLfText(units.substr(at, kWriteChunk), lines);
        bool taken = true;
        if (unicode) {
            wide.resize(lines.size() * 2);
            plat::StoreInts<plat::ByteOrder::kLittle>(wide.data(), std::span<const char16_t>(lines));
            taken = putBytes(wide.data(), wide.size());
        } else {
            const std::string bytes = encoder.Add(lines);
            taken = putBytes(bytes.data(), bytes.size());
        }
        // A refusal by the sink ends the export at once; pieces it took earlier are not withdrawn.
        if (!taken) return false;
    }
    // In the Unicode case the encoder was never fed, so this is empty and the result is true.
    const std::string rest = encoder.Finish();
    return putBytes(rest.data(), rest.size());
}

}  // namespace vlk
