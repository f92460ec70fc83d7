#pragma once
// What the load needs of the file commands that have no named procedure to reach them by: the
// wait guidance around a load, the window caption, the address box, the numbered messages, the
// screen restore every load ends with, the pane join before a load and the HTML load type applied
// to one file of a multiple selection. The wait guidance, the caption and the numbered messages are built; the others
// raise the runtime's not-implemented error and change nothing until they are.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

// Shows the wait guidance of a file operation in the host's guidance line (kind 1 the load, 2
// the automatic load; other kinds show none) and ends it. A headless host shows no wait cursor.
void BeginFileWait(int32_t kind);
void EndFileWait(int32_t kind);
// The wait guidance of kind 1 (a load or a save) ended on every way out: an error passing out
// ends it too (a failing end there is dropped, the error passing on being the one to report).
class ScopedFileWait {
public:
    ScopedFileWait() = default;
    ScopedFileWait(const ScopedFileWait&) = delete;
    ScopedFileWait& operator=(const ScopedFileWait&) = delete;
    ~ScopedFileWait();
    void Begin();
    void End();

private:
    bool shown_ = false;
};
// The current window's caption: the name (its file part with `filePartOnly`), numbered
// "name<n>" with the first n no other window shows (letter case aside) when `numbered`; a
// window that runs embedded or holds a companion document keeps its caption.
void SetWindowCaption(std::u16string_view name, bool numbered, bool filePartOnly);
// The buttons a message answers with.
namespace message_answer {
inline constexpr int32_t kNotShown = -1;
inline constexpr int32_t kCancel = 4;
inline constexpr int32_t kGoOn = 5;  // yes, go on
inline constexpr int32_t kNo = 6;
}  // namespace message_answer

// Shows message `code` of the error-message library as the library's own message dialog, with
// that button set and its placeholders (an array keyed by placeholder name, or none), closing
// allowed, and answers the button pressed (5 yes, 6 no, 4 cancel, ..., -1 not shown).
int32_t ShowErrorByCode(int32_t code, int32_t buttonKind);
int32_t ShowErrorByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonKind);

// The panes joined back into one before a load: with two panes or more the window stops
// redrawing, the panes from the last down to the second are deleted until one answers non-zero,
// and the window redraws again. The last answer, 0 with one pane.
int32_t JoinPanesBeforeLoad();

// Loads `path` as text when the HTML load type is "Text" and the file is an HTML file: the
// record's element 3 becomes "Text".
void ApplyHtmlAsTextLoadType(kelto::CMacroValue& record, const std::u16string& path,
                             const std::u16string& htmlLoadType);

}  // namespace klib
