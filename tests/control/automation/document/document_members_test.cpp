// The IDocument members of the document object through its dispatch interface: the state
// flags, the passed time, the names, and the save, backup and close members over real files
// with the container's side recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/base/clock.h"
#include "platform/text/font_fixed_service.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using automation_test::HostedDocument;
using test::Missing;
using test::Short;
using test::Text;

constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
constexpr uint32_t kMethod = 1;
constexpr int32_t kQamRefused = 0x101085E;
constexpr int32_t kNotBound = 0x101085F;
constexpr int32_t kEmbeddedItemOpen = 0x1011451;

// XDG_CONFIG_HOME (and with it the backup folder) set for a test, or HOME and it unset (none:
// no folder at all); both back as they were at the end.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(std::optional<std::filesystem::path> folder) {
        for (auto& [name, value] : saved_) {
            const char* current = std::getenv(name);
            if (current != nullptr) value = current;
        }
        if (folder) {
            setenv("XDG_CONFIG_HOME", folder->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("HOME");
        }
    }
    ~ScopedConfigHome() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"XDG_CONFIG_HOME", std::nullopt},
                                                                     {"HOME", std::nullopt}};
};

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RecordingContainer : public IDocumentContainerLink {
public:
    void Notify(ContainerNotice notice) override { notices.push_back(notice); }
    uint32_t EditingEmbeddedItemCode() override { return editingCode; }
    bool PersistenceEnabled() override { return persistence; }
    void UpdateItems() override { ++itemUpdates; }

    std::vector<ContainerNotice> notices;
    uint32_t editingCode = 0;
    bool persistence = false;
    int itemUpdates = 0;
};

// The document with its container recorded, and calls by member name as a host makes them.
class DocumentMembersTest : public ::testing::Test {
protected:
    void SetUp() override { document_.document->SetContainerLink(&container_); }

