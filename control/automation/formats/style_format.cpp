// The style format object (see style_format.h): the reads of its record copy, the font names,
// renaming and deleting.

#include "control/automation/formats/style_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/style_formats.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/style_use_finder.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "platform/util/saturate.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

using namespace style_record;


// Like the helpers after it, this leaves the result untouched for the unset mark of the field's
// width, so a setting the style does not make reads as Empty and not as a number.
void ByteOf(uint8_t value, CMacroValue& result) {
    if (value != kUnsetByte) result.SetLong(value);
}
void FlagOf(uint8_t value, CMacroValue& result) {
    // Any set nonzero value reads as 1.
    if (value != kUnsetByte) result.SetLong(value != 0 ? 1 : 0);
}
void WordOf(uint16_t value, CMacroValue& result) {
    if (value != kUnsetWord) result.SetLong(value);
}
void SignedWordOf(int16_t value, CMacroValue& result) {
    if (value != kUnsetSigned) result.SetLong(value);
}
void LongOf(int32_t value, CMacroValue& result) {
    if (value != kUnsetLong) result.SetLong(value);
}
void CodeOf(uint32_t value, CMacroValue& result) {
    // Macro values hold signed 32-bit numbers, so a code with its top bit set reads as a negative
    // one.
    if (value != kUnsetCode) result.SetLong(static_cast<int32_t>(value));
}
// Takes 64 bits so that callers can pass a difference or a negated value without overflow. 1050
// gives 10.5.
void HundredthsOf(int64_t value, CMacroValue& result) { result.SetDouble(static_cast<double>(value) * 0.01); }

bool IsSet(int32_t value) { return value != kUnsetLong; }

// The stored tab positions up to the count (at most 32), stopping at an unset one.
std::vector<int32_t> TabPositionsOf(const CTextLayoutStyle& record) {
    std::vector<int32_t> positions;
    // An unset count is taken as no tabs, and the limit keeps the index inside TabPositions
    // whatever count the record holds.
    const int32_t count = record.TabCount == kUnsetByte ? 0 : std::min<int32_t>(record.TabCount, kMostTabs);
    for (int32_t i = 0; i < count && IsSet(record.TabPositions[i]); ++i) positions.push_back(record.TabPositions[i]);
    return positions;
}

void TabArrayOf(const CTextLayoutStyle& record, bool absolute, CMacroValue& result) {
    const std::vector<int32_t> positions = TabPositionsOf(record);
    // Without positions the result stays Empty; no empty array is made.
    if (positions.empty()) return;
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (size_t i = 0; i < positions.size(); ++i) {
        // The array's keys start at 1, so the first position is element 1. Absolute positions are
        // shown divided by 100, relative ones as stored.
        CMacroValue& element = array.Slot(static_cast<int32_t>(i + 1));
        if (absolute) {
            HundredthsOf(positions[i], element);
        } else {
            element.SetLong(positions[i]);
        }
    }
}

// The four indent values of a record as the properties show them: head, end, head shift, end
// shift; none for an unset one.
std::array<std::optional<int64_t>, 4> IndentsOf(const CTextLayoutStyle& r) {
    std::array<std::optional<int64_t>, 4> out;
    if (IsSet(r.IndentHead)) out[0] = r.IndentHead;
    if (IsSet(r.IndentEnd)) out[1] = r.IndentEnd;
    // The record keeps the shifts as positions, so a shift needs both ends set and is worked out
    // in 64 bits. The directions differ: with IndentHead 2 and IndentHeadShiftBase 5 the head
    // shift is 3, and with IndentEnd 4 and IndentEndShiftBase 1 the end shift is 3.
    if (IsSet(r.IndentHead) && IsSet(r.IndentHeadShiftBase)) out[2] = int64_t{r.IndentHeadShiftBase} - r.IndentHead;
    if (IsSet(r.IndentEnd) && IsSet(r.IndentEndShiftBase)) out[3] = int64_t{r.IndentEnd} - r.IndentEndShiftBase;
    return out;
}

void IndentOf(const CTextLayoutStyle& record, int which, bool absolute, CMacroValue& result) {
    // One mode covers all four indents: 1 makes them absolute and any other set mode relative. The
    // property of the other kind reads Empty.
    const uint8_t selector = record.IndentMode;
    if (selector == kUnsetByte || (selector == 1) != absolute) return;
    const std::optional<int64_t> value = IndentsOf(record)[static_cast<size_t>(which)];
    if (!value) return;
    if (absolute) {
        HundredthsOf(*value, result);
    } else {
        // A difference of two 32-bit positions may not fit in 32 bits, so it is held at the
        // nearest limit.
        result.SetLong(plat::SaturateInt32(*value));
    }
}

