// The control's system-file object: made on the first read of SystemFile and kept; its check of
// print-merge data files answers what the file is as merge data.

#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/kelto/kelto_host_fixture.h"
#include "tests/support/merge_table_document.h"
#include "tests/support/temp_folder.h"

namespace vlk::test {
namespace {

// Drives the system-file object as a macro would: member names are resolved to dispids and
// invoked, so the names, the argument order and the result types are tested along with the
// answers. SystemFile() reads the property from the fixture's object_, and Check() invokes the
// merge-data test on the part it gets back. Files are written into a temporary folder that belongs
// to one test, and Local() turns a plain name into a path inside it.
class SystemFileTest : public KeltoHostTest {
protected:
    // The kelto object keeps the object; the value read here holds a reference of its own.
    kelto::CDispatchPart* SystemFile() {
        kelto::CMacroArgs none(0);
        kelto::CMacroValue value;
        object_->InvokeByDispid(object_->GetDispidOfName(u"SystemFile"), u"SystemFile",
                                kelto::invoke_flag::kPropertyGet, none, value);
        // The type is tested before the cast, so a read that gives no object comes back as null
        // and the caller can tell.
        return value.GetType() == kelto::macro_type::kObject ? static_cast<kelto::CDispatchPart*>(value.GetObject())
                                                             : nullptr;
    }
    int32_t Check(const std::string& path) {
        kelto::CDispatchPart* file = SystemFile();
        // -100 is none of the kinds expected below (0, 1 and 3), so a missing object shows up as a
        // mismatch and cannot pass for an answer.
        if (file == nullptr) return -100;
        kelto::CMacroArgs args(2);
        // Kept in a named variable so that the buffer behind c_str() is still alive when the macro
        // string is built from it.
        const std::u16string wide = plat::Utf8ToUtf16(path);
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(wide.c_str()));
        args.GetItemAt(1)->SetString(kelto::CMacroString::ConstructFromWide(u""));
        kelto::CMacroValue result;
        file->InvokeByDispid(file->GetDispidOfName(u"CheckPrintMergeFile"), u"CheckPrintMergeFile",
                             kelto::invoke_flag::kMethod, args, result);
        return result.ToLong();
    }
    std::string Local(const char* name) const { return (folder_.Path() / name).string(); }

    test_support::TempFolder folder_{"system-file"};
};

TEST_F(SystemFileTest, CheckPrintMergeFileTellsTheKindOfMergeData) {
    // Two rows of two fields, ten bytes in all; the view's size leaves out the literal's closing
    // zero, so none is written to the file.
    const std::string_view csv = "a,b\r\nc,d\r\n";
    // Asserted because a failed write would leave data.csv absent, and the first case would then
    // test the same thing as missing.csv.
    ASSERT_EQ(plat::ReplaceFileAtomically(Local("data.csv"), std::span(reinterpret_cast<const uint8_t*>(csv.data()), csv.size()),
                                          plat::NewFileAccess::Private),
              0);
    ASSERT_TRUE(test_support::WriteMergeDocument(Local("table.qbw"), test_support::SampleMergeTableDocument()));
    struct Case {
        const char* name;
        int32_t kind;
    };
    // The third name is never written to the folder: an absent file is answered with 0 and is not
    // raised as an error.
    for (const Case& c : {Case{"data.csv", 1}, Case{"table.qbw", 3}, Case{"missing.csv", 0}}) {
        EXPECT_EQ(Check(Local(c.name)), c.kind) << c.name;
    }
    // One object for the control's life.
    kelto::CDispatchPart* first = SystemFile();
    // Two failed reads would both be null and compare equal on the next line, so null is ruled out
    // first.
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(SystemFile(), first);
}

TEST_F(SystemFileTest, ThePhraseFileIsOneObjectAndTheAlbumFileNameIsOnlyKept) {
    kelto::CDispatchPart* file = SystemFile();
    ASSERT_NE(file, nullptr);
    kelto::CMacroArgs none(0);
    kelto::CMacroValue one;
    kelto::CMacroValue two;
    file->InvokeByDispid(file->GetDispidOfName(u"PhraseFile"), u"PhraseFile", kelto::invoke_flag::kPropertyGet, none, one);
    // The first value still holds its object during this read, so equal pointers mean one object
    // and not a reused address.
    file->InvokeByDispid(file->GetDispidOfName(u"PhraseFile"), u"PhraseFile", kelto::invoke_flag::kPropertyGet, none, two);
    ASSERT_EQ(one.GetType(), kelto::macro_type::kObject);
    EXPECT_EQ(one.GetObject(), two.GetObject());

    EXPECT_EQ(CallMember(*file, u"AlbumFileName", kelto::invoke_flag::kPropertyGet), "T");
    kelto::CMacroArgs name(1);
    // The name has characters outside ASCII and points to a file that the test never makes, so the
    // put has to keep the text unchanged without needing the file.
    name.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(u"C:\\アルバム\\missing.alb"));
    kelto::CMacroValue ignored;
    file->InvokeByDispid(file->GetDispidOfName(u"AlbumFileName"), u"AlbumFileName", kelto::invoke_flag::kPropertyPut,
                         name, ignored);
    kelto::CMacroValue kept;
    file->InvokeByDispid(file->GetDispidOfName(u"AlbumFileName"), u"AlbumFileName", kelto::invoke_flag::kPropertyGet,
                         none, kept);
    kelto::CMacroString text;
    kept.ToString(text);
    EXPECT_EQ(std::u16string(text.View()), u"C:\\アルバム\\missing.alb") << "stored as given, no file made";
}

}  // namespace
}  // namespace vlk::test
