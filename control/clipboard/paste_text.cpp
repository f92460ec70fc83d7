/*
 * Fetches text from a data object or the clipboard and makes it units to insert. ReadPastedText
 * tries the two formats in turn; for each, ReadGlobalFormat copies the block's bytes out and
 * DecodePastedText converts them. The result code passes up unchanged and steers the loop.
 */
#include "control/clipboard/paste_text.h"

#include <optional>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/unit_source.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

std::u16string DrainUnits(CUnitSource& source, bool formFeedAsBreak) {
    std::u16string units;
    for (char16_t unit = NextUnit(source, formFeedAsBreak); unit != kEndOfUnits; unit = NextUnit(source, formFeedAsBreak)) {
        units.push_back(unit);
    }
    return units;
}

}  // namespace

std::u16string DecodePastedText(uint32_t format, std::span<const uint8_t> block, bool formFeedAsBreak) {
    if (format == plat::CF_UNICODETEXT) {
        CMemorySourceUtf16 source(block);
        return DrainUnits(source, formFeedAsBreak);
    }
    // Every format other than CF_UNICODETEXT is read as code page 932.
    CMemorySourceCp932 source(block);
    return DrainUnits(source, formFeedAsBreak);
}

int32_t ReadGlobalFormat(plat::IDataObject* data, uint32_t format, std::vector<uint8_t>& bytes) {
    plat::COleDataObject source;
    if (data != nullptr) {
        source.Attach(data);
    } else if (!source.AttachClipboard()) {
        return engine_result::kNoMemory;
    }
    const plat::FormatEtc asked{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL};
    // Not offered is 0, which lets a caller try another format; once the format is offered,
    // failing to get it is an error.
    if (!source.IsDataAvailable(format, &asked)) return 0;
    const plat::GlobalHandle block = source.GetGlobalData(format, &asked);
    if (block == 0) return engine_result::kNoMemory;
    bytes = plat::GlobalBytes(block);
    static_cast<void>(plat::GlobalFree(block));  // ours since GetGlobalData
    return 1;
}

int32_t ReadPastedTextFormat(plat::IDataObject* data, uint32_t format, bool formFeedAsBreak, std::u16string* units) {
    std::vector<uint8_t> bytes;
    const int32_t read = ReadGlobalFormat(data, format, bytes);
    // The caller's string is left untouched unless the read succeeded.
    if (read == 1) *units = DecodePastedText(format, bytes, formFeedAsBreak);
    return read;
}

int32_t ReadPastedText(plat::IDataObject* data, bool formFeedAsBreak, std::u16string* units) {
    for (const uint32_t format : {plat::CF_UNICODETEXT, plat::CF_TEXT}) {
        const int32_t read = ReadPastedTextFormat(data, format, formFeedAsBreak, units);
        // Just a 0 moves on to CF_TEXT: a UTF-16 block that is offered but cannot be taken ends
        // the search with its error.
        if (read != 0) return read;
    }
    return 0;
}

}  // namespace vlk