// Whether the character spacing shows: not a paragraph style that sets its line length.
bool ShowsCharSpace(const CTextLayoutStyle& record) {
    // A listed style passes in LineLengthMode 1 alone; every other mode hides its character
    // spacing. Styles of another kind always show it.
    return record.Kind != CTextLayoutStyle::kListedStyle || record.LineLengthMode == 1;
}

}  // namespace

// Turns a spacing stored in 1024ths into whole percent, halves rounded away from zero. The value
// is first taken to tenths of a percent, and the last digit then decides: 16 gives 15 tenths and
// so 2, -16 gives -2, and 512 gives 500 and so 50. The product is formed in 64 bits because a
// large stored value times 1000 would overflow 32.
int32_t RelativeCharSpaceOf(int32_t stored) {
    const int64_t t = int64_t{stored} * 1000 / 1024;
    int64_t shown = t / 10;
    if (t % 10 >= 5) ++shown;
    if (t % 10 <= -5) --shown;
    return plat::SaturateInt32(shown);
}

CStyleFormat::CStyleFormat(CStyleFormats& collection, const StyleFormatEntry& entry, bool added)
    : collection_(collection), collectionRef_(collection.GetDispatch()), added_(added) {
    // The first fill goes the same way as a later refresh, so name, record and id are set in one
    // place.
    Refresh(entry);
}

bool CStyleFormat::IsControlLive() const { return collection_.IsControlLive(); }

// Takes over name, record and id from a collection entry. An entry without a record replaces the
// name and the id but keeps the record copied before.
void CStyleFormat::Refresh(const StyleFormatEntry& entry) {
    name_ = entry.name;
    if (entry.record != nullptr) CopyTextLayoutStyle(record_, *entry.record);
    id_ = entry.id;
}

// ---- reads ----

