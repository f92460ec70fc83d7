// Ruled-line table styles: the "Samples" records read from and written back to a compound file,
// the cell group NOWACTIVE picks, and deleted styles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/keisen/keisen_style_record.h"
#include "library/keisen/keisen_table_name.h"
#include "library/keisen/keisen_table_names.h"
#include "platform/storage/compound_file.h"
#include "platform/util/byte_order.h"

namespace klib::test {
namespace {

namespace fs = std::filesystem;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Exercises the ruled-line style list through the same late-bound calls a macro makes, against
// real compound files in a temporary folder. WriteSamples and ReadSamples handle the "Samples"
// stream directly, so the bytes on disk are checked apart from the list's own reading and writing.
// Open loads the records into style objects, Add and Delete change the list, and Close writes it
// back, which is why the bytes are read after Close. Positions passed to macro members count from
// 1, while At and Index count from 0.
constexpr uint32_t kMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

class KeisenStylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("kelto_keisen_styles_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // part_ takes over the reference that new created and is the owner; list_ is a plain
        // pointer to the same object, valid just as long as part_ holds it.
        list_ = new CKeisenTableNames;
        part_ = kelto::AdoptDispatch(list_);
    }
    void TearDown() override {
        // The list is released before its folder is removed, since a test may end with a file
        // still open in it.
        part_ = {};
        fs::remove_all(folder_);
    }

    std::string PathOf(const char* name) const { return (folder_ / name).string(); }
    // A failed ASSERT here leaves this helper and not the calling test; the test then goes on and
    // fails at its own Open check.
    void WriteSamples(const char* name, const std::vector<uint8_t>& bytes) const {
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_EQ(plat::CreateCompoundFile(PathOf(name), kMode | plat::STGM_CREATE, storage.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(storage->CreateStream(u"Samples", kMode, stream.Out()), plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
        // The stream is released before the commit, so nothing is still writing to the storage
        // when it is made permanent.
        stream = {};
        ASSERT_EQ(storage->Commit(0), plat::S_OK);
    }
    std::vector<uint8_t> ReadSamples(const char* name) const {
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_EQ(plat::OpenCompoundFile(PathOf(name), kMode, storage.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"Samples", kMode, stream.Out()), plat::S_OK);
        // Room for eight records, more than the tests write; resize then cuts the buffer to the
        // bytes really read, so its size tells the number of records.
        std::vector<uint8_t> bytes(8 * kKeisenStyleRecordBytes);
        uint32_t got = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got), plat::S_OK);
        bytes.resize(got);
        return bytes;
    }
    // The member's result: "(empty)", "true", "false" or its text.
    template <class... Specs>
    std::u16string Call(const char16_t* member, const Specs&... arguments) {
        CMacroValue result;
        // This checks that the member could be called at all. A member that ran but had nothing to
        // give is a different case and comes back as "(empty)".
        EXPECT_TRUE(CallMethodByName(*part_, member, &result, arguments...));
        if (kelto::IsEmptyValue(result)) return u"(empty)";
        if (result.GetType() == kelto::macro_type::kBool) return result.ToBool() ? u"true" : u"false";
        return TextOf(result);
    }
    std::u16string Open(const char* name) {
        const std::u16string path = fs::path(PathOf(name)).u16string();
        return Call(u"Open", CMacroArgSpec().SetWide(path.c_str()));
    }
    std::u16string NameAt(int32_t position) { return Call(u"ItemName", CMacroArgSpec().SetLong(position)); }
    // Returns a borrowed pointer: the reference in result ends with this function, so the object
    // must be kept alive by the list. Good for comparing identity; nullptr means the member
    // answered no object.
    kelto::CDispatchPart* Found(const char16_t* member, const CMacroArgSpec& argument) {
        CMacroValue result;
        EXPECT_TRUE(CallMethodByName(*part_, member, &result, argument));
        return result.GetType() == kelto::macro_type::kObject ? static_cast<kelto::CDispatchPart*>(result.GetObject())
                                                               : nullptr;
    }

    fs::path folder_;
    CKeisenTableNames* list_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> part_;
};

// Each style gets its place, from 1, as values[0], so a record read back can be told by number as
// well as by name.
std::vector<uint8_t> StylesBytes(std::initializer_list<const char16_t*> names) {
    std::vector<uint8_t> bytes;
    int32_t lines = 1;
    for (const char16_t* name : names) {
        KeisenStyle style;
        style.name = name;
        style.values[0] = lines++;
        AppendKeisenStyle(style, bytes);
    }
    return bytes;
}

TEST_F(KeisenStylesTest, WholeRecordsBecomeStylesAndAShortTailIsDropped) {
    std::vector<uint8_t> bytes = StylesBytes({u"一", u"二", u"三"});
    ASSERT_EQ(bytes.size(), 3 * kKeisenStyleRecordBytes);
    // 100 bytes are less than one record, so the file holds three whole records and a remainder
    // that must not become a fourth style.
    bytes.resize(bytes.size() + 100, 0x41);
    WriteSamples("three.kst", bytes);
    EXPECT_EQ(Open("three.kst"), u"true");
    EXPECT_EQ(list_->Count(), 3u);
    EXPECT_EQ(list_->At(2).Style().values[0], 3);
    struct Position {
        int32_t position;
        const char16_t* name;
    };
    // Positions 1 and 3 are the ends of the valid range; 0 and 4 lie just outside and answer the
    // empty value without raising an error.
    for (const Position& entry : {Position{1, u"一"}, Position{3, u"三"}, Position{0, u"(empty)"},
                                  Position{4, u"(empty)"}}) {
        EXPECT_EQ(NameAt(entry.position), entry.name) << entry.position;
    }
    EXPECT_EQ(Found(u"Item", CMacroArgSpec().SetWide(u"二")), &list_->At(1).DispatchPart());
    EXPECT_EQ(Found(u"Item", CMacroArgSpec().SetWide(u"四")), nullptr);
}

TEST_F(KeisenStylesTest, DeleteRenumbersAndTheDeletedStyleAnswersNothing) {
    WriteSamples("three.kst", StylesBytes({u"一", u"二", u"三"}));
    ASSERT_EQ(Open("three.kst"), u"true");
    // This reference keeps the style object alive after Delete has taken it out of the list, which
    // the calls further down rely on.
    const plat::ComPtr<kelto::CDispatchPart> first = list_->At(0).GetDispatch();
    CMacroValue deleted;
    ASSERT_TRUE(CallMethodByName(*first, u"Delete", &deleted));
    EXPECT_TRUE(deleted.ToBool());
    EXPECT_EQ(list_->Count(), 2u);
    EXPECT_EQ(NameAt(1), u"二");
    // The third style has moved from index 2 to 1; its stored index has to follow, or a later
    // Delete on it would act on the wrong place.
    EXPECT_EQ(list_->At(1).Index(), 1u);
    // The put is accepted but has no effect: the line count stays 1, the value StylesBytes gave
    // the first style.
    ASSERT_TRUE(PutPropertyByName(*first, u"LineCount", CMacroArgSpec().SetLong(99)));
    EXPECT_EQ(static_cast<CKeisenTableName*>(first->GetOuterObject())->Style().values[0], 1);
    // A second Delete on the same object must not remove the style that has moved into its old
    // place.
    ASSERT_TRUE(CallMethodByName(*first, u"Delete", &deleted));
    EXPECT_EQ(list_->Count(), 2u);
}

TEST_F(KeisenStylesTest, CellGroupValuesFollowNowActiveAndCloseWritesTheRecords) {
    // No such file exists yet: Open makes it and answers true with an empty list.
    EXPECT_EQ(Open("new.kst"), u"true");
    EXPECT_EQ(list_->Count(), 0u);
    CMacroValue added;
    ASSERT_TRUE(CallMethodByName(*part_, u"Add", &added));
    // The reference borrows from added, so added must stay untouched while style is in use.
    kelto::CDispatchPart& style = *static_cast<kelto::CDispatchPart*>(added.GetObject());
    ASSERT_TRUE(PutPropertyByName(style, u"Name", CMacroArgSpec().SetWide(u"表")));
    // NowActive picks the cell group that the following cell properties read and write, so it has
    // to be set before BoldAttribute.
    ASSERT_TRUE(PutPropertyByName(style, u"NowActive", CMacroArgSpec().SetLong(3)));
    ASSERT_TRUE(PutPropertyByName(style, u"BoldAttribute", CMacroArgSpec().SetLong(-1)));
    ASSERT_TRUE(PutPropertyByName(style, u"CalcLateCulmn", CMacroArgSpec().SetBool(1)));
    ASSERT_TRUE(PutPropertyByName(style, u"SumCulmnColor", CMacroArgSpec().SetLong(0x123456)));
    // Group 10 is out of range and must raise an error. ADD_FAILURE is reached just when the put
    // returns normally, and the error state is reset so that the calls after it start clean.
    try {
        ASSERT_TRUE(PutPropertyByName(style, u"NowActive", CMacroArgSpec().SetLong(10)));
        ADD_FAILURE() << "group 10 taken";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kInvalidCall);
        kelto::ResetMacroError();
    }
    CMacroValue bold;
    // Bold was set in group 3, so reading it as false in group 2 shows that each group keeps its
    // own value.
    ASSERT_TRUE(PutPropertyByName(style, u"NowActive", CMacroArgSpec().SetLong(2)));
    ASSERT_TRUE(GetPropertyByName(style, u"BoldAttribute", bold));
    EXPECT_FALSE(bold.ToBool());
    EXPECT_EQ(Call(u"Close"), u"true");
    EXPECT_EQ(Call(u"Close"), u"(empty)");

