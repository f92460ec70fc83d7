#include "library/errors/error_message.h"

#include <algorithm>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/library_app_lock.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/code_page_932.h"
#include "platform/win/system_settings.h"

namespace klib {
namespace {

constexpr size_t kTextBuffer = 1024;
constexpr size_t kNameBuffer = 512;
constexpr size_t kCaptionBuffer = 32;
constexpr int32_t kMaxChunk = 60;
constexpr int32_t kPixelsPerChunkCharacter = 16;
constexpr int kBreakRounds = 3;
constexpr std::u16string_view kOpeningBrackets = u"（〔［｛〈《「『【([{｢";
constexpr std::u16string_view kClosingMarks = u"、。，．？！）〕］｝〉》」』】､｡,.?!)]}｣ﾞﾟ";

// Argument k, or null when it is not passed or is the empty value.
const kelto::CMacroValue* ErrorMessageArgument(const kelto::CMacroArgs& args, uint32_t k) {
    if (k >= args.GetCount()) return nullptr;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return value.GetType() == kelto::macro_type::kEmpty ? nullptr : &value;
}

int32_t ErrorMessageSetArgument(const kelto::CMacroArgs& args, uint32_t k) {
    const kelto::CMacroValue* value = ErrorMessageArgument(args, k);
    return value ? value->ToLong() : 1;
}

std::u16string ErrorMessageWide(std::string_view bytes) {
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
}

void SetLinesArray(kelto::CMacroValue& result, const std::vector<std::u16string>& lines) {
    result.Clear();
    result.MakeArray();
    int32_t index = 1;
    for (const std::u16string& line : lines) SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{index++}), line);
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CErrorMessage, plat::CCmdTarget)

CErrorMessage::CErrorMessage(std::shared_ptr<const plat::ResourceLibrary> library, const StoredMessage& stored,
                             plat::ComPtr<kelto::CDispatchPart> parent)
    : library_(std::move(library)), stored_(stored), parent_(std::move(parent)) {
    LibraryAppLock().Lock();
}

CErrorMessage::~CErrorMessage() { LibraryAppLock().Unlock(); }

std::u16string CErrorMessage::LibraryString(uint16_t id, size_t bufferSize) const {
    if (id == 0) return {};
    return ErrorMessageWide(library_->LoadString(id, bufferSize).value_or(""));
}

std::vector<std::string> CErrorMessage::ComposeText() const {
    const std::string text = library_->LoadString(stored_.record.textId, kTextBuffer).value_or("");
    std::vector<std::string> lines(1);
    const uint16_t count = stored_.record.placeholderCount;
    for (size_t p = 0;; ++p) {
        for (uint16_t i = 0; i < count; ++i) {
            if (stored_.placeholders.positions[i] != p) continue;
            if (values_[i]) {
                lines.back() += *values_[i];
            } else {
                lines.back() += "<" + library_->LoadString(stored_.placeholders.nameIds[i], kCaptionBuffer).value_or("") + ">";
            }
        }
        if (p >= text.size()) break;
        const char byte = text[p];
        if (byte == '\n') {
            lines.emplace_back();
        } else if (byte != '\r') {
            lines.back() += byte;
        }
    }
    // A text that ends with a line feed has no line after it.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (lines.size() == 1 && lines.back().empty()) lines.clear();
    return lines;
}

int32_t CErrorMessage::ScreenChunkLimit() {
    return std::clamp(plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN) / kPixelsPerChunkCharacter, 1, kMaxChunk);
}

size_t CErrorMessage::AdjustBreak(std::u16string_view line, size_t limit) {
    size_t k = limit;
    for (int round = 0; round < kBreakRounds && k > 0 && k < line.size(); ++round) {
        if (kOpeningBrackets.find(line[k]) != std::u16string_view::npos) {
            --k;
        } else if (kClosingMarks.find(line[k]) != std::u16string_view::npos) {
            ++k;
        } else {
            break;
        }
    }
    return std::clamp<size_t>(k, 1, line.size());
}

std::vector<std::u16string> CErrorMessage::ComposeLines(int32_t limit) const {
    std::vector<std::u16string> result;
    if (stored_.record.textId == 0) return result;
    const size_t chunk = static_cast<size_t>(std::max(limit, 1));
    for (const std::string& bytes : ComposeText()) {
        std::u16string_view rest;
        const std::u16string line = ErrorMessageWide(bytes);
        rest = line;
        while (rest.size() > chunk) {
            const size_t end = AdjustBreak(rest, chunk);
            result.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end);
        }
        result.emplace_back(rest);
    }
    return result;
}

