#pragma once
// What the file commands need of the current document's file: the file-information object's
// values where the document has one (`Information`, `xvlIsSamePath`); else the document's own
// full name, no title or keyword, editable unless its file exists and cannot be written, and
// the same file when the two names lead to the same local path.

#include <string>

#include "common/dispatch/dispatch_part.h"

namespace klib {

struct DocumentFileInfo {
    std::u16string fullName;
    std::u16string title;
    std::u16string keyword;
    bool editable = true;
};
DocumentFileInfo ReadDocumentFileInfo(kelto::CDispatchPart& document);

// Whether the file object `file` is opened on the document's own file.
bool IsDocumentsOwnFile(kelto::CDispatchPart& document, kelto::CDispatchPart& file);

}  // namespace klib
