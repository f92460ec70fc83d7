// The style files of a style formats collection (see style_formats.h): Load, Save, FileName and
// UnLock. A style file is outside data: one that does not read whole changes nothing.

#include <optional>
#include <string>

#include "common/macro_string.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"
#include "control/core/shell/automation_helpers.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_sheet.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

std::u16string TextOf(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

// The password argument when it is a string; none otherwise.
std::u16string PasswordOf(const CMacroArgs& args, uint32_t index) {
    const CMacroValue& value = *args.GetItem(index);
    return value.GetType() == kelto::macro_type::kString ? TextOf(value) : std::u16string();
}

}  // namespace

void CStyleFormats::Load(CMacroArgs& args, CMacroValue& result) {
    namespace sr = style_format_result;
    CLayoutStyleSheet* sheet = Sheet();
    if (kind_ == kDocumentKind || sheet == nullptr) {
        result.SetLong(sr::kLoadRefused);
        return;
    }
    const std::u16string name = TextOf(*args.GetItem(0));
    // The document's styles are replaced only by a file that holds styles.
    const int32_t loaded = sheet->LoadStyleFile(name, PasswordOf(args, 1), kind_ == kRankKind);
    const bool styleFileName = IsStyleFileName(name);
    if (loaded != CLayoutStyleSheet::kStyleFileUnread || styleFileName) fileName_ = name;
    if (loaded == CLayoutStyleSheet::kStyleFileUnread) {
        result.SetLong(styleFileName ? sr::kNoStyleFile : sr::kLoadRefused);
        return;
    }
    if (loaded == CLayoutStyleSheet::kStyleFileWithoutStyles) {
        result.SetLong(sr::kLoadRefused);
        return;
    }
    // The sheet holds the file's styles now: the items of the old ones go.
    ReleaseItems();
    ReserveFixedSlots();
    if (sheet->GetTextStyleCount() == sheet->CountRankedTextStyles()) {
        sheet->CloseStyleFile();
        result.SetLong(sr::kStyleFileHasNoStyles);
        return;
    }
    if (kind_ == kRankKind) {
        // The document's paragraphs take the file's styles.
        if (CEditPublic* edit = EditRoot()) RelayoutForStyles(*edit);
    }
    result.SetLong(0);
}

void CStyleFormats::Save(CMacroArgs& args, CMacroValue& result) {
    namespace sr = style_format_result;
    if (kind_ == kStyleFileKind) {
        const bool saved = fileName_ && IsStyleFileName(*fileName_) && fileSheet_->SaveStyleFile(*fileName_, {}) == 1;
        fileSheet_->CloseStyleFile();
        result.SetBool(saved);
        return;
    }
    if (kind_ != kRankKind) return;
    CLayoutStyleSheet* sheet = DocumentSheet();
    if (args.GetCount() == 0 || kelto::IsEmptyValue(*args.GetItem(0)) || sheet == nullptr) {
        result.SetLong(sr::kNoStyleFile);
        return;
    }
    const std::u16string name = TextOf(*args.GetItem(0));
    const bool saved =
        IsStyleFileName(name) && CStyleFileSheet::SaveRankStyles(name, PasswordOf(args, 1), *sheet) == 1;
    sheet->CloseStyleFile();
    result.SetLong(saved ? 0 : sr::kNoStyleFile);
}

void CStyleFormats::GetFileName(CMacroArgs&, CMacroValue& result) {
    if (kind_ != kDocumentKind && fileName_) SetStringResult(result, *fileName_);
}

void CStyleFormats::UnLock(CMacroArgs&, CMacroValue&) {
    if (kind_ == kDocumentKind) return;
    if (CLayoutStyleSheet* sheet = Sheet()) sheet->CloseStyleFile();
}

}  // namespace vlk
