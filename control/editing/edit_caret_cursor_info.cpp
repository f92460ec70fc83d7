// ICursor: the flags of the items on the caret's line (GetCharacterInformation) and of the
// caret's paragraph (GetParagraphInformation), each an array of booleans keyed by its name.

#include <array>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// A flag named by an item kind of the caret's line.
struct KindFlag {
    const char16_t* name;
    uint16_t kind;
    uint16_t alsoKind;  // a second kind that sets it; 0 none
};

constexpr KindFlag kKindFlags[] = {
    {u"ルビ", 5, 0},          {u"均等割付", 7, 0},      {u"可変長スペース", 9, 0}, {u"連番", 10, 0},
    {u"連番参照", 11, 0},     {u"ページ参照", 13, 0},   {u"脚注", 14, 15},         {u"索引", 17, 0},
    {u"リーダ", 21, 0},       {u"注釈", 25, 0},         {u"文書ボタン", 34, 0},    {u"文字付き枠", 48, 0},
    {u"文字型", 49, 0},       {u"数字型", 50, 0},       {u"日付型", 51, 0},        {u"時間型", 52, 0},
    {u"ページ番号型", 53, 0}, {u"文書情報型", 54, 0},   {u"添削挿入", 65, 0},      {u"添削削除", 66, 0},
    {u"汎用枠", 70, 0},       {u"縦中横", 71, 0},
};
constexpr uint16_t kSgmlTagKind = 63;
// The character attributes of close setting.
constexpr uint32_t kClosenessBits = 0x00C00000;
// Flags the items never set.
constexpr const char16_t* kAlwaysFalse[] = {u"ブロック化", u"組込", u"組込リンク", u"枠あけ"};
constexpr const char16_t* kLineRuleName = u"行間罫線";

// A paragraph flag named by the presence of a paragraph attribute.
struct AttrFlag {
    const char16_t* name;
    uint16_t attribute;
};
constexpr AttrFlag kAttrFlags[] = {
    {u"改行幅", 32}, {u"インデント", 38}, {u"ランク", 80},   {u"目次行", 46},
    {u"注釈行", 45}, {u"行結合", 44},     {u"自動割付", 36},
};
// Attribute 0 (the paragraph style) counts when its value lies outside 0xFFDF-0xFFFD.
constexpr uint16_t kParaStyleAttr = 0;
constexpr uint16_t kNoParaTextId = 0xFFFF;

void SetFlag(kelto::MacroArray& flags, const char16_t* name, bool on) {
    flags.Slot(std::u16string(name)).SetBool(on ? 1 : 0);
}

}  // namespace

void CEditCaret::CallGetCharacterInformation(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& flags = *result.GetArray();
    // The kinds of the elements of the caret's line (the frame flags need the frames' types,
    // which the items do not carry: they stay false).
    std::array<bool, 256> kinds{};
    if (mode_ != caret_mode::kFrameUnit2 && SeekCaretPara()) {
        CParaCursor& cursor = GetCursor();
        CAAreaLayout* area = cursor.GetAreaLayout();
        CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
        const int32_t item = position_.Item;
        const int32_t count = fields != nullptr ? cursor.GetLineItemCount(item) : 0;
        for (int32_t element = 0; element < count; ++element) {
            const int32_t pos = cursor.GetPosInLine(item, element, false);
            const uint16_t kind = pos >= 0 ? fields->GetFieldKind(pos) : 0xFFFF;
            if (kind < kinds.size()) kinds[kind] = true;
        }
    }
    for (const KindFlag& flag : kKindFlags) {
        SetFlag(flags, flag.name, kinds[flag.kind] || (flag.alsoKind != 0 && kinds[flag.alsoKind]));
    }
    // The layout keeps no forced hyphenation of a line.
    SetFlag(flags, u"強制ハイフォネーション", false);
    SetFlag(flags, u"密着割付", mode_ != caret_mode::kFrameUnit2 && (presentStyle_.Flags & kClosenessBits) != 0);
    SetFlag(flags, u"差込枠", false);
    SetFlag(flags, u"OLE枠", false);
    flags.Slot(std::u16string(kLineRuleName)).MarkEmpty();
    for (const char16_t* name : kAlwaysFalse) SetFlag(flags, name, false);
    SetFlag(flags, u"SGMLタグ", kinds[kSgmlTagKind]);
}

void CEditCaret::CallGetParagraphInformation(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& flags = *result.GetArray();
    CStyleParaCursorEx cursor(root_.GetLayoutState());
    const bool sought = cursor.SelectText(position_.TextId) != 0 && cursor.SeekPara(position_.Line) == position_.Line;
    const auto present = [&](uint16_t attribute, uint16_t* value) {
        char16_t unit = 0;
        int32_t count = 0;
        if (!sought || cursor.GetParaAttr(attribute, &unit, 1, count) == 0 || count < 1) return false;
        if (value != nullptr) *value = unit;
        return true;
    };
    uint16_t style = 0;
    SetFlag(flags, u"段落書式", present(kParaStyleAttr, &style) && (style < 0xFFDF || style > 0xFFFD));
    SetFlag(flags, u"区切り線", sought && cursor.GetParaTextId() != kNoParaTextId);
    for (const AttrFlag& flag : kAttrFlags) SetFlag(flags, flag.name, present(flag.attribute, nullptr));
    // The page layout gives no text more than one column.
    SetFlag(flags, u"段組", false);
    SetFlag(flags, u"サイドノート", false);
    flags.Slot(std::u16string(kLineRuleName)).MarkEmpty();
}

}  // namespace vlk
