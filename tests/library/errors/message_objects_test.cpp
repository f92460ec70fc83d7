// The message objects over message libraries: the files a message-file object takes and the
// libraries that serve a code, the text of a message with its placeholders and line breaks cut
// to the screen, its button sets, and damaged library bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/errors/err_msg_file.h"
#include "library/errors/error_message.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "platform/win/system_settings.h"
#include "tests/library/errors/message_library_builder.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Group 0x0103 in the high half, message number 0x0100 in the low half.
constexpr uint32_t kSaveCode = 0x01030100;

// The library that most tests start from. Button table 10 has one button in set 1, three buttons
// with the second focused in set 2, and a third set that is padded out as empty. Captions 2 and 3
// have identifiers 5 and 6, so a mix-up of caption number and identifier shows.
MessageLibraryBuilder StandardLibrary() {
    MessageLibraryBuilder library;
    library.Group(0x0103).Caption(1, 1, "C確認").Caption(2, 5, "Yはい").Caption(3, 6, "Nいいえ").Caption(4, 4, "Cキャンセル");
    library.Buttons(10, {{1, {1}}, {2, {2, 3, 4}}});
    library.Message(kSaveCode, 2, 10, "ファイルを保存しますか。");
    return library;
}

// Gives each test its own message-file object and a folder named after the test, so that tests
// running side by side do not overwrite each other's libraries. The folder is removed with the
// fixture.
class MessageObjectsTest : public ::testing::Test {
protected:
    MessageObjectsTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("message_objects_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
    }
    ~MessageObjectsTest() override { std::filesystem::remove_all(folder_); }

    std::u16string Write(const MessageLibraryBuilder& library, const char* name) {
        const std::filesystem::path path = folder_ / name;
        library.WriteTo(path.string());
        return plat::Utf8ToUtf16(path.string());
    }

    // A message of a file object holding the one library.
    plat::ComPtr<kelto::CDispatchPart> MessageOf(const MessageLibraryBuilder& library, uint32_t code) {
        EXPECT_EQ(file_->AddFile(Write(library, "one.tbl")), add_file_result::kAdded);
        return file_->CreateMessage(static_cast<int32_t>(code));
    }

    // The cast is unchecked: the part must come from CreateMessage and must not be null. The
    // reference is good for as long as the part is held.
    static CErrorMessage& Of(const plat::ComPtr<kelto::CDispatchPart>& part) {
        return *static_cast<CErrorMessage*>(part->GetOuterObject());
    }

    std::filesystem::path folder_;
    // This pointer owns the object and `file_` merely borrows it. The order of the two members
    // matters, because the initializer of `file_` reads `filePart_`.
    plat::ComPtr<kelto::CDispatchPart> filePart_ = kelto::AdoptDispatch(new CErrMsgFile);
    CErrMsgFile* file_ = static_cast<CErrMsgFile*>(filePart_->GetOuterObject());
};

// Adding a.tbl again reports success but takes no second place, so a.tbl and b to g fill the seven
// and h is refused. None of these files exists: adding a name does not require the file to be
// there.
TEST_F(MessageObjectsTest, AddFileKeepsSevenDistinctNames) {
    EXPECT_EQ(file_->AddFile(u"a.tbl"), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(u"a.tbl"), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(u""), add_file_result::kBadName);
    for (const char16_t* name : {u"b", u"c", u"d", u"e", u"f", u"g"}) EXPECT_EQ(file_->AddFile(name), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(u"h"), add_file_result::kFull);
    CMacroValue names;
    ASSERT_TRUE(GetPropertyByName(*filePart_, u"FileName", names));
    EXPECT_EQ(names.GetArray()->Count(), 7u);
}

// The names are tried in the order they were added. A missing file, a library with a damaged
// header and one for another group are passed over, and the search goes on to first.tbl.
TEST_F(MessageObjectsTest, TheFirstLibraryDeclaringTheGroupServes) {
    MessageLibraryBuilder other = StandardLibrary();
    other.Message(kSaveCode, 4, 10, "second");
    MessageLibraryBuilder damaged = StandardLibrary();
    // Word 6 of the header is normally 1; the value 2 is enough to have the library passed over.
    damaged.HeaderWord(6, 2);
    MessageLibraryBuilder otherGroup;
    otherGroup.Group(0x0105).Message(0x01050001, 1, 0, "x");
    EXPECT_EQ(file_->AddFile(u"/nowhere/missing.tbl"), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(Write(damaged, "damaged.tbl")), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(Write(otherGroup, "other_group.tbl")), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(Write(StandardLibrary(), "first.tbl")), add_file_result::kAdded);
    EXPECT_EQ(file_->AddFile(Write(other, "second.tbl")), add_file_result::kAdded);
    const auto message = file_->CreateMessage(static_cast<int32_t>(kSaveCode));
    ASSERT_TRUE(message);
    // Type 2 is the message of first.tbl; the text added for second.tbl has type 4.
    EXPECT_EQ(Of(message).Type(), 2);
    // A group that no library declares, and a number the serving library lacks.
    EXPECT_FALSE(file_->CreateMessage(0x01040100));
    EXPECT_FALSE(file_->CreateMessage(0x01030999));
}

