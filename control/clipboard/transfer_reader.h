#pragma once
// The paste side of a transfer: a transfer document (the compound-file bytes that a copy writes,
// transfer_content.h) or plain text goes in at the caret of the edit root object, in one undo
// step. A transfer document's fonts and text styles are merged into the target's tables and its
// records renumbered to them; the footnotes its text references get fresh ids in the target, their
// texts go into the target's footnote text. The bytes come from outside: anything that does not
// hold what it claims is refused with -2 and leaves the document as it was.
//
// The edit root object must be one made for its control (CEditPublic::Create).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CTextPos;
class ITextPasteSite;
struct CPasteProperty;

// Pastes a transfer document `repeatCount` times (below 1: once) at the caret, laid out once after
// the last copy; the caret goes after what went in. A block (a copied box range) goes in once,
// row by row at the caret's column (block_paste.h), the caret at its first row. The frames a
// document carries come in as new frames of the target, once per copy, their anchors in the
// pasted text (a block's in their rows) naming them; a frame list (copied frames) goes in once,
// its anchors at the caret. 1, or with the document as before: -2 bytes that are no transfer
// document, streams that do not read, frame data that does not load or anchors that name no
// frame of the document, or block rows whose text lengths do not cut the text into whole runs,
// -7 memory, -98 a document without text, -100 no caret text, -112 frames of type 2 into a text
// other than the body or the footnotes (or the frame table's refusal of them), -113 frames of
// type 1 into a header or footer, -126 a block whose rows carry frames into a header or footer,
// -123 a line-unit table whose lines are longer than the caret's line, for characters the
// editing engine's refusal of the caret's place (as CheckTextInsert), a block's refusal
// (CheckBlockInsert), or a style merge's code (-21, -129, -32).
[[nodiscard]] int32_t PasteTransferDocument(CEditPublic* editRoot, std::span<const uint8_t> bytes,
                                            int32_t repeatCount = 1);

// The document a native storage holds (its body text, footnotes, fonts, styles and frames) goes
// in at the caret as PasteTransferDocument puts in a character range, in one undo step: 1, or
// its refusal with the document as before. The storage is the caller's; the data in it is
// untrusted.
[[nodiscard]] int32_t InsertNativeDocument(CEditPublic* editRoot, plat::IStorage* document);

// The checks of PasteTransferDocument with the document going in at `place` (a position of the
// edit root object's document) instead of the caret, with nothing inserted or changed: 1 when
// the paste would go in there, else the status it would fail with (the style merge's codes
// come only with the paste itself).
[[nodiscard]] int32_t CheckTransferDocument(CEditPublic* editRoot, std::span<const uint8_t> bytes,
                                            const CTextPos& place);

// CheckTransferDocument at the caret's place: 1, or the status the paste would fail with there
// (-100 when the caret stands in no text).
[[nodiscard]] int32_t CheckTransferDocumentAtCaret(CEditPublic* editRoot, std::span<const uint8_t> bytes);

// What a transfer document's "PasteProperty" says, without pasting it: 1, or -2 for bytes that
// are no transfer document or a property record that does not read.
[[nodiscard]] int32_t ReadTransferProperty(std::span<const uint8_t> bytes, CPasteProperty& out);

// Pastes text units (as paste_text.h makes them of clipboard text) at the caret with the
// caret's input style, `repeatCount` times, in one undo step. 1, or -98 (nothing to insert),
// -100 (no caret text), -7, or the place's refusal (CheckTextInsert), with the document as before.
[[nodiscard]] int32_t PastePlainText(CEditPublic* editRoot, std::u16string_view units, int32_t repeatCount = 1);

// The edit root object's text paste site: PastePlainText, once.
[[nodiscard]] ITextPasteSite& PlainTextPaste();

// Whether text would go in at `place`, with nothing changed: 1, or the paste's refusal (-114
// a line that holds an item, -115 a field of kind 15, -117 an item that takes no insertion,
// -100 no text there).
[[nodiscard]] int32_t CheckTextInsert(CEditPublic* editRoot, const CTextPos& place);

}  // namespace vlk
