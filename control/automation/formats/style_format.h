#pragma once
// The style format object (IStyleFormat): one text-layout style, a character style (type 1) or a
// paragraph style (type 2), of a style formats collection (style_formats.h). It keeps a copy of
// the style's name, record and id, refreshed each time the collection hands it out, and reads
// every attribute from that copy (Empty for a field at its unset marker); it renames and deletes
// the style, and writes it through the bulk setters (style_format_setters.cpp), which build a new
// record from the copy and commit it to the sheet: the change is first put to the ruled-table
// fit check of the layout (a refusal changes nothing), then the document is laid out again.
// A refusal keeps the previous record in the object and in the sheet.

#include <array>
#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/styles/text_layout_style.h"
#include "platform/com/unknown.h"

namespace vlk {

class CStyleFormats;
struct StyleFormatEntry;

// The unset markers of a style record's fields by their width, the font ids that name no table
// font, and the most tab positions a record holds.
namespace style_record {
inline constexpr uint8_t kUnsetByte = 0xFF;
inline constexpr uint16_t kUnsetWord = 0xFFFF;
inline constexpr int16_t kUnsetSigned = -32768;
inline constexpr int32_t kUnsetLong = 0x7FFFFFFF;
inline constexpr uint32_t kUnsetCode = 0xFFFFFFFF;
inline constexpr int16_t kNoFontId = -1;
inline constexpr int16_t kFollowJapanese = -2;
inline constexpr int16_t kFollowRoman = -3;
inline constexpr int32_t kMostTabs = 32;
}  // namespace style_record

class CStyleFormat final : public kelto::CAutomationObject<CStyleFormat, CLiveControlDispatchPart<CStyleFormat>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from style_format.members

    // The collection is kept referenced; `added` marks a style just made by Add, whose first
    // write is stored without the layout's check.
    CStyleFormat(CStyleFormats& collection, const StyleFormatEntry& entry, bool added);
    CStyleFormat(const CStyleFormat&) = delete;
    CStyleFormat& operator=(const CStyleFormat&) = delete;

    bool IsControlLive() const;
    uint16_t Id() const { return id_; }
    const std::u16string& Name() const { return name_; }
    const CTextLayoutStyle& Record() const { return record_; }
    // The copy taken again from the sheet's entry.
    void Refresh(const StyleFormatEntry& entry);

    // ---- IStyleFormat ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style renamed; a built-in style, a name longer than 32 characters or one that another
    // style has raise the illegal-call error with LastError kRenameRefused.
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharAdjustment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharVRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharHRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSlantVAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSlantHAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOpenFaceEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOpenFacePattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBoldEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDecoColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReverse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShadow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShadowColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Closeness, RelLineSpace, AbsLineSpace: Empty.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetProhibitDivide(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsideDot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetContentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineEndType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRankLevel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: the style leaves the sheet and the collection: 0, or kDeleteRefused for a
    // built-in style of the document, a style that a text of the document uses, or one the
    // sheet no longer has.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // True unless the style is a built-in style of the document's own collection.
    void GetDeletable(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the setters and the named-member records (style_format_setters.cpp) ----
    // SetStyleItem's 51 arguments (a missing one leaves its attribute unset): 0, or
    // kLayoutRefused, kFailed.
    void SetStyleItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetIndent (Head, End, HeadShift, EndShift, Unit 0 relative or 1 absolute): 0, or
    // kLayoutRefused, kFailed (also for another unit).
    void SetIndent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The seven unit codes by name; Empty while the character-size unit is unset.
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The named unit codes given are stored (without the layout's check).
    void PutUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The default record of the style's id as an array of named members, into the argument.
    void GetDefaultValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The font name of a slot (0 Japanese .. 3 numeric), its following codes resolved.
    void ReadFontName(int32_t slot, kelto::CMacroValue& result);
    // The copy's four font ids as ids of the document's font table (a style file's fonts are
    // entered there); no font once the document is gone.
    std::array<int16_t, 4> DocumentFontIds() const;
    // The record stored for the style and taken as the copy: 0 or a refusal code. With
    // documentFonts its font ids name fonts of the document's table (a style file's sheet takes
    // them into its own).
    int32_t Commit(const CTextLayoutStyle& record, bool documentFonts);
    // Whether a text of the document uses the style.
    bool IsInUse();

    CStyleFormats& collection_;
    plat::ComPtr<kelto::CDispatchPart> collectionRef_;
    std::u16string name_;
    CTextLayoutStyle record_{};
    uint16_t id_ = 0;
    bool added_ = false;
};

// The relative character spacing of a stored spacing in 1024ths, as the automation members show
// it: tenths of per cent rounded half away from zero.
int32_t RelativeCharSpaceOf(int32_t stored);

}  // namespace vlk