TEST_F(MessageObjectsTest, PlaceholdersGoInAtTheirPositionsInTableOrder) {
    MessageLibraryBuilder library = StandardLibrary();
    // "AB\r\nC": two placeholders before "B", one at the end.
    library.Message(0x01030200, 1, 0, "AB\r\nC", {{"First", 1}, {"Second", 1}, {"Last", 5}});
    const auto part = MessageOf(library, 0x01030200);
    ASSERT_TRUE(part);
    CErrorMessage& message = Of(part);
    EXPECT_EQ(message.ComposeLines(60), (std::vector<std::u16string>{u"A<First><Second>B", u"C<Last>"}));

    CMacroValue values;
    values.MakeArray();
    // The values go in with Second before First, yet the result is "A12B": they are matched by
    // name and not by order. The number 1 is turned into text, and Last, which got no value, keeps
    // its bracketed name.
    SetTextValue(values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Second")}), u"2");
    values.GetArray()->Slot(MacroArray::Key{std::u16string(u"First")}).SetLong(1);
    message.FillPlaceholders(values);
    EXPECT_EQ(message.ComposeLines(60), (std::vector<std::u16string>{u"A12B", u"C<Last>"}));
    // An array without elements changes nothing.
    CMacroValue empty;
    empty.MakeArray();
    message.FillPlaceholders(empty);
    // The values filled in earlier are still there, so filling again adds to them and does not
    // start over.
    EXPECT_EQ(message.ComposeLines(60).front(), u"A12B");
}

// With a limit of 40, a closing mark in place 41 is pulled onto the first line, giving 41 and 2.
// An opening bracket in that place moves the break back by one, giving 39 and 4. Ordinary text
// breaks at exactly 40.
TEST_F(MessageObjectsTest, LongLinesBreakKeepingMarksWithTheirText) {
    const std::u16string forty(40, u'あ');
    struct Case {
        const char* name;
        std::u16string line;
        std::vector<size_t> chunks;
    } cases[] = {
        {"closing mark stays", forty + u"。いう", {41, 2}},
        {"opening bracket moves on", forty + u"「いう", {39, 4}},
        {"short line", u"あい", {2}},
        {"ordinary break", forty + u"いう", {40, 2}},
    };
    for (const Case& c : cases) {
        MessageLibraryBuilder library = StandardLibrary();
        library.Message(0x01030300, 1, 0, plat::Utf16ToUtf8(c.line));
        // Each case writes the same file name, so it uses a new file object and not the fixture's;
        // nothing that was read for an earlier case can then serve this one.
        CErrMsgFile* file = new CErrMsgFile;
        const auto filePart = kelto::AdoptDispatch(file);
        ASSERT_EQ(file->AddFile(Write(library, "wrap.tbl")), add_file_result::kAdded);
        const auto part = file->CreateMessage(0x01030300);
        ASSERT_TRUE(part) << c.name;
        std::vector<size_t> sizes;
        // Sizes are counted in UTF-16 units, one for each of these characters, although each takes
        // two bytes in code page 932.
        for (const std::u16string& chunk : Of(part).ComposeLines(40)) sizes.push_back(chunk.size());
        EXPECT_EQ(sizes, c.chunks) << c.name;
    }
    // Moving back from 1 would reach 0, and a loop that cuts off chunks would then make no
    // progress.
    EXPECT_EQ(CErrorMessage::AdjustBreak(u"「「「「", 1), 1u);  // never an empty chunk
}

TEST(ChunkLimitTest, TheScreenWidthSetsTheLimit) {
    // The metric belongs to the whole process, so it is put back at the end. EXPECT is used in the
    // loop because a failing ASSERT would return before the restore.
    const int32_t saved = plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN);
    // The limit is not proportional to the width: half of 1280 still allows 40 of the 60
    // characters. Width 0 gives 1, so a line can still be cut.
    for (const auto& [width, limit] : {std::pair{1280, 60}, std::pair{640, 40}, std::pair{0, 1}}) {
        plat::win::SetSystemMetric(plat::win::SM_CXSCREEN, width);
        EXPECT_EQ(CErrorMessage::ScreenChunkLimit(), limit) << width;
    }
    plat::win::SetSystemMetric(plat::win::SM_CXSCREEN, saved);
}