void CErrorMessage::FillPlaceholders(const kelto::CMacroValue& values) {
    kelto::CMacroValue resolved;
    resolved.CopyShallowThenResolve(kelto::Dereferenced(values));
    const kelto::MacroArray* array = resolved.GetType() == kelto::macro_type::kArray ? resolved.GetArray() : nullptr;
    if (!array || array->Count() == 0) return;
    for (uint16_t i = 0; i < stored_.record.placeholderCount; ++i) {
        values_[i].reset();
        const std::u16string name = LibraryString(stored_.placeholders.nameIds[i], kCaptionBuffer);
        const kelto::CMacroValue* element = array->Find(kelto::MacroArray::Key{name});
        if (!element) continue;
        try {
            kelto::CMacroString text;
            kelto::Dereferenced(*element).ToString(text);
            values_[i] = plat::Utf16ToCp932Lossy(text.View());
        } catch (const kelto::CMacroException&) {
            // A value that has no text leaves this placeholder unfilled.
        }
    }
}

std::vector<std::u16string> CErrorMessage::ButtonCaptions(int32_t set) const {
    std::vector<std::u16string> captions;
    const auto buttons = ReadButtonSet(*library_, stored_.record.buttonSetName, set);
    if (!buttons) return captions;
    for (uint16_t i = 0; i < buttons->count; ++i) captions.push_back(LibraryString(buttons->captions[i], kCaptionBuffer));
    return captions;
}

std::optional<int32_t> CErrorMessage::Focus(int32_t set) const {
    const auto buttons = ReadButtonSet(*library_, stored_.record.buttonSetName, set);
    if (!buttons) return std::nullopt;
    return buttons->focus;
}

std::optional<int32_t> CErrorMessage::ButtonId(int32_t button, int32_t set) const {
    if (button < 1 || button > kMaxButtonsInSet) return std::nullopt;
    const auto buttons = ReadButtonSet(*library_, stored_.record.buttonSetName, set);
    if (!buttons || buttons->captions[button - 1] == 0) return std::nullopt;
    const uint16_t id = ReadButtonId(*library_, buttons->captions[button - 1] - 1u);
    if (id == 0) return std::nullopt;
    return id;
}

std::u16string CErrorMessage::HelpFileName() const { return LibraryString(stored_.record.helpFileId, kNameBuffer); }

std::u16string CErrorMessage::HelpWindowName() const { return LibraryString(stored_.record.helpWindowId, kNameBuffer); }

void CErrorMessage::GetMessage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (stored_.record.textId == 0) return;
    SetLinesArray(result, ComposeLines(ScreenChunkLimit()));
}

void CErrorMessage::GetPlaceholderCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(PlaceholderCount()); }

void CErrorMessage::GetPlaceholders(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    for (uint16_t i = 0; i < stored_.record.placeholderCount; ++i) {
        kelto::CMacroValue& slot =
            result.GetArray()->Slot(kelto::MacroArray::Key{LibraryString(stored_.placeholders.nameIds[i], kCaptionBuffer)});
        if (values_[i]) SetTextValue(slot, ErrorMessageWide(*values_[i]));
    }
}

void CErrorMessage::PutPlaceholders(kelto::CMacroArgs& args, kelto::CMacroValue&) { FillPlaceholders(*args.GetPutValue()); }

void CErrorMessage::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Type()); }

void CErrorMessage::GetButtons(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    const std::vector<std::u16string> captions = ButtonCaptions(ErrorMessageSetArgument(args, 0));
    if (!captions.empty()) SetLinesArray(result, captions);
}

void CErrorMessage::GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    if (const auto focus = Focus(ErrorMessageSetArgument(args, 0))) result.SetLong(*focus);
}

void CErrorMessage::GetHelpFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    SetTextValue(result, HelpFileName());
}

void CErrorMessage::GetHelpWindowName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    SetTextValue(result, HelpWindowName());
}

void CErrorMessage::GetHelpContextId(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(HelpContextId()); }

void CErrorMessage::GetCategory(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    SetTextValue(result, LibraryString(stored_.record.categoryId, kNameBuffer));
}

void CErrorMessage::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(stored_.record.errorCode); }

void CErrorMessage::GetSecondaryCode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(stored_.record.secondaryCode);
}

void CErrorMessage::GetInnerErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(uint32_t{stored_.record.innerCodeHigh} << 16 | stored_.record.innerCodeLow));
}

void CErrorMessage::GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    const kelto::CMacroValue* button = ErrorMessageArgument(args, 0);
    if (!button) return;
    if (const auto id = ButtonId(button->ToLong(), ErrorMessageSetArgument(args, 1))) result.SetLong(*id);
}

}  // namespace klib
