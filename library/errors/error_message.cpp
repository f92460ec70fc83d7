/*
 * Decodes one message from a library's resources and answers for its text, buttons, help data and
 * codes. Load checks and reads the fixed record and the placeholder table, then keeps the module,
 * because the record mostly holds string and table ids that the getters resolve when asked. Text
 * travels as code page 932 bytes and is turned into UTF-16 on the way out. The button getters
 * share ButtonSet, which picks one of three sets of eight words.
 */
#include "library/errors/error_message.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace klib {
namespace {

using MessageReader = plat::ByteReader<plat::ByteOrder::kLittle>;

// Ten 16-bit fields, two 32-bit fields and a last 16-bit one: 20 + 8 + 2 bytes.
constexpr size_t kMessageRecordBytes = 30;
constexpr size_t kPlaceholderTableBytes = 16;
// Three sets of eight 16-bit words, 16 bytes each.
constexpr size_t kButtonSetTableBytes = 48;
constexpr size_t kButtonSets = 3;
constexpr uint16_t kButtonIdTableName = 2;
constexpr size_t kMessageTextBytes = 1024;
constexpr size_t kMessageNameBytes = 512;
constexpr size_t kMessageCaptionBytes = 32;
constexpr uint16_t kMessageTypeOffset = 256;

std::u16string MessageUtf16(std::string_view bytes) {
    // Bytes that do not convert are replaced instead of failing the whole text.
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
}

// The 1-based set number of an argument that may be absent.
int32_t MessageSetNumber(kelto::CMacroArgs& args, uint32_t index) {
    if (index >= args.GetCount()) return 1;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    // An argument that is passed but empty counts as absent and also means the first set.
    return kelto::IsEmptyValue(value) ? 1 : value.ToLong();
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CErrorMessage, plat::CCmdTarget)

bool CErrorMessage::Load(std::shared_ptr<const IMessageModule> module, uint32_t code) {
    // The high half of the code, plus 256, is the resource type and the low half the resource
    // name: 0x00020005 is looked up as type 258, name 5.
    const auto group = static_cast<uint16_t>(code >> 16);
    const auto number = static_cast<uint16_t>(code);
    const std::optional<std::vector<uint8_t>> bytes =
        module->FindResource(static_cast<uint16_t>(group + kMessageTypeOffset), number);
    // Checked once for the whole record, so the field reads below need no length tests of their
    // own.
    if (!bytes || bytes->size() < kMessageRecordBytes) return false;
    MessageReader in(*bytes);
    MessageRecord record;
    // The list follows the order of the fields in the resource, since each read moves the reader
    // on by two bytes; reordering it would shift the values between fields.
    for (uint16_t* field : {&record.innerHigh, &record.innerLow, &record.textId, &record.helpFileId,
                            &record.categoryId, &record.helpWindowId, &record.buttonSetName, &record.type,
                            &record.placeholderCount, &record.placeholderTableName}) {
        *field = in.U16();
    }
    record.helpContextId = in.I32();
    record.errorCode = in.I32();
    record.secondaryCode = in.U16();
    std::array<uint16_t, 8> table{};
    // A table name of 0 means that the message has no placeholder table. A table that is named but
    // absent or too short fails the load.
    if (record.placeholderTableName != 0) {
        const std::optional<std::vector<uint8_t>> placeholders =
            module->FindResource(kMessageDataType, record.placeholderTableName);
        if (!placeholders || placeholders->size() < kPlaceholderTableBytes) return false;
        MessageReader words(*placeholders);
        for (uint16_t& word : table) word = words.U16();
    }
    // Nothing in the object changes before this point, so a failed load leaves the earlier message
    // intact.
    placeholders_.clear();
    // Placeholders beyond the table's four are ignored.
    for (size_t index = 0; index < std::min<size_t>(record.placeholderCount, kMessagePlaceholders); ++index) {
        // The table's first four words are string ids and the last four belong to the same
        // placeholders in the same order: the second placeholder uses words 1 and 5. It starts
        // without a value.
        placeholders_.push_back({module->LoadString(table[index], kMessageCaptionBytes).value_or(""),
                                 table[kMessagePlaceholders + index], std::nullopt});
    }
    record_ = record;
    // Moved last, because the loop above still loads strings through the parameter.
    module_ = std::move(module);
    return true;
}

// Placeholders are put in while the text is still bytes; each resulting line is then converted and
// wrapped, so the limit applies to the finished text. One line can become several. The module must
// be set, which GetMessage tests first.
std::vector<std::u16string> CErrorMessage::Lines(size_t limit) const {
    std::vector<std::u16string> lines;
    const std::optional<std::string> text = module_->LoadString(record_.textId, kMessageTextBytes);
    for (const std::string& line : ComposeMessageLines(text.value_or(""), placeholders_)) {
        for (std::u16string& chunk : WrapMessageLine(MessageUtf16(line), limit)) lines.push_back(std::move(chunk));
    }
    return lines;
}

void CErrorMessage::GetMessage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (!module_ || record_.textId == 0) return;
    result.MakeArray();
    // Numbers the wrapped pieces straight through, without marking where an original line ended.
    int32_t key = 1;
    for (const std::u16string& line : Lines(MessageChunkLimit())) {
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{key++}), line);
    }
}

