/*
 * Turns copied units into the two clipboard text forms in steps: the line ends are normalised
 * first, and the byte form is then made from that result, so both forms have the same lines.
 */
#include "control/clipboard/clipboard_text.h"

#include "control/textstore/plain_text_export.h"
#include "platform/base/exceptions.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

std::vector<uint8_t> ArrayBytes(const plat::RecordArray& array, std::initializer_list<uint8_t> ending) {
    std::vector<uint8_t> bytes(array.ByteCount());
    // Read counts records, not bytes, so it is compared with Count although the buffer is sized by
    // ByteCount.
    if (array.Count() > 0 && array.Read(0, bytes.data(), array.Count()) != array.Count()) throw plat::CMemoryException();
    bytes.insert(bytes.end(), ending);
    return bytes;
}

}  // namespace

ClipboardTextForms MakeClipboardTextForms(std::u16string_view units) {
    if (units.size() > plat::RecordArray::kMaxCount) throw plat::CMemoryException();
    plat::RecordArray source(2);
    if (!units.empty() && source.Append(units.data(), static_cast<uint32_t>(units.size())) != units.size()) {
        throw plat::CMemoryException();
    }
    plat::RecordArray lines(2);
    static_cast<void>(CopyUnitsAsCrLfText(&source, &lines));  // the length is the array's count
    plat::RecordArray bytes(1);
    static_cast<void>(ConvertUnitsToBytes(&lines, &bytes));
    // For the single unit "a" the byte form is 61 00 00 1A and the Unicode form 61 00 00 00.
    return {ArrayBytes(bytes, {0, 0, 0x1A}), ArrayBytes(lines, {0, 0})};
}

}  // namespace vlk
