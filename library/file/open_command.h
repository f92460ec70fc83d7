#pragma once
// The open command: EXECUTEDOCUMENTOPEN opens each file that the open dialog's data asks for,
// each into a new or reused window, and stops at the first that fails. Also the HTML load type
// that one open takes (KELTO_SETHTMLLOADTYPE), the window a load goes into, and the search for
// the text the file-find dialog left behind (SETFDLGSEARCHSTRING).

#include <cstdint>
#include <functional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The HTML load type: set by KELTO_SETHTMLLOADTYPE; taking it empties it, so that one setting
// governs one open.
void SetHtmlLoadType(std::u16string type);
std::u16string TakeHtmlLoadType();
// The document's HTML read type for a load type: -1 for none (the document's setting stays),
// 2 for "Text", 1 for any other.
int16_t HtmlReadTypeOf(const std::u16string& htmlLoadType);

// Opens the files of a load record: once for a record whose element 1 is a path or an object;
// for an array of paths (a multiple selection) each path in turn, in a working copy of the
// record whose load type goes back to its first value after each file, stopping at the first
// file whose open answers non-zero. `applyHtml` adapts the copy to a file for the HTML load type
// taken for a multiple selection; `betweenFiles` runs after each file that opened. The first
// non-zero result, else 0.
using OpenOneFile = std::function<int32_t(const kelto::CMacroValue& record)>;
using ApplyHtmlLoadType =
    std::function<void(kelto::CMacroValue& record, const std::u16string& path, const std::u16string& htmlLoadType)>;
int32_t OpenRecordFiles(const kelto::CMacroValue& record, const OpenOneFile& openOne,
                        const ApplyHtmlLoadType& applyHtml, const std::function<void()>& betweenFiles);

// How an open is recorded: the open command marks the window as recording and records a text
// or HTML file's own type and text code set; an open by path or recent-file number does not.
enum class OpenRecording { kOpenCommand, kByPath };
// Records the open statement of a load record, after the recorder's marks.
void RecordOpenStatement(const kelto::CMacroValue& record, OpenRecording form);

// A window for a load: the only window when its document is empty and new, not embedded and
// not the companion application's (madeNew 0), else a new one (madeNew 1). 1 when a window is
// ready.
int32_t OpenWindowForLoad(int32_t newWindowKind, int32_t* madeNew);
// Closes the host's current window (after a load into a window made for it failed).
void CloseCurrentWindow();

// After a load with result `loadResult`: the stored file-find text is emptied and, when the
// load succeeded, searched for from the start of the document.
void JumpToFileDialogSearchString(int32_t loadResult);

// EXECUTEDOCUMENTOPEN(dialog data, open mode?, from network?): the files of the data's load
// record (element 3) opened; 0, or the first non-zero result.
void ExecuteDocumentOpen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_SETHTMLLOADTYPE(text).
void SetHtmlLoadTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETFDLGSEARCHSTRING(text).
void SetFileDialogSearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