void CStyleFormat::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
// The parent is the collection the style came from.
void CStyleFormat::GetParent(CMacroArgs&, CMacroValue& result) { collection_.DispatchPart().MakeSelfValue(result); }
void CStyleFormat::GetName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, name_); }
void CStyleFormat::GetType(CMacroArgs&, CMacroValue& result) {
    // Only kinds 1 and 2 are reported; any other reads as 0, not as Empty.
    result.SetShort(record_.Kind == 1 || record_.Kind == 2 ? record_.Kind : 0);
}
void CStyleFormat::GetCharSize(CMacroArgs&, CMacroValue& result) {
    // Stored in hundredths, so 1050 reads as 10.5.
    if (IsSet(record_.CharSize)) HundredthsOf(record_.CharSize, result);
}
void CStyleFormat::GetCharAdjustment(CMacroArgs&, CMacroValue& result) { FlagOf(record_.CharAdjustment, result); }
void CStyleFormat::GetCharVRatio(CMacroArgs&, CMacroValue& result) { WordOf(record_.CharVRatio, result); }
void CStyleFormat::GetCharHRatio(CMacroArgs&, CMacroValue& result) { WordOf(record_.CharHRatio, result); }
void CStyleFormat::GetSlantVAngle(CMacroArgs&, CMacroValue& result) { SignedWordOf(record_.SlantVAngle, result); }
void CStyleFormat::GetSlantHAngle(CMacroArgs&, CMacroValue& result) { SignedWordOf(record_.SlantHAngle, result); }
void CStyleFormat::GetRotateAngle(CMacroArgs&, CMacroValue& result) { SignedWordOf(record_.RotateAngle, result); }
void CStyleFormat::GetOpenFaceEdge(CMacroArgs&, CMacroValue& result) { LongOf(record_.OpenFaceEdge, result); }
void CStyleFormat::GetOpenFacePattern(CMacroArgs&, CMacroValue& result) { CodeOf(record_.OpenFacePattern, result); }
void CStyleFormat::GetBoldEdge(CMacroArgs&, CMacroValue& result) { LongOf(record_.BoldEdge, result); }
void CStyleFormat::GetPattern(CMacroArgs&, CMacroValue& result) { WordOf(record_.Pattern, result); }
void CStyleFormat::GetUnderLine(CMacroArgs&, CMacroValue& result) { ByteOf(record_.UnderLine, result); }
void CStyleFormat::GetUpperLine(CMacroArgs&, CMacroValue& result) { ByteOf(record_.UpperLine, result); }
void CStyleFormat::GetStrikeThrough(CMacroArgs&, CMacroValue& result) { ByteOf(record_.StrikeThrough, result); }
void CStyleFormat::GetCharBorder(CMacroArgs&, CMacroValue& result) { ByteOf(record_.CharBorder, result); }
void CStyleFormat::GetCharColor(CMacroArgs&, CMacroValue& result) { CodeOf(record_.CharColor, result); }
void CStyleFormat::GetDecoColor(CMacroArgs&, CMacroValue& result) { CodeOf(record_.DecoColor, result); }
void CStyleFormat::GetAbsCharSpace(CMacroArgs&, CMacroValue& result) {
    // The mode says which unit CharSpace is in: 1 is absolute and read here in hundredths, 0 is
    // relative and read by GetRelCharSpace. With any other mode both read Empty.
    if (ShowsCharSpace(record_) && record_.CharSpaceMode == 1 && IsSet(record_.CharSpace)) {
        HundredthsOf(record_.CharSpace, result);
    }
}
void CStyleFormat::GetRelCharSpace(CMacroArgs&, CMacroValue& result) {
    if (ShowsCharSpace(record_) && record_.CharSpaceMode == 0 && IsSet(record_.CharSpace)) {
        result.SetLong(RelativeCharSpaceOf(record_.CharSpace));
    }
}
void CStyleFormat::GetAbsBaseShift(CMacroArgs&, CMacroValue& result) {
    // The record counts the shift in the opposite direction to the property, so the sign is
    // turned: a stored -150 reads as 1.5. The unset mark is tested before the sign changes, since
    // afterwards it would no longer be recognised.
    if (record_.BaseShiftMode == 1 && record_.BaseShift != kUnsetSigned) HundredthsOf(-int64_t{record_.BaseShift}, result);
}
void CStyleFormat::GetRelBaseShift(CMacroArgs&, CMacroValue& result) {
    // The same turn of sign, but without scaling: a stored -20 reads as 20.
    if (record_.BaseShiftMode == 0 && record_.BaseShift != kUnsetSigned) result.SetLong(-int32_t{record_.BaseShift});
}
void CStyleFormat::GetReverse(CMacroArgs&, CMacroValue& result) { FlagOf(record_.Reverse, result); }
// The four font name reads differ only in the slot: 0 Japanese, 1 kana, 2 Roman, 3 numeric.
// ReadFontName relies on this order when one slot follows another.
void CStyleFormat::GetJapaneseFontName(CMacroArgs&, CMacroValue& result) { ReadFontName(0, result); }
void CStyleFormat::GetKanaFontName(CMacroArgs&, CMacroValue& result) { ReadFontName(1, result); }
void CStyleFormat::GetRomanFontName(CMacroArgs&, CMacroValue& result) { ReadFontName(2, result); }
void CStyleFormat::GetNumericFontName(CMacroArgs&, CMacroValue& result) { ReadFontName(3, result); }
void CStyleFormat::GetShadow(CMacroArgs&, CMacroValue& result) { WordOf(record_.Shadow, result); }
void CStyleFormat::GetShadowColor(CMacroArgs&, CMacroValue& result) { CodeOf(record_.ShadowColor, result); }
void CStyleFormat::GetNothing(CMacroArgs&, CMacroValue&) {}
void CStyleFormat::GetProhibitDivide(CMacroArgs&, CMacroValue& result) { FlagOf(record_.ProhibitDivide, result); }
void CStyleFormat::GetAsideDot(CMacroArgs&, CMacroValue& result) { ByteOf(record_.AsideDot, result); }
void CStyleFormat::GetLineLength(CMacroArgs&, CMacroValue& result) {
    // The length is stored in half characters, so 81 reads as 40.5. Any mode but 0 reads Empty.
    if (record_.LineLengthMode == 0 && record_.LineLength != kUnsetSigned) result.SetDouble(record_.LineLength * 0.5);
}
void CStyleFormat::GetBasePosition(CMacroArgs&, CMacroValue& result) { ByteOf(record_.BasePosition, result); }
void CStyleFormat::GetLineSpacingType(CMacroArgs&, CMacroValue& result) {
    // Stored codes 1-7 as the spacing types 0-6.
    constexpr int32_t kShownType[] = {-1, 0, 3, 2, 1, 4, 5, 6};
    // The table undoes the order used on storing: code 4 is type 1 and code 2 is type 3. Its entry
    // 0 only fills the place, as the range test below starts at 1. Codes 8 and 9 are lengths and
    // are left to GetAbsLineSpacing and GetRelLineSpacing.
    const uint8_t code = record_.LineSpacingType;
    if (code >= 1 && code <= 7) result.SetLong(kShownType[code]);
}
void CStyleFormat::GetRelLineSpacing(CMacroArgs&, CMacroValue& result) {
    // Kept in tenths and shown as a whole number with the fraction dropped, so 15 reads as 1.
    if (record_.LineSpacingType == 9 && IsSet(record_.LineSpacing)) result.SetLong(record_.LineSpacing / 10);
}
void CStyleFormat::GetAbsLineSpacing(CMacroArgs&, CMacroValue& result) {
    if (record_.LineSpacingType == 8 && IsSet(record_.LineSpacing)) HundredthsOf(record_.LineSpacing, result);
}
void CStyleFormat::GetChainedLine(CMacroArgs&, CMacroValue& result) { FlagOf(record_.ChainedLine, result); }
void CStyleFormat::GetCommentLine(CMacroArgs&, CMacroValue& result) { FlagOf(record_.CommentLine, result); }
void CStyleFormat::GetContentLine(CMacroArgs&, CMacroValue& result) { ByteOf(record_.ContentLine, result); }
void CStyleFormat::GetRelParaTopSpace(CMacroArgs&, CMacroValue& result) {
    const uint8_t selector = record_.ParaTopSpaceMode;
    // The relative read takes any set mode but 1 and the absolute read below any set mode but 0.
    // The stored tenths are divided down to a whole number, so 25 reads as 2.
    if (selector != 1 && selector != kUnsetByte && IsSet(record_.ParaTopSpace)) result.SetLong(record_.ParaTopSpace / 10);
}
void CStyleFormat::GetRelParaBottomSpace(CMacroArgs&, CMacroValue& result) {
    const uint8_t selector = record_.ParaBottomSpaceMode;
    if (selector != 1 && selector != kUnsetByte && IsSet(record_.ParaBottomSpace)) {
        result.SetLong(record_.ParaBottomSpace / 10);
    }
}
void CStyleFormat::GetAbsParaTopSpace(CMacroArgs&, CMacroValue& result) {
    const uint8_t selector = record_.ParaTopSpaceMode;
    // The same field as in GetRelParaTopSpace, but read as hundredths: 250 gives 2.5.
    if (selector != 0 && selector != kUnsetByte && IsSet(record_.ParaTopSpace)) HundredthsOf(record_.ParaTopSpace, result);
}
void CStyleFormat::GetAbsParaBottomSpace(CMacroArgs&, CMacroValue& result) {
    const uint8_t selector = record_.ParaBottomSpaceMode;
    if (selector != 0 && selector != kUnsetByte && IsSet(record_.ParaBottomSpace)) {
        HundredthsOf(record_.ParaBottomSpace, result);
    }
}
void CStyleFormat::GetAlignment(CMacroArgs&, CMacroValue& result) { ByteOf(record_.Alignment, result); }
void CStyleFormat::GetLineEndType(CMacroArgs&, CMacroValue& result) { ByteOf(record_.LineEndType, result); }
void CStyleFormat::GetRelFreeTab(CMacroArgs&, CMacroValue& result) {
    // The mode decides the unit of all tab positions together; TabArrayOf is called only when the
    // mode is set and is not the absolute one.
    if (record_.TabPosMode != 1 && record_.TabPosMode != kUnsetByte) TabArrayOf(record_, false, result);
}
void CStyleFormat::GetAbsFreeTab(CMacroArgs&, CMacroValue& result) {
    if (record_.TabPosMode != 0 && record_.TabPosMode != kUnsetByte) TabArrayOf(record_, true, result);
}
// The numbers 0 to 3 pick the value out of IndentsOf: head, end, head shift, end shift.
void CStyleFormat::GetRelIndentHead(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 0, false, result); }
void CStyleFormat::GetRelIndentEnd(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 1, false, result); }
void CStyleFormat::GetRelIndentHeadShift(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 2, false, result); }
void CStyleFormat::GetRelIndentEndShift(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 3, false, result); }
void CStyleFormat::GetAbsIndentHead(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 0, true, result); }
void CStyleFormat::GetAbsIndentEnd(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 1, true, result); }
void CStyleFormat::GetAbsIndentHeadShift(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 2, true, result); }
void CStyleFormat::GetAbsIndentEndShift(CMacroArgs&, CMacroValue& result) { IndentOf(record_, 3, true, result); }
void CStyleFormat::GetRankLevel(CMacroArgs&, CMacroValue& result) { ByteOf(record_.RankLevel, result); }

