// A message read from a library's resources: its record, placeholders, lines and button sets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "common/runtime/macro_array.h"
#include "library/errors/error_message.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/byte_order.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

class FakeMessageModule : public IMessageModule {
public:
    std::optional<std::vector<uint8_t>> FindResource(uint16_t type, uint16_t name) const override {
        const auto found = resources.find({type, name});
        if (found == resources.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> LoadString(uint16_t id, size_t bufferBytes) const override {
        const auto found = strings.find(id);
        if (found == strings.end()) return std::nullopt;
        // One byte of the buffer is set aside for a terminator, so 32 bytes give at most 31 of
        // text. bufferBytes must be at least 1, and the cut counts bytes without regard to
        // double-byte characters.
        return found->second.substr(0, bufferBytes - 1);
    }
    // Words are stored low byte first. A second call with the same type and name appends to the
    // resource and does not replace it.
    void PutWords(uint16_t type, uint16_t name, std::initializer_list<uint16_t> words) {
        std::vector<uint8_t>& bytes = resources[{type, name}];
        for (const uint16_t word : words) {
            bytes.push_back(static_cast<uint8_t>(word));
            bytes.push_back(static_cast<uint8_t>(word >> 8));
        }
    }

    std::map<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>> resources;
    std::map<uint16_t, std::string> strings;
};

// Message 0x0872 of group 0x0103: a question with one placeholder and two button sets.
std::shared_ptr<FakeMessageModule> MessageLibrary() {
    auto module = std::make_shared<FakeMessageModule>();
    // inner code, text, help file, category, help window, button sets, type, placeholders,
    // their table, help context (2 words), error code (2 words), secondary code.
    module->PutWords(0x0203, 0x0872, {0x0103, 0x0872, 100, 101, 102, 0, 5, 3, 1, 6, 0x10, 0, 42, 0, 7});
    // The first four words are string numbers of placeholder names, the last four their positions.
    // Position 5 in "Save ?" lies just before the question mark.
    module->PutWords(kMessageDataType, 6, {110, 0, 0, 0, 5, 0, 0, 0});
    // A set takes eight words: focus, a zero, the number of buttons and five caption numbers.
    // Three sets make up the table.
    module->PutWords(kMessageDataType, 5, {2, 0, 2, 1, 2, 0, 0, 0,  // set 1: two buttons, the second focused
                                           1, 0, 0, 0, 0, 0, 0, 0,  // set 2: none
                                           1, 0, 1, 1, 0, 0, 0, 0});
    // Word n belongs to caption n, so caption 1 has identifier 6 and caption 2 has 7.
    module->PutWords(kMessageDataType, 2, {6, 7});
    module->strings = {{100, "Save ?\r\nNow"}, {101, "HELP.HLP"}, {102, "Kelto"}, {110, "FILE"},
                       {1, "Yes"}, {2, "No"}};
    return module;
}

// Collects entries from key 1 up to the first gap. A value that is no array gives an empty list as
// well, so callers that care about the difference must check the value's type.
std::vector<std::u16string> TextsOf(CMacroValue& value) {
    std::vector<std::u16string> texts;
    if (value.GetType() != kelto::macro_type::kArray) return texts;
    for (int32_t key = 1;; ++key) {
        const CMacroValue* slot = value.GetArray()->Find(kelto::MacroArray::Key{key});
        if (!slot) break;
        texts.push_back(TextOf(*slot));
    }
    return texts;
}

TEST(ErrorMessageTest, TheRecordGivesTextTypeHelpAndCodes) {
    auto* made = new CErrorMessage;
    // The adopted pointer owns the object, and `made` is valid for as long as `message` lives.
    const plat::ComPtr<kelto::CDispatchPart> message = kelto::AdoptDispatch(made);
    ASSERT_TRUE(made->Load(MessageLibrary(), 0x01030872));
    // The unfilled placeholder appears as its name in angle brackets, and the CR LF pair splits
    // the text in two.
    EXPECT_EQ(made->Lines(40), (std::vector<std::u16string>{u"Save <FILE>?", u"Now"}));
    struct Long {
        const char16_t* member;
        int32_t value;
    };
    // The inner code joins the record's first two words: 0x0103 in the high half and 0x0872 in the
    // low half.
    for (const Long& entry : {Long{u"Type", 3}, Long{u"PlaceFolderCount", 1}, Long{u"HelpContextId", 0x10},
                              Long{u"ErrorCode", 42}, Long{u"VlErrorCode", 7}, Long{u"InnerErrorCode", 0x01030872}}) {
        CMacroValue value;
        ASSERT_TRUE(GetPropertyByName(*message, entry.member, value));
        EXPECT_EQ(value.ToLong(), entry.value);
    }
    CMacroValue text;
    ASSERT_TRUE(GetPropertyByName(*message, u"HelpFileName", text));
    EXPECT_EQ(TextOf(text), u"HELP.HLP");
    ASSERT_TRUE(GetPropertyByName(*message, u"HelpWindowName", text));
    // The record has string number 0 for the help window, which the library lacks. That reads as
    // empty text, and the earlier file name must not remain.
    EXPECT_EQ(TextOf(text), u"");
    EXPECT_FALSE(CErrorMessage().Load(MessageLibrary(), 0x01030873));
}

TEST(ErrorMessageTest, ButtonSetsCaptionsFocusAndIdentifiers) {
    auto* made = new CErrorMessage;
    const plat::ComPtr<kelto::CDispatchPart> message = kelto::AdoptDispatch(made);
    ASSERT_TRUE(made->Load(MessageLibrary(), 0x01030872));
    struct Case {
        CMacroArgSpec set;
        std::vector<std::u16string> captions;
    };
    // An omitted set number means set 1. Set 2 exists without buttons, while 4 and 0 lie outside
    // the three sets; these three all give an empty value and not an array without elements.
    const Case kCases[] = {
        {CMacroArgSpec(), {u"Yes", u"No"}}, {CMacroArgSpec().SetLong(1), {u"Yes", u"No"}},
        {CMacroArgSpec().SetLong(2), {}},   {CMacroArgSpec().SetLong(3), {u"Yes"}},
        {CMacroArgSpec().SetLong(4), {}},   {CMacroArgSpec().SetLong(0), {}},
    };
    for (const Case& entry : kCases) {
        CMacroValue buttons;
        ASSERT_TRUE(GetPropertyByName(*message, u"Buttons", buttons, entry.set));
        EXPECT_EQ(TextsOf(buttons), entry.captions);
        if (entry.captions.empty()) {
            EXPECT_TRUE(kelto::IsEmptyValue(buttons));
        }
    }
    CMacroValue value;
    ASSERT_TRUE(GetPropertyByName(*message, u"Focus", value));
    EXPECT_EQ(value.ToLong(), 2);
    // The second button of set 1 is caption 2, whose identifier is 7. There is no third button, so
    // the next call has to clear the 7 from the reused value.
    ASSERT_TRUE(CallMethodByName(*message, u"GetButtonId", &value, CMacroArgSpec().SetLong(2)));
    EXPECT_EQ(value.ToLong(), 7);
    ASSERT_TRUE(CallMethodByName(*message, u"GetButtonId", &value, CMacroArgSpec().SetLong(3)));
    EXPECT_TRUE(kelto::IsEmptyValue(value));
}

}  // namespace
}  // namespace klib::test