    void Call(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments,
              kelto::CMacroValue& result) {
        kelto::CDispatchPart& part = document_.document->DispatchPart();
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    int32_t CallLong(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(name, flags, arguments, result);
        return result.ToLong();
    }
    bool AnswersNothing(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(name, flags, arguments, result);
        return kelto::IsEmptyValue(result);
    }
    bool GetBool(const char16_t* name) { return CallLong(name, kGet) != 0; }
    int32_t GetLong(const char16_t* name) { return CallLong(name, kGet); }
    std::u16string GetText(const char16_t* name) {
        kelto::CMacroValue result;
        Call(name, kGet, {}, result);
        kelto::CMacroString text;
        result.ToString(text);
        return std::u16string(text.View());
    }
    void Put(const char16_t* name, kelto::CMacroArgSpec value) {
        kelto::CMacroValue result;
        Call(name, kPut, {value}, result);
    }
    uint32_t State() const { return document_.control.GetDocumentStateFlags(); }

    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    // SaveAs by FullName and SaveFileType: its message code.
    int32_t SaveAs(const std::u16string& path, kelto::CMacroArgSpec fileType = Short(0)) {
        return CallLong(u"SaveAs", kMethod, {Text(path.c_str()), Missing(), Missing(), Missing(), fileType});
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-document-members"};
    plat::VirtualClock clock_{0, 5000};
    plat::ScopedClock scopedClock_{clock_};
    HostedDocument document_;
    RecordingContainer container_;
};

TEST_F(DocumentMembersTest, StatePropertiesWriteTheirBitsAndMirrorStatusFlags) {
    Put(u"Saved", test::Bool(false));
    EXPECT_EQ(State() & 0xC8000000u, 0xC8000000u);
    EXPECT_FALSE(GetBool(u"Saved"));
    EXPECT_FALSE(GetBool(u"Backuped"));  // backups are allowed from the start
    Put(u"Saved", test::Bool(true));
    EXPECT_EQ(State() & 0xC8000000u, 0x48000000u);  // only the modified bit goes
    EXPECT_TRUE(GetBool(u"Saved"));

    // EditedAfterSearch: true changes nothing, false clears only its bit.
    Put(u"EditedAfterSearch", test::Bool(true));
    EXPECT_TRUE(GetBool(u"EditedAfterSearch"));
    Put(u"EditedAfterSearch", test::Bool(false));
    EXPECT_EQ(State() & 0xC8000000u, 0x40000000u);

    struct Case {
        const char16_t* member;
        int32_t value;
        bool set;
        int32_t statusFlag;
    };
    const Case cases[] = {
        {u"FieldMode", 1, true, 3},          {u"FieldMode", 2, false, 3},
        {u"CorrectionMode", 1, true, 52},    {u"CorrectionMode", 0, false, 52},
        {u"DisapproveEditing", 1, true, 1},  {u"DisapproveEditing", 0, false, 1},
        {u"DisapproveEditing", -1, true, 1},
    };
    for (const Case& c : cases) {
        Put(c.member, Short(c.value));
        EXPECT_EQ(GetBool(c.member), c.set) << plat::Utf16ToUtf8(c.member) << " " << c.value;
        EXPECT_EQ(document_.control.TestStatusFlag(c.statusFlag), c.set) << plat::Utf16ToUtf8(c.member) << " " << c.value;
    }
}

TEST_F(DocumentMembersTest, PassedTimeCountsRoundedSecondsFromTheLastSave) {
    ASSERT_EQ(SaveAs(PathOf("timed.qkd")), 0);
    EXPECT_EQ(GetLong(u"PassedTime"), 0);
    clock_.Advance(1400);
    EXPECT_EQ(GetLong(u"PassedTime"), 1);
    clock_.Advance(100);
    EXPECT_EQ(GetLong(u"PassedTime"), 2);
    document_.document->PausePassedTime();
    EXPECT_EQ(GetLong(u"PassedTime"), 0);
    document_.document->ResumePassedTime();
    clock_.Advance(2600);
    EXPECT_EQ(GetLong(u"PassedTime"), 3);
    // The control's mode 11 holds the clock while it lasts.
    ASSERT_EQ(document_.control.SetFunctionMode(11), 1);
    clock_.Advance(5000);
    EXPECT_EQ(GetLong(u"PassedTime"), 0);
    ASSERT_EQ(document_.control.SetFunctionMode(1), 1);
    clock_.Advance(1000);
    EXPECT_EQ(GetLong(u"PassedTime"), 1);
}

TEST_F(DocumentMembersTest, SaveAsUnderQamIsRefusedAndWritesNothing) {
    const std::u16string path = PathOf("qam.qkd");
    Put(u"xvlQAM", test::Bool(true));
    EXPECT_TRUE(document_.control.TestStatusFlag(32));
    EXPECT_EQ(SaveAs(path), kQamRefused);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "qam.qkd"));
    // Under QAM the document is named by its display name, not its path.
    EXPECT_EQ(GetText(u"FullName"), GetText(u"name"));
    Put(u"xvlSpecialQAM", test::Bool(true));
    EXPECT_EQ(SaveAs(path), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "qam.qkd"));
}

// The footnote text saved by its code (13) leaves the document unsaved; by its converter's name,
// as every other successful SaveAs, it leaves the document saved.
TEST_F(DocumentMembersTest, OnlyAFootnoteTextSaveByItsCodeLeavesTheDocumentUnsaved) {
    struct Case {
        const char* file;
        kelto::CMacroArgSpec type;
        bool saved;
    };
    // In this order the saved-once flag follows each case (it only ever turns on).
    const Case cases[] = {
        {"notes.txt", Short(13), false},
        {"notes2.txt", Text(u"KeltoFootnote"), true},
        {"named.qkd", Text(u"KeltoV8.0"), true},
        {"whole.qkd", Short(0), true},
    };
    for (const Case& c : cases) {
        document_.control.SetModified();
        ASSERT_EQ(SaveAs(PathOf(c.file), c.type), 0) << c.file;
        EXPECT_EQ(GetBool(u"Saved"), c.saved) << c.file;
        EXPECT_EQ(GetBool(u"xvlSavedOnce"), c.saved) << c.file;
    }
}

