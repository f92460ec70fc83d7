/*
 * Turns a table row that is still plain text into one built of cell items, in two passes.
 * BuildEdits changes no text itself: it measures the text under each column range and queues edits
 * in positions of the unchanged row. ApplyEdits then replays the queue on the row source, working
 * from the row's end toward its start. Both passes need rowSource_ bound beforehand and report
 * failure through error_. AlignToRanges is the way in, and it sends a row that already has cells
 * to ApplyColumns instead.
 */
#include <algorithm>

#include "control/layout/line_records.h"
#include "control/tablerows/keisen_text_aligner.h"

namespace vlk {

namespace {

// The cell items the aligner writes tell the layout that their text was rewritten: the code 10
// that closes such a text ends the cell (the layout takes it out), where a 10 typed at the end
// of a cell asks for a new row line.
constexpr uint16_t kRewrittenCell = cell_flag::kWriteBack;

}  // namespace

// Within a column the edits are queued as item, indent, break, deletion. The replay runs the other
// way: the trailing blanks go first, the break lands right behind the text, the indent goes in at
// c, and the item comes last, in front of its indent. Changing the order of the Emit calls
// therefore changes the resulting text.
int CKeisenTextAligner::BuildEdits(std::vector<KeisenColumnRange>& ranges, CKeisenRowEditList& list) {
    ChainRanges(ranges);
    if (ranges.empty()) {
        error_ = kErrorRanges;
        return 0;
    }
    if (!rowSource_) {
        error_ = kErrorRow;
        return 0;
    }
    int32_t p = line_.FirstLineStart;
    const int32_t textStart = rowSource_->RowTextStart();
    const int32_t rowStart = line_.ParaStart;
    const int32_t rowEnd = line_.ParaStart + line_.ParaLength;
    const bool endsInBreak = rowEnd > rowStart && IsBreakCode(CharAt(rowEnd - 1));
    for (size_t i = 0; i < ranges.size(); ++i) {
        const KeisenColumnRange& range = ranges[i];
        KeisenColumnText m;
        if (!ColumnTextRange(range.Start, range.End, m, kMeasureIndent, true)) return 0;
        // Characters that lie in no column (under a line, or before the first column) go with
        // the column after them, and the last column takes what follows it: the row keeps all
        // its text.
        const int32_t measured = m.Start == -1 ? rowEnd : m.Start;
        // With p = 5 and a column measured at 8 with length 4, c is 5 and length is 7: characters
        // 5 to 11 belong to this column and p becomes 12.
        const int32_t c = std::min(p, measured);
        const int32_t length = i + 1 == ranges.size() ? rowEnd - c : measured + m.Length - c;
        // The text now starts with characters from before the measured start, so the measured
        // indent no longer applies to it.
        if (c < measured) {
            m.Indent = 0;
            m.SeparateBreak = false;
        }
        // Empty columns at the row's end get their item in front of the closing break. For a
        // closing 10 or 16 the row-end code is also placed at rowEnd - 1; being replayed earlier,
        // it ends up behind these items.
        int32_t itemPos = c;
        if (c == rowEnd && endsInBreak) {
            itemPos = c - 1;
        } else if (c == line_.FirstLineStart) {
            itemPos = textStart;
        }
        list.EmitItem(itemPos, range.Start, range.End);
        p = c + length;
        // An empty column still keeps its item, so the row gets one item per range.
        if (length == 0) continue;
        int32_t end = c + length;
        if (IsBreakCode(CharAt(end - 1))) --end;
        // A column of blanks alone ends with textEnd == c: it gets neither indent nor break, and
        // its blanks are deleted.
        int32_t blanks = 0;
        while (blanks < end - c && IsBlankAt(end - 1 - blanks)) ++blanks;
        const int32_t textEnd = end - blanks;
        if (textEnd > c) {
            // Text of style classes 1 to 4 gets no tab or blanks in front.
            const int32_t cls = rowSource_->StyleClass(m.Style);
            if (cls == 0 || cls > 4) {
                if (m.SeparateBreak) {
                    list.EmitAt(keisen_edit::kTab, c);
                } else {
                    list.EmitBlanks(c, m.Indent);
                }
            }
            list.EmitAt(keisen_edit::kBreak, textEnd);
        }
        if (blanks > 0) {
            if (!CanDelete(textEnd, blanks)) return 0;
            list.EmitDelete(textEnd, blanks);
        }
    }
    // For a row at 0 to 9 closed by a 10 at position 9, the replay inserts 14 at 9, which pushes
    // the 10 to position 10, where the deletion takes it. A row closed by 11 or 12 gets no row-end
    // code.
    const char16_t last = rowEnd > rowStart ? CharAt(rowEnd - 1) : 0;
    if (rowEnd > rowStart && (last == 10 || last == 16)) {
        // Applied in reverse: the row-end code goes in before the break, which moves to the
        // row end and is deleted there.
        list.EmitDelete(rowEnd, 1);
        list.EmitRowEnd(rowEnd - 1);
    } else if (!(rowEnd > rowStart && (last == 11 || last == 12))) {
        list.EmitRowEnd(rowEnd);
    }
    return 1;
}

// Inserts one blank at a time and notes each, so the noted changes match the text even when the
// source refuses one part way. The result is the number that went in.
int32_t CKeisenTextAligner::InsertBlanks(int32_t pos, int32_t n) {
    int32_t inserted = 0;
    while (inserted < n && rowSource_ && rowSource_->InsertUnit(pos, u' ') == 1) {
        rowSource_->NoteChange(pos, 1, note_);
        ++inserted;
    }
    return inserted;
}

// Keeps the source's attribute record and the header fields not set here, value3 among them, where
// kNewCell writes an unset alignment. The copy starts with a text length of 0.
int32_t CKeisenTextAligner::CopyCellItem(const KeisenRowEdit& edit) {
    Code48Header header;
    CTextAttrRecord record{};
    if (!rowSource_ || !rowSource_->ReadCellItem(edit.Source, header, &record)) {
        error_ = kErrorRow;
        return 0;
    }
    header.value1 = static_cast<uint16_t>(edit.Value);
    header.value2 = static_cast<uint16_t>(edit.End);
    header.flags = kRewrittenCell;
    header.textLength = 0;
    const int32_t n = rowSource_->InsertCellItem(edit.Position, header, &record);
    if (n <= 0) error_ = kErrorMemory;
    return std::max(n, 0);
}

bool CKeisenTextAligner::ApplyOne(const KeisenRowEdit& edit, bool note) {
    auto inserted = [&](int32_t n) {
        if (n <= 0) {
            error_ = kErrorEdit;
            return false;
        }
        rowSource_->NoteChange(edit.Position, n, note);
        return true;
    };
    switch (edit.Kind) {
    case keisen_edit::kRowEnd:
        return inserted(rowSource_->InsertUnit(edit.Position, 14));
    case keisen_edit::kBreak:
        return inserted(rowSource_->InsertUnit(edit.Position, 10));
    case keisen_edit::kTab:
        return inserted(rowSource_->InsertUnit(edit.Position, 9));
    case keisen_edit::kBlanks:
        if (edit.Value < 0) {
            error_ = kErrorRanges;
            return false;
        }
        return InsertBlanks(edit.Position, edit.Value) == edit.Value;
    case keisen_edit::kNewCell: {
        Code48Header header;
        header.value1 = static_cast<uint16_t>(edit.Value);
        header.value2 = static_cast<uint16_t>(edit.End);
        header.value3 = KeisenCellHeader::kUnsetAlign;
        header.flags = kRewrittenCell;
        return inserted(rowSource_->InsertCellItem(edit.Position, header, nullptr));
    }
    case keisen_edit::kCopyCell: {
        // Does not go through inserted(), which would replace the error CopyCellItem has already
        // set with kErrorEdit.
        const int32_t n = CopyCellItem(edit);
        if (n > 0) rowSource_->NoteChange(edit.Position, n, note);
        return n > 0;
    }
    // Overwrites a value inside an existing item, so no change of length is noted.
    case keisen_edit::kSetFirst:
    case keisen_edit::kSetEnd: {
        const bool first = edit.Kind == keisen_edit::kSetFirst;
        if (rowSource_->SetCellValue(edit.Position, first ? 1 : 2,
                                     static_cast<uint16_t>(first ? edit.Value : edit.End))) {
            return true;
        }
        error_ = kErrorEdit;
        return false;
    }
    case keisen_edit::kDelete: {
        bool marked = false;
        const int32_t n = edit.Value > 0 ? rowSource_->DeleteChars(edit.Position, edit.Value, marked) : 0;
        if (n <= 0) {
            error_ = kErrorRow;
            return false;
        }
        // Only ever set here, so one marked deletion is remembered through the rest of the replay.
        if (marked) deletedMarked_ = true;
        rowSource_->NoteChange(edit.Position, -n, note);
        return true;
    }
    case keisen_edit::kRemoveCell: {
        const int32_t n = rowSource_->RemoveCellItem(edit.Position);
        if (n <= 0) {
            error_ = kErrorEdit;
            return false;
        }
        rowSource_->NoteChange(edit.Position, -n, note);
        return true;
    }
    default:
        error_ = kErrorEdit;
        return false;
    }
}

// Stops at the first edit that fails. Those before it stay in the text, with changed_ set; an
// empty list succeeds and leaves changed_ alone.
int CKeisenTextAligner::ApplyEdits(const CKeisenRowEditList& list, bool note) {
    if (!rowSource_) {
        error_ = kErrorRow;
        return 0;
    }
    note_ = note;
    for (const KeisenRowEdit& edit : list) {
        if (!ApplyOne(edit, note)) return 0;
        changed_ = true;
    }
    return 1;
}

// The plan is complete before the first edit is applied, so a row that cannot be planned gets no
// edits.
int CKeisenTextAligner::AlignByEdits(std::vector<KeisenColumnRange>& ranges) {
    CKeisenRowEditList list;
    return BuildEdits(ranges, list) && ApplyEdits(list, false) ? 1 : 0;
}

int CKeisenTextAligner::AlignToRanges(std::vector<KeisenColumnRange>& ranges) {
    return line_.HasCells ? ApplyColumns(ranges) : AlignByEdits(ranges);
}

}  // namespace vlk
