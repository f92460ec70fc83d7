#pragma once
// IFrameStyle: the text layout of one layout box or merge field, read through its item's Style.
// The object takes a copy of the frame's text format when it is made, so its reads show that
// copy and not later changes of the frame; the grid values are measured against the frame's size,
// read afresh while the frame is there (the last size read once it is gone). Lengths read in
// millimetres, the character size in points; a byte setting reads as it is stored. The bulk
// setter and the named-member record write the copy and give it to the frame.

#include <cstdint>
#include <memory>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/frameobjects/frame_font_objects.h"
#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"
#include "platform/com/unknown.h"

namespace vlk {

class CFontTable;
class CFrameCollection;

class CFrameStyle final : public kelto::CAutomationObject<CFrameStyle> {
public:
    static const kelto::MemberTableDesc kMembers;
    // What a layout box answers when it refuses a new text format.
    static constexpr int32_t kApplyRefused = 0x010109C5;
    // The packing byte of packing on.
    static constexpr uint8_t kPackingOn = 7;

    // The style of the frame in the slot, which must be of the collection's kind and carry a text
    // format; null otherwise or when memory runs out. Holds a reference on the collection.
    static plat::ComPtr<kelto::CDispatchPart> Make(CFrameCollection& collection, int32_t slot);

    ~CFrameStyle() override;

    // Parent, __End: placeholders that answer nothing.
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __Font: the fonts, size and scales of the copy, as a font object (IFont) made on the first
    // read and the same object after. DefaultFont: likewise the base character format of the
    // frame's text. Both answer nothing once the frame or its document is gone (DefaultFont also
    // when the frame's text cannot be read); without a font-object maker installed they raise
    // the not-implemented error. (frame_style_fonts.cpp)
    void GetFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDefaultFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __Initialize: the font object, when made, shows the copy's fonts, size and scales again.
    void CallInitialize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __FrameWidth, __FrameHeight: the frame's size.
    void GetFrameWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFrameHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __TextFlow: the stored 0-based flow + 1 (1 horizontal, else vertical writing).
    void GetTextFlowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __TopMargin, __BottomMargin, __LeftMargin, __RightMargin: the inner margins.
    void GetTopMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBottomMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeftMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRightMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __CharCount, __LineCount, __CharPitch, __LinePitch: the grid (frame_style_metrics.h).
    void GetCharCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharPitchProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinePitchProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The line-breaking settings as stored; __PackingMode 1 when packing is on (7), else 0.
    void GetJustificationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWordwrapProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHyphenationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHyphenationMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbhesionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJESpaceProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetForbiddenModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHangingModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPackingModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __Aligment: the text's 0-based alignment as stored.
    void GetAlignmentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __TabWidth: millimetres when the width is kept in hundredths, else the stored count.
    void GetTabWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __CharSize: points.
    void GetCharSizeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character decorations as stored; __CharShadow 1 when there is a shadow.
    void GetCharColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharRotateProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharDotProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharReverseProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __CharWhiteout: the open-face (whiteout) edge kind, 0 for none.
    void GetCharWhiteoutProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharShadowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharShadowColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnderLineProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCancelLineProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUpperLineProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEncloseLineProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPaintPatternProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDecorationColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AutoExpand as stored; ParenOverlap 1 when the parentheses overlap (their spacing byte 0);
    // ColumnType 1 when the counts rule the grid, 0 when the pitches do.
    void GetAutoExpandProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParenOverlapProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The unit codes of the set-up dialogs.
    void GetMarginUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharSizeUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterCharUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __SetFrameStyle (41 settings, in the order of the properties; lengths in millimetres):
    // the margins, pitches, counts, text flow and ColumnType made consistent through the
    // page-setup value block, the other settings taken as given, the fonts, size and scales of
    // the font object when it was made, and the copy then applied to the frame. 0; for a layout
    // box whose text cannot take the copy (it already runs past its last line, or no character
    // fits), or that is gone, kApplyRefused with the frame unchanged; the copy keeps the new
    // settings either way. (frame_style_setter.cpp, with the ItemValue write)
    void CallSetFrameStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ItemValue read: an array of the copy's "Alignment" (1-based), "LineCount" and "CharCount"
    // (as stored), "LineSpace" and "CharSpace" (the pitches in per cent of the size and of half
    // of it), "CharVScale", "CharHScale" and the four font names "JapaneseFont", "KanaFont",
    // "RomanFont", "NumericFont" (a font drawn bold or italic named with its emphasis after a
    // comma). (frame_style_items.cpp)
    void GetItemValueProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ItemValue write: an array of any of the names above. "Alignment" 1-3; "LineCount" and
    // "CharCount" make the counts rule the grid; "CharVScale" and "CharHScale" at least 50;
    // "LineSpace" and "CharSpace" the spacing in per cent of the scaled character (of half of
    // it across), added to it, and make the pitches rule; a font name that gives its slot no
    // font leaves the slot. The grid is made consistent through the page-setup value block and
    // the copy applied to the frame; ItemValueError then reads what __SetFrameStyle would
    // answer. An alignment or a scale out of range ends the write with nothing taken (and
    // ItemValueError 0); a value that is not an array raises the type-mismatch error.
    void PutItemValueProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ItemValueError: the result of the last named-member write; 0 while there is none.
    void GetItemValueErrorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CFrameStyle(CFrameCollection& collection, int32_t slot, const CFrameTextFormat& format);

    // The font table of the frame's document; null without one.
    CFontTable* Fonts() const;
    // The frame's size, read afresh while the slot holds a frame of the collection's kind.
    FrameBoxSize Size();
    const CAreaFormat& Area() const { return format_.Format; }
    // The font-object maker of the frame's controller; null once the document is gone, and the
    // not-implemented error when none is installed.
    IFrameFontObjects* FontObjects() const;
    // The font values of the copy.
    FrameFontValues CopyFontValues() const;
    // The copy given to the frame: 0, or kApplyRefused for a layout box that refuses it or is gone
    // (a merge field's outcome is not reported).
    int32_t ApplyCopy();
    // A new font object showing the values; the out-of-memory error when none can be made.
    std::unique_ptr<IFrameFontObject> MakeFontObject(IFrameFontObjects& maker, const FrameFontValues& values);

    CFrameCollection& collection_;
    plat::ComPtr<kelto::CDispatchPart> collectionReference_;
    int32_t slot_;
    CFrameTextFormat format_;
    FrameBoxSize size_;
    int32_t itemError_ = 0;
    std::unique_ptr<IFrameFontObject> font_;
    std::unique_ptr<IFrameFontObject> defaultFont_;
};

}  // namespace vlk
