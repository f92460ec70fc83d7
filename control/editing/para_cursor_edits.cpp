// The text-edit primitives of the line cursor that insert, overwrite, read and delete code
// units, and the break runs: each changes the current text through its accessor and reports
// the change with NoteInserted.

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/edit_document_site.h"
#include "control/editing/para_cursor.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// The break units of the break kinds 1-3: paragraph, page, line.
char16_t BreakRunUnit(int32_t kind) {
    // Returns 0 for a kind outside 1-3, which InsertBreakRun takes as a refusal before it touches
    // the text.
    switch (kind) {
        case 1: return u'\n';
        case 2: return 0x0C;
        case 3: return 0x0B;
        default: return 0;
    }
}

// Break-run flags: no copy of the paragraph's attribute block; the copy's second indent pair
// made equal to its first; key 80 set to level 1 of the page style in force; key 46 set.
constexpr int32_t kBreakRunKeepsBlocks = 0x2;
// Takes effect only in a round that really copied a block, so it does nothing together with
// kBreakRunKeepsBlocks or in a ruled-table paragraph.
constexpr int32_t kBreakRunEqualIndents = 0x4;
// This flag and kBreakRunSetsKey46 do not depend on the block copy; they set their key at pos even
// when no block was copied.
constexpr int32_t kBreakRunSetsLevel = 0x1000;
constexpr int32_t kBreakRunSetsKey46 = 0x2000;
constexpr uint16_t kBreakRunKey46 = 46;
constexpr uint16_t kBreakRunLevelKey = 80;

}  // namespace