// The style's four font ids in the document's numbering. A style from a style file carries ids of
// that file's font table, so each is translated; without a document font table they all become
// kNoFontId and the font names read Empty. Ids of the document's own styles are returned as
// stored.
std::array<int16_t, 4> CStyleFormat::DocumentFontIds() const {
    std::array<int16_t, 4> ids{};
    std::copy(std::begin(record_.FontIds), std::end(record_.FontIds), ids.begin());
    const CStyleFileSheet* file = collection_.FileSheet();
    CFontTable* document = collection_.DocumentFonts();
    if (file == nullptr) return ids;
    for (int16_t& id : ids) id = document != nullptr ? TranslateFontId(id, file->Fonts(), *document) : kNoFontId;
    return ids;
}

void CStyleFormat::ReadFontName(int32_t slot, CMacroValue& result) {
    // All four ids are fetched even for one slot, because a slot that follows another font needs
    // that slot's id as well.
    const std::array<int16_t, 4> ids = DocumentFontIds();
    // The following codes resolved: the kana and Roman slots follow the Japanese font, the
    // numeric slot the Japanese or the Roman one.
    const auto resolve = [&](int16_t id) {
        // With a Japanese font of id 10, a Roman slot that follows the Japanese one and a numeric
        // slot that follows the Roman one, the numeric slot finds ids[2] following in turn and so
        // gives 10.
        if (id == kFollowJapanese) return ids[0];
        if (id == kFollowRoman) return ids[2] == kFollowJapanese ? ids[0] : ids[2];
        return id;
    };
    // The Japanese slot is what the others follow, so its own id is taken as it stands.
    const int16_t id = slot == 0 ? ids[0] : resolve(ids[static_cast<size_t>(slot)]);
    if (id == kNoFontId) return;
    // A following code can still be left here, when the slot it leads to holds such a code itself.
    // It is then reported as the number 1 or 2 in place of a name.
    if (id == kFollowJapanese) {
        result.SetLong(1);
        return;
    }
    if (id == kFollowRoman) {
        result.SetLong(2);
        return;
    }
    CEditPublic* edit = collection_.EditRoot();
    if (edit == nullptr) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    std::u16string name;
    // An id the lookup finds no name for leaves the result Empty.
    if (cursor.FontNameOf(id, 0, name)) SetStringResult(result, name);
}