TEST_F(DocumentMembersTest, SaveAsTellsTheContainerOfTheSaveOrTheNewName) {
    const std::u16string path = PathOf("told.qkd");
    EXPECT_TRUE(AnswersNothing(u"HasPassword", kGet));  // untitled: no file of its own yet
    ASSERT_EQ(SaveAs(path), 0);
    EXPECT_EQ(container_.notices, std::vector<ContainerNotice>{ContainerNotice::kRenamed});
    EXPECT_EQ(document_.host.guidance, std::vector<int32_t>{0});
    EXPECT_FALSE(GetBool(u"HasPassword"));
    EXPECT_EQ(GetText(u"FullName"), path);
    EXPECT_EQ(GetText(u"name"), u"told.qkd");
    EXPECT_EQ(GetText(u"Path"), plat::Utf8ToUtf16(folder_.Path().string()));
    EXPECT_EQ(GetText(u"Type"), u"KeltoV8.0");
    container_.notices.clear();
    ASSERT_EQ(SaveAs(path), 0);
    EXPECT_EQ(container_.notices, (std::vector<ContainerNotice>{ContainerNotice::kDataChanged, ContainerNotice::kSaved}));
    EXPECT_EQ(container_.itemUpdates, 2);

    ASSERT_EQ(CallLong(u"SaveAs", kMethod, {Text(path.c_str()), Missing(), Text(u"secret")}), 0);
    EXPECT_TRUE(GetBool(u"HasPassword"));
    const std::u16string textPath = PathOf("told.txt");
    ASSERT_EQ(CallLong(u"SaveAs", kMethod, {Text(textPath.c_str()), Missing(), Missing(), Missing(), Short(10),
                                            Text(u"Unicode")}),
              0);
    EXPECT_EQ(GetText(u"Type"), u"UnicodeText");
    EXPECT_EQ(GetText(u"xvlTextCodeSet"), u"Unicode");
    ASSERT_EQ(SaveAs(path), 0);

    // A copy changes nothing in the document.
    container_.notices.clear();
    document_.control.SetModified();
    EXPECT_EQ(CallLong(u"SaveCopyAs", kMethod, {Text(PathOf("copy.qkd").c_str())}), 0);
    EXPECT_TRUE(container_.notices.empty());
    EXPECT_FALSE(GetBool(u"Saved"));
    EXPECT_EQ(GetText(u"FullName"), path);

    // An embedded item open for editing refuses the save with its code.
    container_.editingCode = kEmbeddedItemOpen;
    EXPECT_EQ(SaveAs(path), kEmbeddedItemOpen);
    EXPECT_EQ(CallLong(u"Save", kMethod), kEmbeddedItemOpen);
    EXPECT_EQ(CallLong(u"SaveCopyAs", kMethod, {Text(PathOf("copy.qkd").c_str())}), kEmbeddedItemOpen);
    const auto selectionArgs = test::MakeFrame({Text(PathOf("range.qkd").c_str())});
    EXPECT_EQ(document_.document->SaveSelectionAs(*selectionArgs).code, static_cast<uint32_t>(kEmbeddedItemOpen));
}

TEST_F(DocumentMembersTest, RecordedSubResultsTurnTheSaveResultIntoAnArrayOnce) {
    const std::u16string path = PathOf("sub.qkd");
    ASSERT_EQ(SaveAs(path), 0);
    document_.document->FileObject()->SetSubResult(1, 7);
    kelto::CMacroValue reply;
    Call(u"Save", kMethod, {}, reply);
    ASSERT_EQ(reply.GetType(), kelto::macro_type::kArray);
    kelto::MacroArray& elements = *reply.GetArray();
    EXPECT_EQ(elements.Find(std::u16string(u"ErrorCode"))->ToLong(), 0);
    EXPECT_EQ(elements.Find(std::u16string(u"SubResult1"))->ToLong(), -1);
    EXPECT_EQ(elements.Find(std::u16string(u"SubResult2"))->ToLong(), 7);
    EXPECT_EQ(CallLong(u"Save", kMethod), 0);
}