// Returns the count the store reports, or 0 with an error set. With relayout false the layout is
// only told of the change through NoteInserted, which lets a caller join several edits and lay the
// paragraph out once at the end.
int32_t CParaCursor::InsertChars(int32_t pos, int32_t n, const char16_t* units, bool relayout) {
    if (n < 1 || pos < 0 || units == nullptr || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    // The paragraph is looked up before the store changes, while the line table and the text still
    // agree on pos.
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t inserted = accessor_->InsertChars(pos, n, units);
    NoteInserted(pos, line, inserted);
    if (inserted < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    if (relayout) RelayoutParas(line, line);
    return inserted;
}

// Works as InsertChars does, but the store takes units and attributes in one call; records must
// hold n entries, one for each unit.
int32_t CParaCursor::InsertCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records,
                                         bool relayout) {
    if (n < 1 || pos < 0 || units == nullptr || records == nullptr || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t inserted = accessor_->InsertCharsWithAttrs(pos, n, units, records);
    NoteInserted(pos, line, inserted);
    if (inserted < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    if (relayout) RelayoutParas(line, line);
    return inserted;
}

int32_t CParaCursor::InsertCharsWithRecord(int32_t pos, int32_t n, const char16_t* units,
                                           const CTextAttrRecord& record, bool relayout) {
    // Checked before the vector is sized: a negative n cast to size_t would become a huge count.
    // The other arguments are checked by InsertCharsAndAttrs.
    if (n < 1) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    std::vector<CTextAttrRecord> records;
    try {
        records.assign(static_cast<size_t>(n), record);
    } catch (const std::bad_alloc&) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    return InsertCharsAndAttrs(pos, n, units, records.data(), relayout);
}

// On success, pos plus the result is the place just after the spaces. padded tells the caller
// which way they went in: 1 inside an insertion mark, 0 as ordinary units with default attributes.
int32_t CParaCursor::InsertPadSpaces(int32_t pos, int32_t n, int32_t& padded) {
    padded = 0;
    if (n < 1) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    std::vector<char16_t> spaces;
    std::vector<CTextAttrRecord> records;
    try {
        spaces.assign(static_cast<size_t>(n), u' ');
        records.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    if ((DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0) {
        // In correction mode the spaces are typed text too: they make an insertion mark, and the
        // count takes in the mark's header and parameter start, so that pos + count lies after
        // the spaces inside the mark.
        if (InsertCorrectionInsertion(pos, n, spaces.data(), false) <= 0) return 0;
        padded = 1;
        // With pos 20, n 3 and the parameter start at 24, the result is 3 + 24 - 20 = 7, and 20 +
        // 7 = 27 lies just after the spaces at 24 to 26.
        return n + GetFieldParamStart(pos) - pos;
    }
    FillDefaultAttrs(records.data(), n);
    return InsertCharsAndAttrs(pos, n, spaces.data(), records.data(), false) == n ? n : 0;
}

// Reports two changes to the layout, one for the length and one for the content. For pos 10, nOld
// 5 and nNew 3, the length change is noted at 13 and the overwrite at 10 for 3 units. For nOld 2
// and nNew 6 they are noted at 12 and at 10 for 6 units. Returns nNew, not the difference in
// length.
int32_t CParaCursor::ReplaceCharsAndAttrs(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                                          const CTextAttrRecord* records, bool relayout) {
    if (nOld < 1 || nNew < 1 || pos < 0 || units == nullptr || records == nullptr || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    int32_t delta = 0;
    if (!accessor_->ReplaceChars(pos, nOld, nNew, units, records, delta)) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    // The length changes behind the units both texts share.
    NoteInserted(pos + std::min(nOld, nNew), line, delta);
    // Comes after the length change has been noted, so that the range of nNew units is given in
    // terms of the new text.
    NoteOverwritten(pos, line, nNew);
    if (relayout) RelayoutParas(line, line);
    return nNew;
}

// The common frame of the three overwrites below. valid carries the caller's null checks, and
// write runs only once accessor_ is known to be set, which the lambdas rely on. The text keeps its
// length, so the change goes to NoteOverwritten and not NoteInserted, with the count really
// written.
template <typename Write>
int32_t CParaCursor::OverwriteAt(int32_t pos, int32_t n, bool valid, bool relayout, Write write) {
    if (n < 1 || pos < 0 || !valid || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t written = write(pos, n);
    if (written < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteOverwritten(pos, line, written);
    if (relayout) RelayoutParas(line, line);
    return written;
}

int32_t CParaCursor::OverwriteChars(int32_t pos, int32_t n, const char16_t* units, bool relayout) {
    return OverwriteAt(pos, n, units != nullptr, relayout,
                       [&](int32_t at, int32_t count) { return accessor_->SetChars(at, count, units); });
}

int32_t CParaCursor::SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records, bool relayout) {
    return OverwriteAt(pos, n, records != nullptr, relayout,
                       [&](int32_t at, int32_t count) { return accessor_->SetCharAttrs(at, count, records); });
}

int32_t CParaCursor::OverwriteCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units,
                                            const CTextAttrRecord* records, bool relayout) {
    return OverwriteAt(pos, n, units != nullptr && records != nullptr, relayout,
                       [&](int32_t at, int32_t count) { return accessor_->SetCharsAndAttrs(at, count, units, records); });
}

// Returns the number of units read. Bad arguments and a negative answer from the store both give
// 0, and no error is set, so callers compare the result with the count they asked for.
int32_t CParaCursor::ReadChars(int32_t pos, int32_t n, char16_t* buffer) {
    if (pos < 0 || n < 1 || buffer == nullptr || accessor_ == nullptr) return 0;
    return std::max(accessor_->GetChars(pos, n, buffer), 0);
}

// Removes item by item from a fixed pos, since the text behind each removal moves up to it. Items
// go whole, so the result can exceed n: n 1 on an item of 6 units can remove all 6. Callers that
// need an exact count must compare the result.
int32_t CParaCursor::DeleteChars(int32_t pos, int32_t n, bool relayout) {
    // With a length of 10 the end mark is at 9, so pos 7 with n 5 is cut to 2. At or behind the
    // end mark n becomes 0 or less, and the check below refuses the call.
    const int32_t textEnd = accessor_ != nullptr ? accessor_->GetLength() - 1 : -1;
    // The end mark stays: a run that reaches it is cut before it.
    if (pos >= 0 && textEnd >= 0 && (pos > textEnd || n > textEnd - pos)) n = textEnd - pos;
    if (pos < 0 || n < 1 || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    CTextFieldAccess* fields = accessor_->GetFieldAccess();
    int32_t deleted = 0;
    bool fieldRemoved = false;
    while (deleted < n) {
        int32_t length = 0;
        int32_t cls = 0;
        const int32_t type = ClassifyItemAt(pos, length, cls);
        int32_t removed = 0;
        if (type == item_type::kField) {
            // A marker field goes together with its frame. It does not set fieldRemoved, so it
            // alone causes no refresh of dependent results.
            if (fields != nullptr && fields->GetFieldKind(pos) == CStoreTextAccessor::kMarkerKind) {
                removed = RemoveAnchorWithFrame(pos);
            } else {
                removed = RemoveFieldCode(pos);
                fieldRemoved = fieldRemoved || removed > 0;
            }
        } else if (type == item_type::kAttrBlock) {
            if (accessor_->DeleteAttrBlock(pos, removed) == 0) removed = 0;
        } else if (type == item_type::kCode32) {
            if (accessor_->DeleteCode32(pos, removed) == 0) removed = 0;
        } else if (type < 0 && length > 0) {
            // Plain units go together, in one removal that the layout is told of once.
            removed = accessor_->DeleteChars(pos, std::max(PlainUnitRun(pos, n - deleted), 1));
        } else if (length > 0) {
            // Any other item goes whole.
            removed = accessor_->DeleteChars(pos, length);
        }
        // Without this stop a refused item would keep the loop at the same pos for good. What was
        // removed before it stays removed and is still returned as a success.
        if (removed <= 0) break;
        NoteInserted(pos, line, -removed);
        deleted += removed;
    }
    // Waits until the loop is over, so the refresh runs once however many fields went, and on the
    // final text.
    if (fieldRemoved) RefreshDependentResults();
    if (relayout) RelayoutParas(line, line);
    if (deleted > 0) return deleted;
    SetError(kErrorStoreRefused);
    return 0;
}

// Removes the range in a single store call without classifying what is in it: no frame is removed
// with its anchor and no dependent result is refreshed. InsertBreakRun uses it to take back
// exactly the units it put in. The end mark is kept by the same cut as in DeleteChars.
int32_t CParaCursor::DeleteUnits(int32_t pos, int32_t n, bool relayout) {
    const int32_t textEnd = accessor_ != nullptr ? accessor_->GetLength() - 1 : -1;
    if (pos >= 0 && textEnd >= 0 && (pos > textEnd || n > textEnd - pos)) n = textEnd - pos;
    if (pos < 0 || n < 1 || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t removed = accessor_->DeleteChars(pos, n);
    if (removed < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(pos, line, -removed);
    if (relayout) RelayoutParas(line, line);
    return removed;
}

// Walks n units, deleting what may go and stepping over what must stay: pos advances only past
// kept elements, while n shrinks for both. The result 1 means that the walk reached its end, not
// that something was removed, so a caller that needs to know compares text lengths. On an error,
// earlier removals stay. It does no relayout of its own.
int CParaCursor::DeleteElements(int32_t pos, int32_t n, PageAnchors anchors) {
    if (pos < 0 || accessor_ == nullptr) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    CTextFieldAccess* fields = accessor_->GetFieldAccess();
    bool fieldRemoved = false;
    while (n > 0) {
        int32_t length = 0;
        int32_t cls = 0;
        const int32_t type = ClassifyItemAt(pos, length, cls);
        int32_t removed = 0;
        if (type == item_type::kField) {
            // Without field access the kind is set to 0xFFFF as a fallback, and IsFieldDeletable
            // then still has its say.
            const uint16_t kind = fields != nullptr ? fields->GetFieldKind(pos) : uint16_t{0xFFFF};
            const bool anchor = kind == CStoreTextAccessor::kMarkerKind;
            // PageAnchors::kTaken lets a page anchor go even where IsFieldDeletable refuses it;
            // for other kinds that refusal stands.
            const bool takenPageAnchor = anchors == PageAnchors::kTaken && kind == CPageRefManager::kAnchorKind;
            if (IsFieldDeletable(pos) == 0 && !takenPageAnchor) {
                // A kept field is stepped over with its header and parameters.
                pos += std::max(length, 1);
            } else if (anchor) {
                removed = RemoveAnchorWithFrame(pos);
                if (removed <= 0) {
                    SetError(kErrorFrameKept);
                    return 0;
                }
            } else {
                removed = RemoveFieldCode(pos);
                if (removed <= 0) {
                    SetError(kErrorStoreRefused);
                    return 0;
                }
                fieldRemoved = true;
            }
        } else if (type == item_type::kAttrBlock || type == item_type::kCode32) {
            const int ok = type == item_type::kAttrBlock ? accessor_->DeleteAttrBlock(pos, removed)
                                                         : accessor_->DeleteCode32(pos, removed);
            if (ok == 0 || removed <= 0) {
                SetError(kErrorStoreRefused);
                return 0;
            }
        } else if (type < 0 && cls == kCodeClassTextEnd) {
            // n is not cut to the text length here as it is in DeleteChars, so a range that runs
            // into the end mark ends with this error.
            SetError(kErrorAtTextEnd);
            return 0;
        } else if (type < 0) {
            // Plain units go together, in one removal that the layout is told of once.
            removed = accessor_->DeleteChars(pos, std::max(PlainUnitRun(pos, n), 1));
            if (removed <= 0) {
                SetError(kErrorStoreRefused);
                return 0;
            }
            // The run can cover many units, and n has to fall by all of them: with n 10 and a run
            // of 6, the walk goes on with 4.
            length = removed;
        } else {
            // Parameter items, end marks and other items stay; the walk passes them.
            pos += std::max(length, 1);
        }
        if (removed > 0) NoteInserted(pos, line, -removed);
        // Counting at least 1 makes the loop end even when an item reports no length.
        n -= std::max(length, 1);
    }
    if (fieldRemoved) RefreshDependentResults();
    return 1;
}

// Deletes at most the one item at pos and returns 1 if it went. With result 0, stop tells two
// cases apart: 1 for an item at which this method halts, 0 for one that it merely could not
// delete, such as a protected field. type and length describe the item as it was before the
// deletion.
int CParaCursor::DeleteItemAt(int32_t pos, int32_t& type, int32_t& length, int32_t& stop, bool allowBlocks) {
    int32_t cls = 0;
    type = ClassifyItemAt(pos, length, cls);
    stop = 0;
    if (length < 1) return 0;
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    switch (type) {
        case item_type::kField: {
            if (fields != nullptr && fields->GetFieldKind(pos) == CStoreTextAccessor::kMarkerKind) {
                // A marker field is not deleted here in either case; stop is set only if it could
                // be.
                stop = IsFieldDeletable(pos) != 0 ? 1 : 0;
                return 0;
            }
            if ((GetElementFlags(pos) & 1u) != 0) {
                stop = 1;
                return 0;
            }
            if (IsFieldDeletable(pos) == 0) return 0;
            return DeleteChars(pos, length, false) > 0 ? 1 : 0;
        }
        case item_type::kAttrBlock:
            if (!allowBlocks) {
                stop = 1;
                return 0;
            }
            return DeleteChars(pos, length, false) > 0 ? 1 : 0;
        case -1:
            // Only plain units of class 1 are removed; other plain units set stop and remain.
            if (cls == 1) return DeleteChars(pos, 1, false) > 0 ? 1 : 0;
            stop = 1;
            return 0;
        default:
            stop = 1;
            return 0;
    }
}

// A paragraph that is already empty, or has no valid start, counts as cleared and gives 1.
int CParaCursor::ClearPara(bool relayout) {
    const int32_t start = GetParaStart();
    const int32_t length = GetParaLength();
    if (start < 0 || length < 1) return 1;
    return DeleteChars(start, length, relayout) == length ? 1 : 0;
}

// Each round works at the same pos: the block and keys go in first, then the break in front of
// them. Later rounds push the earlier ones back, so count 2 gives break, block, break, block, and
// each break is followed by its own block. The result counts all units added: two rounds with a
// block of 5 units give 2 * (5 + 1) = 12.
int32_t CParaCursor::InsertBreakRun(int32_t pos, int32_t paraStart, int32_t kind, int32_t count, int32_t flags) {
    const char16_t unit = BreakRunUnit(kind);
    if (unit == 0 || count < 1) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    if (pos < 0 || paraStart < 0 || accessor_ == nullptr) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    // A ruled-table paragraph never has its block copied, whatever the flags say.
    const bool copyBlock = (flags & kBreakRunKeepsBlocks) == 0 && table_.IsKeisenPara(line) == 0;
    // The breaks carry default attributes, not those of the text around pos.
    CTextAttrRecord record;
    FillDefaultAttrs(&record, 1);
    int32_t inserted = 0;
    bool failed = false;
    for (int32_t i = 0; i < count && !failed; ++i) {
        int32_t added = 0;
        if (copyBlock) {
            int32_t copied = 0;
            failed = accessor_->CopyAttrBlock(paraStart, pos, copied, true, true) == 0;
            // Counted even if the copy failed, so that units already added are part of what is
            // taken back below.
            added += std::max(copied, 0);
            if (!failed && copied > 0 && (flags & kBreakRunEqualIndents) != 0) {
                const int32_t equalized = EqualizeIndentPairs(pos);
                failed = equalized < 0;
                added += std::max(equalized, 0);
            }
        }
        if (!failed && (flags & kBreakRunSetsLevel) != 0) {
            const char16_t level[2] = {1, PageStyleIdAt(pos, line)};
            int32_t delta = 0;
            failed = accessor_->SetAttrValue(pos, kBreakRunLevelKey, 2, level, delta) == 0;
            added += std::max(delta, 0);
        }
        if (!failed && (flags & kBreakRunSetsKey46) != 0) {
            const char16_t one = 1;
            int32_t delta = 0;
            failed = accessor_->SetAttrValue(pos, kBreakRunKey46, 1, &one, delta) == 0;
            added += std::max(delta, 0);
        }
        // The round's block units are noted before the break goes in, because InsertCharsAndAttrs
        // looks up and notes pos again and needs the line table in step with the text.
        if (added > 0) NoteInserted(pos, line, added);
        inserted += added;
        if (failed) break;
        const int32_t broke = InsertCharsAndAttrs(pos, 1, &unit, &record, false);
        // Since everything is inserted at pos, the new units form one stretch that starts there,
        // and this sum is all the undo needs.
        inserted += broke;
        failed = broke != 1;
    }
    if (!failed) return inserted;
    // Every unit this run put in goes again, so the text is as it was before the call.
    if (inserted > 0) static_cast<void>(DeleteUnits(pos, inserted, false));
    // Set after the undo, so the caller gets this code whatever error the failed step or
    // DeleteUnits left.
    SetError(kErrorStoreRefused);
    return 0;
}

}  // namespace vlk