// ---- renaming and deleting ----

void CStyleFormat::PutName(CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString text;
    args.GetPutValue()->ToString(text);
    const std::u16string newName(text.View());
    CVireonControl& control = collection_.Control();
    CLayoutStyleSheet* sheet = collection_.Sheet();
    // Ids from kFirstRankedId upward belong to the built-in styles, which keep their names.
    const bool builtin = id_ >= CLayoutStyleSheet::kFirstRankedId;
    const bool taken = collection_.IsNameTaken(newName, id_);
    // The order matters: ModifyTextStyle does the renaming itself, so it comes last and runs only
    // once the id, the length, the sheet and the name have passed.
    if (builtin || newName.size() > CLayoutStyleSheet::kMaxStyleNameLength || sheet == nullptr || taken ||
        sheet->ModifyTextStyle(id_, nullptr, newName, 0) != 1) {
        // The steps below belong to a rename that went through, and only this throw keeps a
        // refused one from reaching them.
        control.ThrowIllegalCall(style_format_result::kRenameRefused);
    }
    // The settings that name the style follow it (the document's styles only).
    IDocumentModel* model = control.GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    // A style of a style file is not named by the document's settings, and an unchanged name
    // leaves nothing to update.
    if (collection_.FileSheet() == nullptr && document != nullptr && newName != name_) {
        constexpr int32_t kNoCreate = 1;
        // Each of the three settings objects may be null, in which case it holds no name to
        // change.
        if (CNumberingSettings* numbering = document->GetNumberingSettings(kNoCreate)) {
            static_cast<void>(numbering->RenameStyle(name_, newName));
        }
        if (CFootnoteManager* footnotes = document->GetFootnoteSettings(kNoCreate)) {
            static_cast<void>(footnotes->RenameStyle(name_, newName));
        }
        if (CPageRefManager* references = document->GetPageReferSettings(kNoCreate)) {
            static_cast<void>(references->RenameStyleSheet(name_, newName));
        }
    }
    // Set last, because the calls above need the old name to find their entries.
    name_ = newName;
}

