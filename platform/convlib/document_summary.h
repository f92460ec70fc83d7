#pragma once
// What a document tells of itself without being loaded, read through the conversion library
// from a file or a storage handle: its full path, its title and keyword items and its
// information item (document_information.h) under the handle's file and folder names. Both the
// control's information object and the host's file-information object read documents here.

#include <cstdint>
#include <span>
#include <string>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/document_information.h"

namespace plat {

struct DocumentSummary {
    std::u16string fullName;
    std::u16string title;
    std::u16string keyword;
    DocumentInformation information;
};

// The information item of a handle with the file and folder names of its path (a document
// without the item: a new document's). False, with out unchanged, when the item cannot be
// read or is not a property list.
[[nodiscard]] bool ReadStoredInformation(ConversionLibrary& library, int32_t handle, DocumentInformation& out);
// The whole summary; an item the document lacks reads as empty, damaged information as a new
// document's (under the handle's names), a handle that is not open as an empty summary.
DocumentSummary ReadDocumentSummary(ConversionLibrary& library, int32_t handle);

// The text of a text item's block (UTF-16 little-endian units, no terminator); an odd last
// byte is dropped.
std::u16string TextOfBlock(std::span<const uint8_t> block);
// A moment of the information as its objects give it: "yyyy/mm/dd hh:mm:ss", "" when the
// document has none (a document never printed) or the item is not a moment.
std::u16string MomentText(const DocumentInformation& information, InformationItem item);

}  // namespace plat