TEST_F(DocumentMembersTest, ADocumentKeptByItsContainerIsStoredByTheContainer) {
    document_.control.SetFileBound(false);  // not bound to a file
    EXPECT_EQ(GetText(u"name"), u"文書");
    EXPECT_EQ(GetText(u"FullName"), u"文書");
    EXPECT_EQ(GetText(u"Path"), u"");
    EXPECT_EQ(SaveAs(PathOf("unbound.qkd")), kNotBound);

    EXPECT_TRUE(AnswersNothing(u"Save", kMethod));
    EXPECT_FALSE(GetBool(u"Saved"));
    EXPECT_EQ(container_.notices,
              (std::vector<ContainerNotice>{ContainerNotice::kSaveObject, ContainerNotice::kDataChanged}));
}

TEST_F(DocumentMembersTest, SaveBackUpClearsTheBackupPendingBit) {
    ASSERT_EQ(SaveAs(PathOf("backup.qkd")), 0);
    // The container keeps the data and backups are not allowed: only the bit goes.
    container_.persistence = true;
    Put(u"xvlProhibitSaveBackup", test::Bool(true));
    document_.control.SetModified();
    EXPECT_EQ(CallLong(u"SaveBackUp", kMethod), 0);
    EXPECT_EQ(State() & 0xC8000000u, 0x88000000u);

    // Backups allowed: a version-8 backup save, after which the document is backed up.
    Put(u"xvlProhibitSaveBackup", test::Bool(false));
    document_.control.SetModified();
    EXPECT_FALSE(GetBool(u"Backuped"));
    EXPECT_EQ(CallLong(u"SaveBackUp", kMethod), 0);
    EXPECT_TRUE(GetBool(u"Backuped"));
    EXPECT_FALSE(GetBool(u"Saved"));
}

// The backups of a document go to one file of its own in the backup folder, written anew at
// each backup; the document's file stays as it was saved, and the next save removes the backup.
TEST_F(DocumentMembersTest, ABackupGoesToTheBackupFolderAndLeavesTheDocumentsFileAlone) {
    const ScopedConfigHome config(folder_.Path() / "config");
    const std::filesystem::path backups = folder_.Path() / "config" / "kelto" / "backup" / "VL Kelto 8.0";
    const std::u16string path = PathOf("own.qkd");
    document_.Type(u"保存した文");
    ASSERT_EQ(SaveAs(path), 0);
    const std::string saved = FileBytes(folder_.Path() / "own.qkd");
    document_.Type(u"後の変更");
    ASSERT_EQ(CallLong(u"SaveBackUp", kMethod), 0);
    EXPECT_EQ(FileBytes(folder_.Path() / "own.qkd"), saved);
    const std::filesystem::path backup = backups / "own-1.qkd";
    ASSERT_TRUE(std::filesystem::exists(backup));
    document_.Type(u"さらに");
    ASSERT_EQ(CallLong(u"SaveBackUp", kMethod), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backups), std::filesystem::directory_iterator()), 1);

    // The backup holds the changes: a fresh document loads them.
    HostedDocument other;
    kelto::CDispatchPart& part = other.document->DispatchPart();
    const std::u16string backupName = plat::Utf8ToUtf16(backup.string());
    const auto frame = test::MakeFrame({Text(backupName.c_str())});
    kelto::CMacroValue loaded;
    part.InvokeByDispid(part.GetDispidOfName(u"Load"), u"Load", kMethod, *frame, loaded);
    EXPECT_EQ(loaded.ToLong(), 0);
    EXPECT_EQ(other.BodyText(), document_.BodyText());

    // The document saved: its backup is no longer needed.
    EXPECT_EQ(CallLong(u"Save", kMethod), 0);
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_NE(FileBytes(folder_.Path() / "own.qkd"), saved);
}

// Without a folder for backups a backup is refused with a message code and writes nothing.
TEST_F(DocumentMembersTest, ABackupWithoutABackupFolderIsRefused) {
    const ScopedConfigHome config(std::nullopt);
    ASSERT_EQ(SaveAs(PathOf("own.qkd")), 0);
    const std::string saved = FileBytes(folder_.Path() / "own.qkd");
    document_.Type(u"変更");
    EXPECT_GT(CallLong(u"SaveBackUp", kMethod), 0xFFFF);
    EXPECT_FALSE(GetBool(u"Backuped"));
    EXPECT_EQ(FileBytes(folder_.Path() / "own.qkd"), saved);
}