TEST_F(MessageObjectsTest, ButtonSetsAndIdentifiers) {
    const auto part = MessageOf(StandardLibrary(), kSaveCode);
    ASSERT_TRUE(part);
    CErrorMessage& message = Of(part);
    EXPECT_EQ(message.ButtonCaptions(2), (std::vector<std::u16string>{u"Yはい", u"Nいいえ", u"Cキャンセル"}));
    EXPECT_TRUE(message.ButtonCaptions(3).empty());  // a set without buttons
    EXPECT_TRUE(message.ButtonCaptions(4).empty());
    EXPECT_TRUE(message.ButtonCaptions(0).empty());
    EXPECT_EQ(message.Focus(2), 2);
    // The position counts within the set: the third button of set 2 is caption 4, and its
    // identifier is 4.
    EXPECT_EQ(message.ButtonId(3, 2), 4);
    EXPECT_EQ(message.ButtonId(4, 2), std::nullopt);  // no caption there
    EXPECT_EQ(message.ButtonId(6, 1), std::nullopt);

    // BUTTONS() is BUTTONS(1) by automation too.
    CMacroValue omitted;
    CMacroValue first;
    // Both values are read through the late-bound property, which has to supply the default set
    // number itself when the argument is left out.
    ASSERT_TRUE(GetPropertyByName(*part, u"Buttons", omitted));
    ASSERT_TRUE(GetPropertyByName(*part, u"Buttons", first, CMacroArgSpec().SetLong(1)));
    // Stops the test before GetArray() is used on a value that holds no array.
    ASSERT_EQ(omitted.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(TextOf(*omitted.GetArray()->Find(MacroArray::Key{1})), TextOf(*first.GetArray()->Find(MacroArray::Key{1})));
    CMacroValue none;
    ASSERT_TRUE(GetPropertyByName(*part, u"Buttons", none, CMacroArgSpec().SetLong(4)));
    EXPECT_EQ(none.GetType(), kelto::macro_type::kEmpty);
}

// Each case spoils a single byte of a library that was just shown to parse, so the refusal can be
// put down to that one field. The value 0x7F makes a count, offset or size far larger than the
// data.
TEST(ResourceLibraryTest, DamagedBytesAreNoLibrary) {
    const std::vector<uint8_t> good = StandardLibrary().Bytes();
    ASSERT_TRUE(plat::ResourceLibrary::Parse(good));
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'},
        {"version", 4, 2},
        {"data count beyond the bytes", 11, 0x7F},
        {"string count beyond the bytes", 15, 0x7F},
        {"first offset beyond the bytes", 23, 0x7F},
        {"first size beyond the bytes", 27, 0x7F},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        EXPECT_FALSE(plat::ResourceLibrary::Parse(bad)) << c.name;
    }
    // Every length from 0 to 15 is tried, which includes empty input.
    for (size_t size = 0; size < 16; ++size) EXPECT_FALSE(plat::ResourceLibrary::Parse(std::span(good).first(size)));
}

TEST(ResourceLibraryTest, StringsAreCutAtCharacterBoundaries) {
    plat::ResourceLibraryWriter writer;
    // The literal is split because a hex escape takes in all the hex digits that follow, so
    // "\xa0b" would be read as one number.
    writer.AddString(5, "a\x82\xa0" "b");  // a, a double-byte character, b
    const std::vector<uint8_t> bytes = writer.Bytes();
    const auto library = plat::ResourceLibrary::Parse(bytes);
    ASSERT_TRUE(library);
    // The double-byte character needs both of its bytes: with one byte left after "a" it is
    // dropped whole and not cut in half. A buffer of 4 leaves room for three bytes, which just
    // takes it in.
    EXPECT_EQ(library->LoadString(5, 3), "a");  // room for two bytes: the double-byte one does not fit
    EXPECT_EQ(library->LoadString(5, 4), "a\x82\xa0");
    // An unknown string number gives nullopt, not empty text.
    EXPECT_EQ(library->LoadString(6, 32), std::nullopt);
}

}  // namespace
}  // namespace klib::test