    const std::vector<uint8_t> bytes = ReadSamples("new.kst");
    ASSERT_EQ(bytes.size(), kKeisenStyleRecordBytes);
    struct Field {
        size_t offset;
        int32_t value;
    };
    // Bold of a group lies at 696 plus 20 bytes per group: group 3 at 696 + 60 holds 1, although
    // -1 was put, and group 2 at 696 + 40 holds 0. Offset 0 is the name in 16-bit characters, so
    // the 32-bit load is masked to the first one.
    for (const Field& field : {Field{0, u'表'}, Field{696 + 60, 1}, Field{696 + 40, 0}, Field{680, 1},
                               Field{664, 0x123456}}) {
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + field.offset) & (field.offset == 0 ? 0xFFFF : -1),
                  field.value)
            << field.offset;
    }
    EXPECT_EQ(Open("new.kst"), u"true");
    ASSERT_EQ(list_->Count(), 1u);
    EXPECT_EQ(list_->At(0).Style().groups[3][3], 1);
    EXPECT_EQ(NameAt(1), u"表");
}

TEST_F(KeisenStylesTest, AFileThatCannotBeMadeAnswersTheEmptyValue) {
    // The parent folder does not exist, so the file can be neither opened nor created. The failed
    // Open must leave nothing open, which the empty answer from Close confirms.
    const std::u16string path = (folder_ / "missing" / "x.kst").u16string();
    EXPECT_EQ(Call(u"Open", CMacroArgSpec().SetWide(path.c_str())), u"(empty)");
    EXPECT_EQ(Call(u"Close"), u"(empty)");
}

}  // namespace
}  // namespace klib::test