// A font service that knows no face: every font a load reads is shown by another.
class UnknownFacesFontService : public plat::FixedFontService {
public:
    [[nodiscard]] bool NormalizeFont(const plat::FontDescription&, plat::FontDescription&) const override {
        return false;
    }
};

// A load whose fonts the font service does not know answers 10 (loaded, fonts replaced) once.
TEST_F(DocumentMembersTest, ALoadWithFontsTheServiceDoesNotKnowAnswersTenOnce) {
    const std::u16string path = PathOf("fonts.qkd");
    document_.Type(u"書体");
    ASSERT_EQ(SaveAs(path), 0);
    ASSERT_EQ(CallLong(u"Close", kMethod), 0);
    HostedDocument other;
    kelto::CDispatchPart& part = other.document->DispatchPart();
    const auto load = [&] {
        const auto frame = test::MakeFrame({Text(path.c_str())});
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(u"Load"), u"Load", kMethod, *frame, result);
        return result.ToLong();
    };
    {
        UnknownFacesFontService unknown;
        const plat::ScopedFontService installed(unknown);
        EXPECT_EQ(load(), 10);
    }
    EXPECT_EQ(other.BodyText(), document_.BodyText());
    EXPECT_EQ(load(), 0);
}

TEST_F(DocumentMembersTest, RefusedLoadsKeepTheUndoJournal) {
    CUndoJournal& journal = *document_.control.GetUndoJournal();
    journal.StoreUndoStep();
    ASSERT_GT(journal.GetUndoCount(), 0);
    const std::u16string missing = PathOf("missing.qkd");
    Put(u"xvlQAM", test::Bool(true));
    EXPECT_EQ(CallLong(u"Load", kMethod, {Text(missing.c_str())}), kQamRefused);
    Put(u"xvlQAM", test::Bool(false));
    document_.control.SetFileBound(false);
    EXPECT_EQ(CallLong(u"Load", kMethod, {Text(missing.c_str())}), kNotBound);
    EXPECT_GT(journal.GetUndoCount(), 0);

    // A load that succeeds starts a fresh journal.
    document_.control.SetFileBound(true);
    const std::u16string path = PathOf("loaded.qkd");
    ASSERT_EQ(SaveAs(path), 0);
    journal.StoreUndoStep();
    EXPECT_EQ(CallLong(u"Load", kMethod, {Text(path.c_str())}), 0);
    EXPECT_EQ(journal.GetUndoCount(), 0);
    EXPECT_EQ(GetLong(u"PassedTime"), 0);
}

