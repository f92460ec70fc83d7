/*
 * Gathers a document's path, title, keyword and information through an already open handle, and
 * turns stored blocks and moments into text. ReadDocumentSummary takes the path first, because a
 * handle without one ends the summary; a failure in a later part costs that part alone.
 */
#include "platform/convlib/document_summary.h"

#include <cstdio>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/util/byte_order.h"

namespace plat {
namespace {

std::u16string ItemText(ConversionLibrary& library, int32_t handle, uint32_t item) {
    std::vector<uint8_t> block;
    if (Failed(library.GetItem(handle, item, block))) return {};
    return TextOfBlock(block);
}

}  // namespace

bool ReadStoredInformation(ConversionLibrary& library, int32_t handle, DocumentInformation& out) {
    DocumentInformation information;
    std::vector<uint8_t> block;
    const HRESULT read = library.GetItem(handle, document_item::kDocumentInformation, block);
    // A missing item goes on with the default information; another failure returns before out is
    // touched.
    if (Failed(read) && read != STG_E_FILENOTFOUND) return false;
    if (Succeeded(read) && Failed(information.Read(block))) return false;
    // Set after Read, so that the path comes from the handle and not from the stored bytes.
    std::u16string path;
    if (Succeeded(library.GetFullPath(handle, path))) information.SetPath(path);
    out = std::move(information);
    return true;
}

DocumentSummary ReadDocumentSummary(ConversionLibrary& library, int32_t handle) {
    DocumentSummary summary;
    if (Failed(library.GetFullPath(handle, summary.fullName))) return {};
    summary.title = ItemText(library, handle, document_item::kTitle);
    summary.keyword = ItemText(library, handle, document_item::kKeyword);
    if (!ReadStoredInformation(library, handle, summary.information)) summary.information.SetPath(summary.fullName);
    return summary;
}

std::u16string TextOfBlock(std::span<const uint8_t> block) {
    // The division rounds down: a block of 5 bytes gives 2 units.
    std::u16string text(block.size() / sizeof(char16_t), u'\0');
    LittleEndianReader reader(block);
    for (char16_t& unit : text) unit = reader.Read<char16_t>();
    return text;
}

std::u16string MomentText(const DocumentInformation& information, InformationItem item) {
    PropertyMoment moment;
    if (information.GetMoment(item, moment) != S_OK || moment.IsNone()) return {};
    // A moment such as 2024, 3, 5, 7, 8, 9 becomes "2024/03/05 07:08:09", 19 characters; snprintf
    // cuts anything that would pass the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u:%02u", moment.year, moment.month, moment.day, moment.hour,
                  moment.minute, moment.second);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace plat
