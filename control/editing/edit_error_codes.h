#pragma once
// The error codes that the edit cursor's operations leave when they refuse or fail. The hundreds
// give the cause: 1xx the document or control state forbids the edit, 2xx the position does not
// take it, 3xx a resource or the layout failed. 0 is no error.

#include <cstdint>

namespace vlk::edit_error {

inline constexpr int32_t kNone = 0;
// 1xx: the state of the control or the document.
inline constexpr int32_t kNotEditingMode = 101;       // function mode is not 1, 9 or 14
inline constexpr int32_t kEditingDisapproved = 102;   // document state bit 29
inline constexpr int32_t kOutsideInputField = 103;    // field mode, position not in an input field
inline constexpr int32_t kNeverInFieldMode = 104;     // field mode forbids the operation outright
inline constexpr int32_t kMouseDragging = 105;        // button 1 or 3 drags
inline constexpr int32_t kCorrectionRefused = 106;    // correction mode or a correction field before
inline constexpr int32_t kParaStartAttribute = 107;   // paragraph-start attribute, insert mode not 0
inline constexpr int32_t kRangeTypeFive = 108;        // the selection to clear is of range type 5
inline constexpr int32_t kNextToValueField = 109;     // line deletion next to a numeric/date/time field
// 2xx: the position.
inline constexpr int32_t kItemLine = 201;             // the line holds an item, not text
inline constexpr int32_t kFlaggedItem = 202;          // the item carries flag 0x400
inline constexpr int32_t kFieldKind15 = 203;          // the element is a field of kind 15
inline constexpr int32_t kInvalidItem = 204;          // the item or line is not valid here
inline constexpr int32_t kFixedBreak = 205;           // the item ends with a break that stays
inline constexpr int32_t kFreePosition = 206;         // the caret stands where no character is
inline constexpr int32_t kFixedLine = 208;            // the line ends with a break that stays (code 13)
inline constexpr int32_t kContinuedItemEnd = 209;     // the end of an item that continues on the next line
inline constexpr int32_t kPageBreakRefused = 210;     // the box takes no page break
inline constexpr int32_t kElementOutOfRange = 211;    // the element is beyond what the item allows
inline constexpr int32_t kUndeleteInsertMode = 212;   // undelete while the insert mode is not 0
inline constexpr int32_t kJoinRefused = 213;          // a paragraph join with an item line or a table row
inline constexpr int32_t kElementKept = 214;          // a protected element, or the host kept a footnote
inline constexpr int32_t kOverwriteKind = 215;        // overwrite mode does not take this break
inline constexpr int32_t kKeisenItemKind = 216;       // ruled-line item of kind 12
inline constexpr int32_t kCaretTextUnavailable = 217; // the caret's text and page cannot be entered
inline constexpr int32_t kFieldCharRefused = 218;     // the input field's filter refuses a unit
inline constexpr int32_t kNothingBefore = 219;        // BackSpace finds no element before the caret
inline constexpr int32_t kFootnoteFirstLine = 220;    // DeleteLine on the first line of a footnote's box
inline constexpr int32_t kLineNotShown = 221;         // the line is not shown
// 3xx: resources and the layout.
inline constexpr int32_t kNoMemory = 301;
inline constexpr int32_t kUndeleteEmpty = 302;
inline constexpr int32_t kRemovalFailed = 303;
inline constexpr int32_t kLineUnavailable = 304;      // line or text cannot be entered, or an exception

}  // namespace vlk::edit_error
