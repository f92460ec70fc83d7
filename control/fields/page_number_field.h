#pragma once
// The handler of the page-number field (kind 53): the page number as the page-number template
// shows it, and the page-number display, a field whose visible parameter holds that text.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/fields/field_handler.h"

namespace vlk {

class CTextFieldAccess;
class CTextStore;
class ITextDocument;

class CPageNumberField : public CTextFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 53;
    // The unit of the template that stands for the number.
    static constexpr char16_t kNumberMark = u'?';
    // What follows the number written in kanji digits on a page that writes vertically.
    static constexpr char16_t kVerticalPageMark = u'頁';
    // Modes of FormatPageNumber: the template; the bare number; the template, or on a page
    // that writes vertically the number in kanji digits with the page mark (the display).
    static constexpr int32_t kTemplateMode = 0;
    static constexpr int32_t kBareMode = 1;
    static constexpr int32_t kDisplayMode = 2;
    // A field's data units; the unit that names the mode of its result.
    static constexpr size_t kDataUnits = 3;
    static constexpr size_t kModeUnit = 2;
    // The key of the field's result parameter.
    static constexpr uint16_t kResultParamKey = 0;
    // The longest template used; a longer one is cut there.
    static constexpr size_t kMaxTemplateUnits = 0x1000;

    // pageTemplate: the page-number template ("?" stands for the number); startNumber: the
    // number of the first page; verticalWriting: the page-number area writes vertically. The
    // template is borrowed for the handler's lifetime.
    CPageNumberField(CVireonControl* control, std::u16string_view pageTemplate, int32_t startNumber,
                     bool verticalWriting);

    // The text of the page at pageOffset from the first: a single space when its number is 0
    // or less. Otherwise, in kDisplayMode with vertical writing, the number in kanji digits
    // ("〇".."九", a "," before every third digit from the right) followed by "頁"; else the
    // template (kBareMode: "?") with every "?" replaced by the decimal number. An unknown mode
    // counts as kTemplateMode. False, with out unchanged, when memory runs out.
    [[nodiscard]] bool FormatPageNumber(int32_t pageOffset, std::u16string& out, int32_t mode) const;

    // Inserts at the start of the display store a page-number field whose visible parameter is
    // the kDisplayMode text of the page at pageOffset. 1 when the field was inserted whole,
    // else 0 (the store unchanged).
    [[nodiscard]] int32_t BuildDisplay(int32_t pageOffset, CTextStore& display, ITextDocument* model) const;

    // Makes every page-number field of a decoration text show the page at pageOffset: its
    // result becomes the text of the mode its third data unit names (kTemplateMode when it has
    // none), in the attributes of its old result's first unit. The count of fields found; -1
    // when a result could not be written (the fields before it show the page).
    [[nodiscard]] int32_t ShowPageInFields(int32_t pageOffset, CTextStore& store, ITextDocument* model) const;

    // True when ShowPageInFields finds a page-number field in the store's text.
    [[nodiscard]] static bool IsInText(CTextStore& store, ITextDocument* model);

    // Whether a new result may change the text's length. A stored text whose edits the undo
    // journal replays by position keeps it: a longer or shorter number would shift every place
    // recorded after it.
    enum class ResultLength { kAny, kKept };

    // Makes the field at pos show the page at pageOffset, its result left as it is when it
    // already does, or when the page's text has another length and the length is kept; false
    // when its result could not be written.
    [[nodiscard]] bool ShowPageInField(int32_t pageOffset, CTextFieldAccess& access, int32_t pos,
                                       ResultLength length = ResultLength::kAny) const;

private:

    std::u16string_view template_;
    int32_t startNumber_;
    bool verticalWriting_;
};

}  // namespace vlk
