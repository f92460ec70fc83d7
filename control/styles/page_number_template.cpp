// The page-number template of a new document, made when the page-number area is first asked
// for, and the display of a page's number while that page is drawn.
#include <optional>
#include <string>

#include "control/styles/decoration_stores.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/profile_values.h"
#include "control/styles/style_sheet_suspended_edit.h"

namespace vlk {
namespace {

inline constexpr std::u16string_view kTemplateSettingKey = u"System\\Document";
inline constexpr std::u16string_view kTemplateSettingName = u"PgDeco";
inline constexpr std::u16string_view kDefaultPageNumberTemplate = u"- ? -";

}  // namespace

int32_t CLayoutStyleSheet::PageNumberDisplayStoreId() {
    if ((stateFlags_ & kInitialised) == 0) return docPageLayout_.PageNumberStoreId;
    return WithJournalSuspended([this]() -> int32_t {
        stateFlags_ &= ~kInitialised;
        const std::optional<std::u16string> setting =
            ReadUserString(ProfilePath(kTemplateSettingKey), kTemplateSettingName);
        const CHeaderFooterRecord& record = docPageLayout_.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
        if (setting.has_value()) {
            // A setting the store cannot take leaves the template as it is; the display is built.
            static_cast<void>(SetDecorationText(*this, record, *setting));
            return docPageLayout_.PageNumberStoreId;
        }
        const auto length = static_cast<int32_t>(kDefaultPageNumberTemplate.size());
        return SetDecorationText(*this, record, kDefaultPageNumberTemplate) == length ? docPageLayout_.PageNumberStoreId
                                                                                     : kNoStore;
    });
}

bool CLayoutStyleSheet::ShowPageNumberOf(int32_t pageIndex, std::optional<int32_t> firstNumber) {
    if (GetDecorationStoreId(0, CHeaderFooterRecord::kPageNumberArea) == kNoStore) return false;
    return WithJournalSuspended([&] { return RebuildPageNumberDisplay(*this, pageIndex, firstNumber); });
}

}  // namespace vlk