void CStyleFormat::GetDeletable(CMacroArgs&, CMacroValue& result) {
    // Only a collection of the document kind protects the built-in ids. Delete applies the same
    // condition, so the two must change together.
    result.SetBool(collection_.Kind() != CStyleFormats::kDocumentKind || id_ < CLayoutStyleSheet::kFirstRankedId);
}

// Looks for the style in every text gathered below and stops at the first use. False is also the
// answer when there is no edit root or sheet to search with.
bool CStyleFormat::IsInUse() {
    CEditPublic* edit = collection_.EditRoot();
    CLayoutStyleSheet* sheet = collection_.Sheet();
    if (edit == nullptr || sheet == nullptr) return false;
    // The texts of the document: the body, the footnotes, every layout box, the headers and
    // footers.
    std::vector<uint16_t> texts{CDocTextStores::kBodyStoreId, CDocTextStores::kFootnoteStoreId};
    if (const CDocFrameTable* frames = edit->GetLayoutManager().GetFrameTable()) {
        for (int32_t index = 0; index < frames->GetSlotCount(); ++index) {
            const int32_t store = frames->GetFrameTextStoreId(index);
            // Only layout boxes are searched, and the range is checked before the id is narrowed
            // to 16 bits: 65537 would otherwise become 1 and select a different text.
            if (frames->GetFrameKind(index) == CDocFrame::kLayoutBox && store >= 0 && store <= UINT16_MAX) {
                texts.push_back(static_cast<uint16_t>(store));
            }
        }
    }
    // Area 0 is left out; the store ids of the other areas get the same range check as those of
    // the boxes.
    for (int32_t area = 1; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        const int32_t store = sheet->GetDecorationStoreId(0, area);
        if (store >= 0 && store <= UINT16_MAX) texts.push_back(static_cast<uint16_t>(store));
    }
    // The list given to the finder holds this style's id, closed by a 0.
    const uint16_t ids[] = {id_, 0};
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    CParaStyleUseFinder paragraphs;
    CCharStyleUseFinder characters;
    // Character styles and paragraph styles are found by different finders. The cast to the base
    // gives both branches one type, so the reference binds to the finder itself and not to a copy.
    CStyleUseFinder& finder = record_.Kind == CTextLayoutStyle::kUnlistedStyle ? static_cast<CStyleUseFinder&>(characters)
                                                                              : paragraphs;
    for (const uint16_t text : texts) {
        // A text that cannot be reached is passed over.
        if (cursor.SelectText(text) != 1 || finder.Begin(cursor, ids, 0, -1) != 1) continue;
        // One use is enough to keep the style, so the remaining texts are not searched.
        if (finder.FindNext() == 1) return true;
    }
    return false;
}

void CStyleFormat::Delete(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> self = GetDispatch();  // the collection may let go of it
    const bool deletable = id_ < CLayoutStyleSheet::kFirstRankedId;
    const bool document = collection_.FileSheet() == nullptr;
    // The refusal is stored up front, so every early return below reports it; only a removal that
    // went through replaces it with 0.
    result.SetLong(style_format_result::kDeleteRefused);
    if (!deletable && collection_.Kind() == CStyleFormats::kDocumentKind) return;
    CVireonControl& control = collection_.Control();
    if (document) {
        // The step has to come before the removal to hold the style. It also precedes the use
        // check, so a deletion refused there has already asked for one.
        if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    }
    // A style of the document that a text uses stays.
    if (document && IsInUse()) return;
    CLayoutStyleSheet* sheet = collection_.Sheet();
    // The sheet goes first and the collection follows only on success, so a style the sheet would
    // not remove keeps its item.
    if (sheet == nullptr || sheet->RemoveTextStyle(id_) != 1) return;
    // The collection may drop its reference to this object here; `self` keeps it alive until the
    // function returns.
    collection_.RemoveItemById(id_);
    result.SetLong(0);
}

}  // namespace vlk