TEST_F(DocumentMembersTest, LoadCopyPassesQamAndAFormatLoadTakesTheStylesAndPageLayoutAlone) {
    const std::u16string path = PathOf("source.qkd");
    document_.Type(u"元");
    CLayoutStyleSheet& sourceSheet = *GetDocumentModel(document_.control)->GetStyleSheet();
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    ASSERT_EQ(sourceSheet.AddTextStyle(style, u"見出し", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    CDocPageLayout layout{};
    CopyDocPageLayout(layout, sourceSheet.DocPageLayout());
    layout.LeftMargin += 1000;
    ASSERT_EQ(sourceSheet.SetDocPageLayout(layout, 1), 1);
    ASSERT_EQ(SaveAs(path), 0);
    HostedDocument other;
    other.Type(u"別の文");
    const std::u16string before = other.BodyText();
    kelto::CDispatchPart& part = other.document->DispatchPart();
    const auto call = [&](const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        const auto frame = test::MakeFrame(arguments);
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(name), name, kMethod, *frame, result);
        return result.ToLong();
    };
    // The other file's style and page layout come over; the text stays, the document changed.
    CLayoutStyleSheet& sheet = *GetDocumentModel(other.control)->GetStyleSheet();
    other.control.ClearModified();
    EXPECT_EQ(call(u"LoadFormat", {Text(path.c_str())}), 0);
    EXPECT_EQ(other.BodyText(), before);
    EXPECT_TRUE(other.control.IsModified());
    EXPECT_NE(sheet.GetTextStyleByName(u"見出し", nullptr, nullptr), 0);
    EXPECT_EQ(sheet.DocPageLayout().LeftMargin, layout.LeftMargin);
    // Again: the same style with the same record is no clash, and is not added twice.
    const size_t styles = sheet.GetTextStyleCount();
    EXPECT_EQ(call(u"LoadFormat", {Text(path.c_str())}), 0);
    EXPECT_EQ(sheet.GetTextStyleCount(), styles);
    // A file that is no document: refused, the document as it was.
    const std::filesystem::path junk = folder_.Path() / "junk.qkd";
    { std::ofstream(junk) << "not a document"; }
    other.control.ClearModified();
    EXPECT_NE(call(u"LoadFormat", {Text(plat::Utf8ToUtf16(junk.string()).c_str())}), 0);
    EXPECT_EQ(other.BodyText(), before);
    EXPECT_FALSE(other.control.IsModified());

    other.document->SetQam(true);
    EXPECT_EQ(call(u"Load", {Text(path.c_str())}), kQamRefused);
    EXPECT_EQ(call(u"LoadCopy", {Text(path.c_str())}), 0);
    EXPECT_EQ(other.BodyText(), document_.BodyText());
    EXPECT_TRUE(other.control.IsModified());  // a copy under QAM is a change of the document
    EXPECT_EQ(other.document->FileObject()->OptionBits() & document_file_flag::kLoadingAsCopy, 0u);
}

// Until the document is emptied (or loaded anew), which reads the clock again.
TEST_F(DocumentMembersTest, TheClockValuesAreReadOnceAndKept) {
    plat::VirtualClock clock(plat::UnixMillisecondsFromSystemTime({2026, 12, 0, 14, 23, 59, 58, 0}), 0, 0);
    const plat::ScopedClock scoped(clock);
    EXPECT_EQ(document_.document->GetDate(), (std::array<int32_t, 3>{2026, 12, 14}));
    EXPECT_EQ(document_.document->GetTime(), (std::array<int32_t, 3>{23, 59, 58}));
    clock.Advance(5000);
    EXPECT_EQ(document_.document->GetDate(), (std::array<int32_t, 3>{2026, 12, 14}));
    EXPECT_EQ(document_.document->GetTime(), (std::array<int32_t, 3>{23, 59, 58}));
    document_.control.ClearDocument(true);
    EXPECT_EQ(document_.document->GetTime(), (std::array<int32_t, 3>{0, 0, 3}));
    EXPECT_EQ(document_.document->GetDate(), (std::array<int32_t, 3>{2026, 12, 15}));
}

TEST_F(DocumentMembersTest, CloseForgetsTheSavedStateOfTheFile) {
    ASSERT_EQ(SaveAs(PathOf("closed.qkd")), 0);
    Put(u"xvlMakeBackFile", test::Bool(true));
    EXPECT_TRUE(GetBool(u"xvlMakeBackFile"));
    EXPECT_TRUE(GetBool(u"xvlSavedOnce"));
    EXPECT_EQ(CallLong(u"Close", kMethod), 0);
    EXPECT_FALSE(GetBool(u"xvlSavedOnce"));
    EXPECT_FALSE(GetBool(u"xvlMakeBackFile"));
    // The stubs accept their calls and answer nothing.
    EXPECT_TRUE(AnswersNothing(u"Comment", kMethod, {Text(u"x")}));
    EXPECT_TRUE(AnswersNothing(u"xvlLastSaveType", kGet));
}

// Calls a member of an object a host holds; its result as a long (Empty gives -1).
int32_t CallOn(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
               std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
    kelto::CMacroValue result;
    const auto frame = test::MakeFrame(arguments);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    return kelto::IsEmptyValue(result) ? -1 : result.ToLong();
}

kelto::CDispatchPart& HeldObject(const kelto::CMacroValue& value) {
    auto* part = dynamic_cast<kelto::CDispatchPart*>(value.GetObject());
    EXPECT_NE(part, nullptr);
    return *part;
}

TEST_F(DocumentMembersTest, TheEditAndCursorTakenBeforeALoadWorkOnTheLoadedDocument) {
    ASSERT_NE(GetEditRoot(document_.control), nullptr);
    kelto::CMacroValue edit;
    kelto::CMacroValue cursor;
    Call(u"Edit", kGet, {}, edit);
    Call(u"Cursor", kGet, {}, cursor);
    ASSERT_EQ(CallOn(HeldObject(edit), u"Insert", kMethod, {Text(u"保存した文")}), 0);
    ASSERT_EQ(CallOn(HeldObject(cursor), u"JumpStart", kMethod), 0);
    const std::u16string path = PathOf("kept-objects.qkd");
    ASSERT_EQ(SaveAs(path), 0);
    const int32_t cursorsBefore = CParaCursor::LiveCount();

    ASSERT_EQ(CallLong(u"Load", kMethod, {Text(path.c_str())}), 0);
    // The same objects stay the control's, and no cursor of the old document is left behind
    // (the edit cursor is made again by the next edit).
    EXPECT_EQ(edit.GetObject(), &GetEditRoot(document_.control)->DispatchPart());
    EXPECT_LT(CParaCursor::LiveCount(), cursorsBefore);
    // They work on the loaded text: the caret stands at its start, and what is typed goes in there.
    EXPECT_EQ(CallOn(HeldObject(cursor), u"Row", kGet), 1);
    EXPECT_EQ(CallOn(HeldObject(cursor), u"Column", kGet), 1);
    ASSERT_EQ(CallOn(HeldObject(edit), u"Insert", kMethod, {Text(u"前")}), 0);
    EXPECT_EQ(document_.BodyText().substr(0, 6), u"前保存した文");
    EXPECT_EQ(CallOn(HeldObject(cursor), u"Column", kGet), 2);

    // Loaded again over itself and then emptied, the objects still answer.
    ASSERT_EQ(CallLong(u"Load", kMethod, {Text(path.c_str())}), 0);
    document_.control.ClearDocument(true);
    ASSERT_EQ(CallOn(HeldObject(edit), u"Insert", kMethod, {Text(u"空")}), 0);
    EXPECT_EQ(document_.BodyText().substr(0, 1), u"空");
}

TEST_F(DocumentMembersTest, ALoadPutsTheCaretWhereTheDocumentWasSaved) {
    CEditPublic* root = GetEditRoot(document_.control);
    ASSERT_NE(root, nullptr);
    kelto::CMacroValue edit;
    Call(u"Edit", kGet, {}, edit);
    ASSERT_EQ(CallOn(HeldObject(edit), u"Insert", kMethod, {Text(u"一行目の文\n二行目の文\n三行目")}), 0);
    // Row 2, column 3: line 1, item 2.
    ASSERT_EQ(root->GetCaret().MoveTo(2, 1, -1, -1, 0, 1), 1);
    const std::u16string path = PathOf("caret-place.qkd");
    ASSERT_EQ(SaveAs(path), 0);
    ASSERT_EQ(root->GetCaret().MoveTo(0, 0, -1, -1, 0, 1), 1);

    ASSERT_EQ(CallLong(u"Load", kMethod, {Text(path.c_str())}), 0);
    const CTextPos& loaded = GetEditRoot(document_.control)->GetCaret().GetPosition();
    EXPECT_EQ(loaded.Line, 1);
    EXPECT_EQ(loaded.Item, 2);

    // A second control that opens the file puts its caret there too.
    HostedDocument reader;
    CEditPublic* readerRoot = GetEditRoot(reader.control);
    ASSERT_NE(readerRoot, nullptr);
    kelto::CDispatchPart& readerDocument = reader.document->DispatchPart();
    // The load answers a success value (1: the file's conversion state).
    ASSERT_EQ(CallOn(readerDocument, u"Load", kMethod, {Text(path.c_str())}), 1);
    EXPECT_EQ(readerRoot->GetCaret().GetPosition().Line, 1);
    EXPECT_EQ(readerRoot->GetCaret().GetPosition().Item, 2);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// The HTML export settings are the document's: written through the properties, they come back
// after a save and a load; a background image marks the document modified, a save path does not.
TEST_F(DocumentMembersTest, HtmlSettingsComeBackAfterASaveAndALoad) {
    EXPECT_EQ(GetText(u"xvlHtmlSavePath"), u"");
    EXPECT_EQ(GetLong(u"xvlHtmlSaveKind"), 1);
    Put(u"xvlHtmlSavePath", Text(u"/web/out"));
    Put(u"xvlHtmlUploadKind", test::Long(3));
    EXPECT_TRUE(GetBool(u"Saved")) << "a save path is no change of the document";
    Put(u"xvlHtmlBackImageFileName", Text(u"back.png"));
    EXPECT_FALSE(GetBool(u"Saved"));

    const std::u16string path = PathOf("html.qkd");
    ASSERT_EQ(SaveAs(path), 0);
    Put(u"xvlHtmlSavePath", Text(u""));
    kelto::CMacroValue loaded;
    Call(u"Load", kMethod, {Text(path.c_str())}, loaded);
    ASSERT_EQ(loaded.ToLong(), 0);
    EXPECT_EQ(GetText(u"xvlHtmlSavePath"), u"/web/out");
    EXPECT_EQ(GetText(u"xvlHtmlBackImageFileName"), u"back.png");
    EXPECT_EQ(GetLong(u"xvlHtmlUploadKind"), 3);
    EXPECT_EQ(GetLong(u"xvlHtmlExpressKind"), 1);
}

// The SGML modes 2 and 3 each set their flag; every other mode sets 59 and 69. The other flags
// of the four are cleared.
TEST_F(DocumentMembersTest, SgmlModeSetsTheStatusFlagsOfTheMode) {
    const struct {
        int16_t mode;
        std::vector<int32_t> set;
    } cases[] = {{1, {59, 69}}, {2, {63}}, {3, {70}}, {0, {59, 69}}};
    for (const auto& c : cases) {
        for (const int32_t flag : {59, 63, 69, 70}) document_.control.SetStatusFlag(flag);
        Put(u"SGMLMode", Short(c.mode));
        EXPECT_EQ(GetLong(u"SGMLMode"), c.mode);
        std::vector<int32_t> set;
        for (const int32_t flag : {59, 63, 69, 70}) {
            if (document_.control.TestStatusFlag(flag)) set.push_back(flag);
        }
        EXPECT_EQ(set, c.set) << c.mode;
    }
}

// Choice 2 makes both footnote character styles at 66 % raised by half; 5 changes nothing.
TEST_F(DocumentMembersTest, FootnoteCharStylesFollowTheChoice) {
    CLayoutStyleSheet& sheet = *GetDocumentModel(document_.control)->GetStyleSheet();
    const size_t styles = sheet.GetTextStyleCount();
    CallLong(u"xvlAddFootnoteCharStyle", kMethod, {test::Long(5)});
    EXPECT_EQ(sheet.GetTextStyleCount(), styles);
    CallLong(u"xvlAddFootnoteCharStyle", kMethod, {test::Long(2)});
    CTextLayoutStyle style{};
    uint16_t id = 0;
    ASSERT_NE(sheet.GetTextStyleByName(CLayoutStyleSheet::kFootnoteStyleNames[0], &id, &style), 0);
    EXPECT_EQ(style.CharHRatio, 66);
    EXPECT_EQ(style.CharVRatio, 66);
    EXPECT_EQ(style.BaseShift, -50);
    EXPECT_NE(sheet.GetTextStyleByName(CLayoutStyleSheet::kFootnoteStyleNames[1], &id, &style), 0);
}

TEST_F(DocumentMembersTest, TheMergeCalcOptionIsKeptWithTheMergeItems) {
    kelto::CMacroValue none;
    Call(u"xvlGetMergeCalcOption", kMethod, {}, none);
    ASSERT_NE(none.GetArray(), nullptr);
    EXPECT_EQ(none.GetArray()->Count(), 3u);
    CallLong(u"xvlSetMergeCalcOption", kMethod, {Text(u"表1"), Text(u"A1:C9"), Short(1)});
    kelto::CMacroValue option;
    Call(u"xvlGetMergeCalcOption", kMethod, {}, option);
    const auto text = [&](int32_t index) {
        kelto::CMacroString holder;
        option.GetArray()->Find(index)->ToString(holder);
        return std::u16string(holder.View());
    };
    EXPECT_EQ(text(1), u"表1");
    EXPECT_EQ(text(2), u"A1:C9");
    EXPECT_EQ(option.GetArray()->Find(3)->ToLong(), 1);
}

}  // namespace
}  // namespace vlk