void CErrorMessage::GetPlaceholderCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // This is the count as stored, which can be larger than the number of placeholders Load kept.
    result.SetLong(record_.placeholderCount);
}

void CErrorMessage::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(record_.type); }

std::optional<std::array<uint16_t, 8>> CErrorMessage::ButtonSet(kelto::CMacroArgs& args, uint32_t setArgument) const {
    const int32_t set = MessageSetNumber(args, setArgument);
    // Rejecting numbers below 1 here keeps set - 1 from turning into a huge offset when it is made
    // unsigned.
    if (!module_ || set < 1 || static_cast<size_t>(set) > kButtonSets) return std::nullopt;
    const std::optional<std::vector<uint8_t>> table = module_->FindResource(kMessageDataType, record_.buttonSetName);
    if (!table || table->size() < kButtonSetTableBytes) return std::nullopt;
    // Set 2 starts at byte 16 and set 3 at byte 32, whose last word ends exactly at the 48 bytes
    // checked above.
    MessageReader words(std::span<const uint8_t>(*table).subspan(16 * static_cast<size_t>(set - 1)));
    std::array<uint16_t, 8> out{};
    for (uint16_t& word : out) word = words.U16();
    return out;
}

void CErrorMessage::GetButtons(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    const std::optional<std::array<uint16_t, 8>> set = ButtonSet(args, 0);
    // Word 2 is the number of buttons, and a set with none gives the empty value, not an empty
    // array.
    if (!set || (*set)[2] == 0) return;
    result.MakeArray();
    // Words 3 to 7 hold the caption ids, so there is room for five; a larger count would read past
    // the set.
    const size_t count = std::min<size_t>((*set)[2], 5);
    for (size_t button = 0; button < count; ++button) {
        // A caption that cannot be loaded becomes empty text, so the buttons after it keep their
        // numbers.
        const std::string caption = module_->LoadString((*set)[3 + button], kMessageCaptionBytes).value_or("");
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(button) + 1}),
                     MessageUtf16(caption));
    }
}

void CErrorMessage::GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    // Word 0 of the set is the focus; without a usable set the result stays empty.
    if (const std::optional<std::array<uint16_t, 8>> set = ButtonSet(args, 0)) result.SetLong((*set)[0]);
}

void CErrorMessage::SetString(uint16_t id, size_t bufferBytes, kelto::CMacroValue& result) const {
    // Without a module, with id 0 or with a string that cannot be loaded the result is empty text,
    // not the empty value.
    const std::string text = (module_ && id != 0) ? module_->LoadString(id, bufferBytes).value_or("") : "";
    SetTextValue(result, MessageUtf16(text));
}

void CErrorMessage::GetHelpFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetString(record_.helpFileId, kMessageNameBytes, result);
}

void CErrorMessage::GetHelpWindowName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetString(record_.helpWindowId, kMessageNameBytes, result);
}

void CErrorMessage::GetHelpContextId(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(record_.helpContextId);
}

void CErrorMessage::GetCategory(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetString(record_.categoryId, kMessageNameBytes, result);
}

void CErrorMessage::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(record_.errorCode); }

void CErrorMessage::GetVlErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(record_.secondaryCode);
}

void CErrorMessage::GetInnerErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Widened to 32 bits before the shift, so a high half of 0x8000 or more does not overflow a
    // signed int. High 2 and low 5 give 131077.
    result.SetLong(static_cast<int32_t>(uint32_t{record_.innerHigh} << 16 | record_.innerLow));
}

void CErrorMessage::GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    const int32_t button = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const std::optional<std::array<uint16_t, 8>> set = ButtonSet(args, 1);
    // ButtonSet gives nothing without a module, so this test also covers the use of module_ below.
    if (!set || button < 1 || button > 5) return;
    // Button 1 has its caption id in word 3, button 5 in word 7.
    const uint16_t caption = (*set)[2 + static_cast<size_t>(button)];
    const std::optional<std::vector<uint8_t>> ids = module_->FindResource(kMessageDataType, kButtonIdTableName);
    // The caption id doubles as a position, counted from 1, in the id table: caption 5 reads bytes
    // 8 and 9 and so needs at least 10. Id 0 has no position.
    if (caption == 0 || !ids || ids->size() < 2 * size_t{caption}) return;
    const auto id = plat::LoadLittle<uint16_t>(ids->data() + 2 * (size_t{caption} - 1));
    // A zero entry means that the caption has no button id, and the result stays empty.
    if (id != 0) result.SetLong(id);
}

}  // namespace klib
