/*
 * Drives CDocFile and its converter through whole loads and saves on real files, checking result
 * codes, the kept file and its lock, the state word and the text that comes back. Typically one
 * Document saves its control's text to a path and another loads it, so content and lock are judged
 * from outside the writer. Failures come from the scripted owner, an injected file fault or a
 * replaced handler, and the tests then look at what is still kept and which library handles are
 * open. Lifetimes matter: a kept file stays locked until its Document ends or lets go of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/load_questions.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/save_items.h"
#include "platform/base/exceptions.h"
#include "platform/convlib/document_items.h"
#include "platform/util/file_calls.h"
#include "platform/util/utf16_string.h"
#include "tests/common/values/counted_object.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/fileio/scripted_file_owner.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/file_content.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;

using test::Document;
using test::kDetect;
using test::kPlainSave;
using test::kSaveAs;
using test::TestOwner;

class DocFileTest : public ::testing::Test {
protected:
    // The conversion library is shared by all tests of the process, so counts are compared with
    // the one taken here and not with 0.
    void SetUp() override { handlesBefore_ = plat::TheConversionLibrary().OpenHandleCount(); }

    std::filesystem::path Local(const char* name) const { return folder_.Path() / name; }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16(Local(name).string()); }
    // The difference is unsigned: if a test closed a handle that was open before SetUp, it would
    // wrap to a huge number and not show as negative.
    size_t HandlesOpenedSinceSetUp() const { return plat::TheConversionLibrary().OpenHandleCount() - handlesBefore_; }

private:
    test_support::TempFolder folder_{"kelto-doc-file"};
    size_t handlesBefore_ = 0;
};

TEST_F(DocFileTest, ANewFileObjectKeepsAnUntitledDocumentAtOnce) {
    {
        Document document;
        CDocConverterBase& converter = *document.file.Converter();
        EXPECT_EQ(document.file.State(), doc_file_state::kNewUntitled);
        EXPECT_NE(converter.KeptStorage(), plat::kNoHandle);
        // -1 stands for "no code" and "no family": the document has not been to a file yet,
        // although a converter name is already set.
        EXPECT_EQ(converter.KeptCode(), -1);
        EXPECT_EQ(converter.KeptFamily(), -1);
        EXPECT_EQ(converter.KeptConverterName(), converter_name::kVersion8);
        const std::u16string name = document.file.GetKeptName().value_or(u"");
        // Only the start is compared, because the name differs from one untitled document to the
        // next.
        EXPECT_EQ(name.substr(0, 2), u"文書");
        // An untitled document has no folder, so its path is the bare name.
        EXPECT_EQ(document.file.GetKeptPath(), name);
        // A second Open is refused even with the same owner; the checks below go on with the
        // document that the first one made.
        EXPECT_EQ(document.file.Open(&document.owner, &document.owner, true), fr::kAlreadyOpen);

        // Renew drops the kept document and its options for a fresh untitled one.
        const int32_t first = converter.KeptStorage();
        document.file.SetOptionBits(doc_file_option::kMakeBackup);
        document.file.SetSavedAsDocument(true);
        ASSERT_EQ(document.file.Renew(), fr::kOk);
        EXPECT_NE(converter.KeptStorage(), first);
        EXPECT_NE(document.file.GetKeptName(), name);
        EXPECT_EQ(document.file.OptionBits(), 0u);
        EXPECT_FALSE(document.file.SavedAsDocument());
        // One handle for the one kept document. If Renew opened the new document without closing
        // the first, the count would be 2.
        EXPECT_EQ(HandlesOpenedSinceSetUp(), 1u);
    }
    // The Document ended with the block above, and its kept storage has to go with it.
    EXPECT_EQ(HandlesOpenedSinceSetUp(), 0u);
}

// The converter is checked for before the path: a.qkd does not exist, and a load that went as far
// as the disk would answer kFileNotFound.
TEST_F(DocFileTest, AFileObjectWithoutConverterAnswersOne) {
    CDocFile file;
    EXPECT_EQ(file.NewDocument(), fr::kNothingToDo);
    EXPECT_EQ(file.Load(PathOf("a.qkd"), SecretText(), kDetect, 0, nullptr), fr::kNothingToDo);
    EXPECT_EQ(file.Save(PathOf("a.qkd"), SecretText(), format_code::kVersion8, kSaveAs, nullptr), fr::kNothingToDo);
    EXPECT_EQ(file.CloseKept(), fr::kNothingToDo);
    test::FakeNameResolver resolver;
    EXPECT_EQ(file.LoadFromArguments(resolver, *test::MakeFrame({test::Text(u"a.qkd")})), fr::kNothingToDo);
}

TEST_F(DocFileTest, ANativeFileSavedAndLoadedBringsTheDocumentBack) {
    const std::u16string path = PathOf("a.qkd");
    {
        // The writer has its own block because its lock must be gone before the reader opens the
        // file. Otherwise the reader would get kInUseElsewhere in place of kEditing.
        Document writer;
        writer.owner.control.text = u"あいう";
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
        EXPECT_EQ(writer.file.State(), doc_file_state::kDocument);
        EXPECT_EQ(writer.file.GetKeptPath(), path);
        EXPECT_EQ(writer.file.GetKeptName(), u"a.qkd");
        EXPECT_EQ(writer.file.Converter()->KeptCode(), format_code::kVersion8);
        EXPECT_EQ(writer.file.Converter()->KeptFamily(), format_family::kVersions7And8);

        // A plain save writes back into the kept file.
        writer.owner.control.text = u"あいうえお";
        ASSERT_EQ(writer.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave, nullptr), fr::kOk);
        EXPECT_EQ(writer.file.GetKeptPath(), path);
    }
    Document reader;
    ASSERT_EQ(reader.Load(path), fr::kOk);
    // The longer text can only come from the write-back, so this line checks the second save as
    // well as the load.
    EXPECT_EQ(reader.owner.control.text, u"あいうえお");
    EXPECT_EQ(reader.file.State(), doc_file_state::kDocument);
    EXPECT_EQ(reader.KeptOpenState(), open_state::kOpened | open_state::kEditing);
    EXPECT_EQ(reader.file.Converter()->KeptConverterName(), converter_name::kVersion8);
    EXPECT_EQ(reader.owner.dataSource, -1);  // the working storage is reset after the transfer
}

TEST_F(DocFileTest, ArgumentsNamingASavedNativeFileLoadIt) {
    using namespace test;
    const std::u16string path = PathOf("args.qkd");
    {
        Document writer;
        writer.owner.control.text = u"引数";
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    }
    struct Case {
        const char* what;
        std::unique_ptr<kelto::CMacroArgs> frame;
        int32_t loadKind;
        uint32_t loadFlags;
    };
    // The expected flags show how the arguments add up: 0x40 is there in all three cases, and the
    // true in the last place adds 0x10, giving 0x50. A type given as a converter name is recorded
    // as kFileTypeByName and leaves the flags at 0x40. The password does no harm, though the file
    // has none.
    Case cases[] = {
        {"name only", MakeFrame({Text(path.c_str())}), 0, 0x40},
        {"password, type 0, Fast", MakeFrame({Text(path.c_str()), Text(u"秘密"), Short(0), Missing(), Missing(), Bool(true)}),
         0, 0x50},
        {"type by converter name", MakeFrame({Text(path.c_str()), Missing(), Text(u"KeltoV8.0")}), kFileTypeByName, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document reader;
        // Preset to a value that is neither expected kind, so a load that forgets to record its
        // type is noticed.
        reader.file.SetLoadKind(-7);
        FakeNameResolver resolver;
        ASSERT_EQ(reader.file.LoadFromArguments(resolver, *c.frame), fr::kOk);
        EXPECT_EQ(reader.owner.control.loads, 1);
        EXPECT_EQ(reader.owner.control.text, u"引数");
        EXPECT_EQ(reader.file.State(), doc_file_state::kDocument);
        EXPECT_EQ(reader.file.GetKeptPath(), path);
        EXPECT_EQ(reader.file.LoadKind(), c.loadKind);
        EXPECT_EQ(reader.file.Converter()->LoadFlags(), c.loadFlags);
    }
}

TEST_F(DocFileTest, ABadLoadArgumentGivesItsCodeAndLoadsNothing) {
    using namespace test;
    const std::u16string path = PathOf("kept.qkd");
    {
        Document writer;
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    }
    // Marks a load kind that was never recorded, which shows how far the reading of the arguments
    // got.
    constexpr int32_t kUnset = -7;
    // Declared before the cases, so it is destroyed after the frame that was given its address.
    kelto::test::CountedObject withoutHandle;
    struct Case {
        const char* what;
        std::unique_ptr<kelto::CMacroArgs> frame;
        uint16_t result;
        int32_t loadKind;  // the type is recorded once it has been read
    };
    // The name is read before the type. In the first three cases the load kind stays kUnset, even
    // where a usable type 0 follows the bad name. In the last two the name is good, so the type is
    // recorded, as 4 or kFileTypeUnusable, and only then refused.
    Case cases[] = {
        {"missing name", MakeFrame({Missing(), Missing(), Short(0)}), fr::kGeneralFailure, kUnset},
        {"name of a wrong type", MakeFrame({Double(1.5), Missing(), Short(0)}), fr::kGeneralFailure, kUnset},
        {"object without a path handle", MakeFrame({kelto::CMacroArgSpec().SetObject(&withoutHandle), Text(u"秘密")}),
         fr::kGeneralFailure, kUnset},
        {"type without a converter", MakeFrame({Text(path.c_str()), Missing(), Short(4)}), fr::kNotSupported, 4},
        {"type of a wrong type", MakeFrame({Text(path.c_str()), Missing(), Double(0.0)}), fr::kNotSupported,
         kFileTypeUnusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.file.SetLoadKind(kUnset);
        // Taken before the call, since the name of an untitled document is made up at run time and
        // cannot be written into the test.
        const std::optional<std::u16string> untitled = document.file.GetKeptPath();
        FakeNameResolver resolver;
        EXPECT_EQ(document.file.LoadFromArguments(resolver, *c.frame), c.result);
        EXPECT_EQ(document.owner.control.loads, 0);
        EXPECT_EQ(document.file.State(), doc_file_state::kNewUntitled);
        EXPECT_EQ(document.file.GetKeptPath(), untitled);
        EXPECT_EQ(document.file.LoadKind(), c.loadKind);
        // The object argument is turned down without the resolver being asked for a path.
        EXPECT_EQ(resolver.pathLookups, 0);
    }
}

TEST_F(DocFileTest, AFileOpenedByOneFileObjectIsLockedForASecond) {
    const std::u16string path = PathOf("shared.qkd");
    Document holder;
    holder.owner.control.text = u"元";
    ASSERT_EQ(holder.SaveAs(path), fr::kOk);
    // The raw bytes are kept for comparison, so any write by the second object shows, even one
    // that leaves the text the same.
    const std::string saved = test_support::FileContent(Local("shared.qkd"));

    // Without questions the second object reads the file without the lock and says why.
    Document second;
    ASSERT_EQ(second.Load(path), fr::kOk);
    EXPECT_EQ(second.owner.control.text, u"元");
    EXPECT_EQ(second.KeptOpenState(), open_state::kOpened | open_state::kInUseElsewhere);
    // The load succeeded, so the reason for the missing lock cannot be its result; it is fetched
    // as the message code that goes with kOk.
    EXPECT_EQ(second.file.MessageCodeOf(fr::kOk), 1u);  // "in use elsewhere"
    // It can write the file neither back nor under the same name.
    second.owner.control.text = u"上書き";
    // Only some failure is required of the write-back, whereas the save under the file's name must
    // answer exactly kInUse.
    EXPECT_NE(second.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave, nullptr), fr::kOk);
    EXPECT_EQ(second.SaveAs(path), fr::kInUse);
    EXPECT_EQ(test_support::FileContent(Local("shared.qkd")), saved);

    // Asked, a cancel ends the load and leaves the untitled document.
    Document asking;
    asking.owner.answer = fr::kCancelled;
    // With kAskLockProblems the owner decides what happens to a locked file, where the load
    // without the flag went on reading without the lock.
    EXPECT_EQ(asking.Load(path, load_flag::kAskLockProblems), fr::kCancelled);
    EXPECT_EQ(asking.owner.questions, std::vector<uint32_t>{load_question::kInUse});
    EXPECT_EQ(asking.file.State(), doc_file_state::kNewUntitled);
    EXPECT_EQ(asking.owner.control.loads, 0);

    // The holder reloads its own file and keeps the lock; once it lets go, others get it.
    ASSERT_EQ(holder.Load(path), fr::kOk);
    EXPECT_EQ(holder.KeptOpenState(), open_state::kOpened | open_state::kEditing);
    // Renew puts an untitled document in place of the kept file. The lock goes at that point,
    // although the holder itself lives on.
    ASSERT_EQ(holder.file.Renew(), fr::kOk);
    Document next;
    ASSERT_EQ(next.Load(path), fr::kOk);
    // The object called second still keeps the file, but without the lock, so it does not stand in
    // the way.
    EXPECT_EQ(next.KeptOpenState(), open_state::kOpened | open_state::kEditing);
}

TEST_F(DocFileTest, AFailingWriteLeavesTheOldFileAsItWas) {
    const std::u16string path = PathOf("kept.qkd");
    Document document;
    document.owner.control.text = u"古い文書";
    ASSERT_EQ(document.SaveAs(path), fr::kOk);
    std::string saved = test_support::FileContent(Local("kept.qkd"));
    // The save has to go on using this same handle through all the failures below.
    const int32_t kept = document.file.Converter()->KeptStorage();

    document.owner.control.text = u"新しい文書";
    bool reachedEnd = false;
    int failures = 0;
    // Each pass makes the nth file call of a save fail, with n rising from 1, until a save
    // finishes before its nth call. This tries every failing position without knowing how many
    // calls a save makes. The limit of 200 only stops a loop that would not end.
    for (uint64_t nth = 1; nth < 200 && !reachedEnd; ++nth) {
        uint16_t result = fr::kOk;
        {
            // The fault ends with this block, before the checks read the file again.
            plat::ScopedFileFault fault(nth, EIO, plat::FileFaultKind::Once);
            result = document.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave, nullptr);
            // No hit means that the save made fewer than nth file calls, so every one of them has
            // had its turn.
            reachedEnd = !fault.Hit();
        }
        if (reachedEnd) break;
        // A failure that comes after the new file is in place (flushing its folder) may still
        // report success; otherwise the file on disk is the old one.
        if (result == fr::kOk) {
            // The new document is on disk from now on, so this content becomes the one that later
            // failures must leave alone.
            saved = test_support::FileContent(Local("kept.qkd"));
        } else {
            ++failures;
            EXPECT_EQ(test_support::FileContent(Local("kept.qkd")), saved) << "call " << nth;
        }
        EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
        // A failed pass must not leave its working storage behind as the current one, since the
        // next pass starts another save on the same converter.
        EXPECT_EQ(document.file.Converter()->CurrentStorage(), plat::kNoHandle);
    }
    // If the loop had stopped at its limit, the later file calls of a save would not have been
    // tried.
    ASSERT_TRUE(reachedEnd);
    // Makes sure that the loop tested something: a save that reported success in spite of its
    // faults would otherwise pass.
    EXPECT_GT(failures, 3);
    Document reader;
    ASSERT_EQ(reader.Load(path), fr::kOk);
    EXPECT_EQ(reader.owner.control.text, u"新しい文書");
}

TEST_F(DocFileTest, SavingUnderANewNameMovesTheLockWhileACopyLeavesTheKeptFile) {
    const std::u16string first = PathOf("first.qkd");
    const std::u16string second = PathOf("second.qkd");
    const std::u16string copy = PathOf("copy.qkd");
    Document document;
    ASSERT_EQ(document.SaveAs(first), fr::kOk);
    ASSERT_EQ(document.SaveAs(second), fr::kOk);
    EXPECT_EQ(document.file.GetKeptPath(), second);

    document.file.Converter()->SetConverterName(converter_name::kVersion8);
    // The copy bit is added to a normal save under a new name. The target is written and let go,
    // and the document stays with second.qkd.
    ASSERT_EQ(document.file.Save(copy, SecretText(), format_code::kVersion8, kSaveAs | save_flag::kCopyOrFootnote, nullptr), fr::kOk);
    EXPECT_EQ(document.file.GetKeptPath(), second);
    EXPECT_EQ(document.file.State(), doc_file_state::kDocument);

    // Only the kept file is locked.
    const std::pair<std::u16string, uint16_t> expected[] = {
        {first, open_state::kOpened | open_state::kEditing},
        {second, open_state::kOpened | open_state::kInUseElsewhere},
        {copy, open_state::kOpened | open_state::kEditing},
    };
    // The document is still alive here and holds second.qkd; first.qkd was let go when the save
    // moved on. Each other Document ends with its pass, so none of them holds a lock into the next
    // one.
    for (const auto& [path, openState] : expected) {
        Document other;
        ASSERT_EQ(other.Load(path), fr::kOk);
        EXPECT_EQ(other.KeptOpenState(), openState) << plat::Utf16ToUtf8(path);
    }
}

TEST_F(DocFileTest, OpenOnlyKeepsTheFileLockedWithoutLoadingIt) {
    const std::u16string path = PathOf("opened.qkd");
    {
        Document writer;
        writer.owner.control.text = u"中身";
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    }
    Document document;
    // Replaces the untitled document as the kept one and takes the lock, but the control is not
    // asked to load anything.
    ASSERT_EQ(document.file.Converter()->OpenOnly(path, SecretText(), 0), fr::kOk);
    EXPECT_EQ(document.owner.control.loads, 0);
    EXPECT_EQ(document.file.GetKeptPath(), path);
    EXPECT_EQ(document.file.Converter()->KeptCode(), format_code::kVersion8);
    Document other;
    ASSERT_EQ(other.Load(path), fr::kOk);
    EXPECT_EQ(other.KeptOpenState() & open_state::kInUseElsewhere, open_state::kInUseElsewhere);

    // A mode other than a whole load keeps nothing.
    const int32_t kept = document.file.Converter()->KeptStorage();
    // An insertion is not a whole load. The call still answers kOk, but the kept handle stays and
    // no current storage is left over.
    EXPECT_EQ(document.file.Converter()->OpenOnly(PathOf("opened.qkd"), SecretText(), load_flag::kModeInsertion | load_flag::kReadOnly), fr::kOk);
    EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
    EXPECT_EQ(document.file.Converter()->CurrentStorage(), plat::kNoHandle);
}

TEST(DocFileStateTest, LoadsAndSavesSetTheStateWord) {
    struct Case {
        uint32_t flags;
        bool load;
        uint16_t before;
        uint16_t after;
    };
    // A whole load, or a save under a name, puts kDocument in place of the old state and adds bits
    // for read-only or forced editing. A template for editing gets a value of its own; without
    // that flag the template keeps the 1 and adds kTemplateReadOnly. Insertions, range saves,
    // backups and copies leave the word as it was.
    const Case cases[] = {
        {0, true, doc_file_state::kNewUntitled, doc_file_state::kDocument},
        {load_flag::kTemplate | load_flag::kTemplateForEditing, true, 1, doc_file_state::kTemplateForEditing},
        {load_flag::kTemplate, true, 1, 1 | doc_file_state::kTemplateReadOnly},
        {load_flag::kReadOnly | load_flag::kForced, true, 1,
         doc_file_state::kDocument | doc_file_state::kReadOnly | doc_file_state::kForcedEdit},
        {load_flag::kModeInsertion, true, doc_file_state::kDocument, doc_file_state::kDocument},
        {kSaveAs, false, doc_file_state::kNewUntitled, doc_file_state::kDocument},
        {kSaveAs | save_flag::kReadOnly, false, 1, doc_file_state::kDocument | doc_file_state::kReadOnly},
        {save_flag::kModeRange, false, 1, 1},
        {save_flag::kBackup, false, 1, 1},
        {0x20000000, false, 1, 1},  // a copy
    };
    for (const Case& c : cases) {
        // No Open is needed: AfterLoad and AfterSave work on the state word from the flags alone.
        CDocFile file;
        file.SetState(c.before);
        if (c.load) {
            file.AfterLoad(c.flags);
        } else {
            // AfterSave also hands back the mode part of the flags, even in the cases where it
            // leaves the state alone.
            EXPECT_EQ(file.AfterSave(c.flags), c.flags & save_flag::kModeMask);
        }
        EXPECT_EQ(file.State(), c.after) << std::hex << c.flags;
    }
}

// A converter whose handler is the given one, whatever the code.
template <class Handler>
class ConverterWithHandler : public CDocConverter {
public:
    // Each call makes a new handler, which the caller owns.
    std::unique_ptr<CFormatHandler> NewHandler(int32_t) override { return std::make_unique<Handler>(); }
};

// A file object whose converter is ConverterWithHandler, so a test can change the handler and
// leave the rest of the load as it is. The object has to be opened before it has a converter.
template <class Handler>
class FileWithHandler : public CDocFile {
public:
    std::unique_ptr<CDocConverterBase> CreateConverter() override {
        return std::make_unique<ConverterWithHandler<Handler>>();
    }
};

// Offers no way to pass a document over, whatever the file or flags, so a load has to stop before
// the control is involved.
class NoChannelHandler : public CFormatHandler {
public:
    uint16_t LoadChannel(int32_t, uint32_t) override { return converter_channel::kNone; }
};

TEST_F(DocFileTest, AHandlerWithoutChannelOrTheWrongFamilyEndsTheLoadBeforeAnyTransfer) {
    const std::u16string native = PathOf("native.qkd");
    {
        Document writer;
        ASSERT_EQ(writer.SaveAs(native), fr::kOk);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(Local("plain.txt")) << "plain text";
    // Taken after the writer has ended, so only the file objects below can change the count.
    const size_t handles = plat::TheConversionLibrary().OpenHandleCount();

    // Both file objects share this owner, so its single load count covers both of them.
    TestOwner owner;
    FileWithHandler<NoChannelHandler> noChannel;
    ASSERT_EQ(noChannel.Open(&owner, &owner, true), fr::kOk);
    const int32_t untitled = noChannel.Converter()->KeptStorage();
    // A missing channel answers kNotSupported; a file of the wrong family answers kGeneralFailure
    // further down.
    EXPECT_EQ(noChannel.Load(native, SecretText(), kDetect, 0, nullptr), fr::kNotSupported);

    // The base handler asks for a storage: a text file (a foreign family) has none to give.
    FileWithHandler<CFormatHandler> storageForText;
    ASSERT_EQ(storageForText.Open(&owner, &owner, true), fr::kOk);
    EXPECT_EQ(storageForText.Load(PathOf("plain.txt"), SecretText(), kDetect, 0, nullptr), fr::kGeneralFailure);

    EXPECT_EQ(owner.control.loads, 0);
    EXPECT_EQ(noChannel.Converter()->KeptStorage(), untitled);
    EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), handles + 2);  // the two untitled documents
}

TEST_F(DocFileTest, AnExceptionInsideALoadGivesSixteenAndClosesWhatTheLoadOpened) {
    const std::u16string path = PathOf("a.qkd");
    // The writer is still alive and holds the lock, so the load below runs on a file opened
    // without it.
    Document writer;
    ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    Document reader;
    reader.owner.control.throwOnLoad = true;
    const int32_t untitled = reader.file.Converter()->KeptStorage();
    const size_t handles = plat::TheConversionLibrary().OpenHandleCount();
    // The missing file is noticed before the control is reached, so the exception set up above
    // does not fire yet. That is why the count after both loads is 1.
    EXPECT_EQ(reader.Load(PathOf("missing.qkd")), fr::kFileNotFound);
    EXPECT_EQ(reader.Load(path), fr::kClassLibraryException);
    EXPECT_EQ(reader.owner.control.loads, 1);
    // The data source must be reset on the way out through an exception too, not just after a
    // finished transfer.
    EXPECT_EQ(reader.owner.dataSource, -1);
    EXPECT_EQ(reader.file.Converter()->KeptStorage(), untitled);
    EXPECT_EQ(reader.file.Converter()->CurrentStorage(), plat::kNoHandle);
    // The storage and file opened for the broken load are closed again; just the handles from
    // before remain.
    EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), handles);
}

TEST_F(DocFileTest, AFailedSaveWithoutAKeptFileKeepsNoneAndLeavesTheTargetUnlocked) {
    const std::u16string path = PathOf("target.qkd");
    // The control first reports a failure and then throws, and the cleanup has to be the same for
    // both. In the second pass the target already exists, written by the other Document of the
    // first.
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown" : "failed");
        Document document;
        // Closes the untitled document that a new Document starts with, so the save has no earlier
        // kept file to return to.
        ASSERT_EQ(document.file.CloseKept(), fr::kOk);
        const size_t handles = plat::TheConversionLibrary().OpenHandleCount();
        document.owner.control.failSave = !thrown;
        document.owner.control.throwOnSave = thrown;
        // The two kinds of failure need not give the same code, so only the absence of success is
        // checked.
        EXPECT_NE(document.SaveAs(path), fr::kOk);
        EXPECT_EQ(document.file.Converter()->KeptStorage(), plat::kNoHandle);
        EXPECT_FALSE(document.file.GetKeptPath().has_value());
        EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), handles);
        Document other;
        // The failed Document is still alive. If it had left its lock on the target, this save
        // would answer kInUse.
        EXPECT_EQ(other.SaveAs(path), fr::kOk);
    }
}

TEST_F(DocFileTest, ACopySavedWithoutAKeptFileLeavesTheCopyUnlocked) {
    const std::u16string path = PathOf("copy.qkd");
    Document document;
    ASSERT_EQ(document.file.CloseKept(), fr::kOk);
    document.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(document.file.Save(path, SecretText(), format_code::kVersion8, kSaveAs | save_flag::kCopyOrFootnote, nullptr), fr::kOk);
    // Even with nothing kept, the copy does not move into the empty place.
    EXPECT_EQ(document.file.Converter()->KeptStorage(), plat::kNoHandle);
    Document other;
    ASSERT_EQ(other.Load(path), fr::kOk);
    // Editing is possible while the saving Document is still alive, so the copy was let go as soon
    // as the save was done.
    EXPECT_EQ(other.KeptOpenState(), open_state::kOpened | open_state::kEditing);
}

TEST_F(DocFileTest, ASaveIntoTheKeptStorageThatThrowsLeavesItAsItWas) {
    const std::u16string path = PathOf("kept.qkd");
    Document document;
    document.owner.control.text = u"保存済み";
    ASSERT_EQ(document.SaveAs(path), fr::kOk);

    // Differs from the saved text, so the load at the end can tell whose content the storage
    // holds.
    document.owner.control.text = u"途中まで";
    document.owner.control.throwOnSave = true;
    // With kIntoKeptStorage the save writes into the storage that stays open afterwards. A break
    // halfway would leave it partly changed unless the changes are undone.
    EXPECT_EQ(document.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave | save_flag::kIntoKeptStorage, nullptr),
              fr::kClassLibraryException);

    // What the broken save wrote into the kept storage is gone: the next load of it reads the
    // saved document.
    plat::ComPtr<plat::IStorage> kept;
    ASSERT_EQ(plat::TheConversionLibrary().GetStorageInterface(document.file.Converter()->KeptStorage(), kept),
              plat::S_OK);
    // The control reads the kept storage directly and not the path, because the file on disk could
    // still be right while the open storage is not.
    ASSERT_EQ(document.owner.control.LoadFromStorage(kept.Get(), 0, 0, false), 0);
    EXPECT_EQ(document.owner.control.text, u"保存済み");
}

TEST_F(DocFileTest, ASaveIntoTheKeptStorageWhoseItemsFailLeavesItsItemsAsTheyWere) {
    const std::u16string path = PathOf("items.qkd");
    Document document;
    ASSERT_EQ(document.SaveAs(path), fr::kOk);
    const int32_t kept = document.file.Converter()->KeptStorage();
    std::vector<uint8_t> titleBefore;
    // The result is dropped because the document may have no title; what counts is that the same
    // query gives the same bytes afterwards.
    static_cast<void>(plat::TheConversionLibrary().GetItem(kept, plat::document_item::kTitle, titleBefore));

    // The title is written, then the keyword is refused for its size.
    CLoadSaveOptions options;
    options.title = u"新しい題";
    // Each of these characters takes two bytes, so kMaxItemBytes of them come to twice the limit.
    options.keyword = std::u16string(plat::kMaxItemBytes, u'語');
    EXPECT_NE(document.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave | save_flag::kIntoKeptStorage,
                                 &options),
              fr::kOk);

    // The second query uses the earlier handle, so it must still be the kept one.
    ASSERT_EQ(document.file.Converter()->KeptStorage(), kept);
    std::vector<uint8_t> titleAfter;
    static_cast<void>(plat::TheConversionLibrary().GetItem(kept, plat::document_item::kTitle, titleAfter));
    // The title was already written when the keyword was refused, so equality here means that the
    // title was taken back.
    EXPECT_EQ(titleAfter, titleBefore);
}

// ---- Saves: target items, password, free space and fast saves ----

// The block of an item of the document at path as last committed; empty when it has none.
std::vector<uint8_t> ItemOfFile(const std::u16string& path, uint32_t item) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    std::vector<uint8_t> block;
    // A file that cannot be opened and an item that cannot be read both come back as an empty
    // block without failing the test. The tests call this while a Document still keeps the same
    // file.
    if (plat::Failed(library.OpenFile(path, false, file))) return block;
    // Clearing makes sure that a failed read does not hand on part of a block.
    if (plat::Failed(library.GetItem(file, item, block))) block.clear();
    library.CloseFile(file);
    return block;
}

std::u16string TextItemOfFile(const std::u16string& path, uint32_t item) {
    return TextOfBlock(ItemOfFile(path, item));
}

uint16_t PageOfVersionKey(const std::vector<uint8_t>& key) {
    // The page is a 16-bit little-endian word in bytes 10 and 11: 07 00 gives 7. A key of another
    // size gives 0xFFFF, which is none of the pages the tests expect.
    return key.size() == kVersionKeyBytes ? static_cast<uint16_t>(key[10] | key[11] << 8) : 0xFFFF;
}

TEST_F(DocFileTest, APlainSaveWritesBackWithTheKeptConverterAndCodeSetWhileABackupKeepsTheKeptState) {
    const std::u16string path = PathOf("kept.qkd");
    Document document;
    ASSERT_EQ(document.SaveAs(path), fr::kOk);
    CDocConverterBase& converter = *document.file.Converter();

    // A plain save takes the kept names, whatever the converter was told since.
    converter.SetConverterName(converter_name::kVersion7);
    CLoadSaveOptions options;
    options.codeSetName = u"EUC";
    document.owner.control.text = u"書き戻し";
    ASSERT_EQ(document.file.Save(u"", SecretText(), format_code::kWriteBack, kPlainSave, &options), fr::kOk);
    // The save writes the kept code set name over the caller's EUC in the options object itself,
    // so the options must not be reused as if they still held the old choice.
    EXPECT_EQ(options.codeSetName, converter.KeptCodeSetName());
    EXPECT_EQ(converter.KeptConverterName(), converter_name::kVersion8);
    EXPECT_EQ(converter.KeptCode(), format_code::kVersion8);
    EXPECT_EQ(document.file.GetKeptPath(), path);
    // Version 8 over version 8 stays a fast save, which marks the document object busy.
    EXPECT_NE(converter.SaveFlags() & save_flag::kFast, 0u);
    // The owner keeps this bit after the save, so the test sets busyBits back to 0 before each
    // later save that it checks.
    EXPECT_EQ(document.owner.busyBits, 0x20u);

    // A backup save writes through the current converter into a file of its own (one without a
    // name is refused) and leaves the kept state and the kept file alone.
    document.owner.busyBits = 0;
    converter.SetConverterName(converter_name::kVersion8);
    EXPECT_EQ(document.file.Save(u"", SecretText(), format_code::kWriteBack, save_flag::kBackup, nullptr),
              fr::kNoFileName);
    // This text goes only into the backup, so the readers at the end can tell which save reached
    // which file.
    document.owner.control.text = u"バックアップだけ";
    const std::u16string backup = PathOf("kept-backup.qkd");
    ASSERT_EQ(document.file.Save(backup, SecretText(), format_code::kWriteBack, save_flag::kBackup, nullptr), fr::kOk);
    EXPECT_EQ(converter.KeptConverterName(), converter_name::kVersion8);
    EXPECT_EQ(converter.KeptCode(), format_code::kVersion8);
    EXPECT_EQ(document.file.GetKeptPath(), path);
    EXPECT_NE(converter.SaveFlags() & save_flag::kFast, 0u);  // a backup of a version-8 file is fast
    EXPECT_EQ(document.owner.busyBits, 0x20u);

    // A copy is never fast.
    document.owner.busyBits = 0;
    converter.SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(document.file.Save(PathOf("copy.qkd"), SecretText(), format_code::kVersion8,
                                 kPlainSave | save_flag::kCopy, nullptr),
              fr::kOk);
    EXPECT_EQ(converter.SaveFlags() & save_flag::kFast, 0u);
    EXPECT_EQ(document.owner.busyBits, 0u);

    Document reader;
    ASSERT_EQ(reader.Load(path), fr::kOk);
    // The kept file holds the text of the plain save and neither the one before it nor the one
    // given to the backup.
    EXPECT_EQ(reader.owner.control.text, u"書き戻し");
    Document backupReader;
    ASSERT_EQ(backupReader.Load(backup), fr::kOk);
    EXPECT_EQ(backupReader.owner.control.text, u"バックアップだけ");
}

TEST_F(DocFileTest, ASaveThroughTheFootnoteConverterIsAFootnoteSaveThatLeavesTheKeptFile) {
    const std::u16string path = PathOf("kept.qkd");
    Document document;
    ASSERT_EQ(document.SaveAs(path), fr::kOk);
    document.file.Converter()->SetConverterName(converter_name::kFootnoteText);
    // The result is left open on purpose; the test is about the flags and the kept state after the
    // attempt.
    static_cast<void>(document.file.Save(PathOf("notes.txt"), SecretText(), format_code::kFootnoteText, kSaveAs, nullptr));
    // The caller asked with kSaveAs; the footnote converter makes a footnote save of it, which is
    // why the document does not move on to notes.txt.
    EXPECT_NE(document.file.Converter()->SaveFlags() & save_flag::kFootnoteText, 0u);
    EXPECT_EQ(document.file.GetKeptPath(), path);
    EXPECT_EQ(document.file.Converter()->KeptConverterName(), converter_name::kVersion8);
}

TEST_F(DocFileTest, TheFreeSpaceCheckRefusesBeforeWritingAndIsSkippedWhereTheTargetIsMadeElsewhere) {
    struct Case {
        const char* what;
        int32_t code;
        uint32_t flags;
        bool checked;
    };
    // Index and style files skip the check by their code. kIntoKeptStorage skips it when it stands
    // alone; with kByAutomation beside it the space is checked again and the save is refused.
    const Case cases[] = {
        {"save as", format_code::kVersion8, kSaveAs, true},
        {"plain save", format_code::kWriteBack, kPlainSave, true},
        {"index file", format_code::kIndexFile, kSaveAs, false},
        {"style file", format_code::kStyleFile, kSaveAs, false},
        {"into the kept storage", format_code::kWriteBack, save_flag::kIntoKeptStorage, false},
        {"into the kept storage, among other flags", format_code::kWriteBack,
         save_flag::kIntoKeptStorage | save_flag::kByAutomation, true},
    };
    for (const Case& c : cases) {
        const std::u16string path = PathOf("full.qkd");
        Document document;
        document.owner.control.text = u"元の文書";
        ASSERT_EQ(document.SaveAs(path), fr::kOk) << c.what;
        const std::string before = test_support::FileContent(Local("full.qkd"));

        document.owner.control.text = u"入らない文書";
        // Refused only from here on, so the first save, which creates the kept file, still goes
        // through. The counter is reset for the same reason: it must count the second save alone.
        document.owner.roomForSave = false;
        document.owner.roomChecks = 0;
        document.file.Converter()->SetConverterName(converter_name::kVersion8);
        // A write-back goes into the kept file and takes no name; the other codes need a target.
        const std::u16string target = c.code == format_code::kWriteBack ? u"" : path;
        const uint16_t result = document.file.Save(target, SecretText(), c.code, c.flags, nullptr);
        EXPECT_EQ(document.owner.roomChecks, c.checked ? 1 : 0) << c.what;
        if (c.checked) {
            EXPECT_EQ(result, fr::kNoCapacity) << c.what;
            EXPECT_GT(document.owner.roomCapacity, 0u) << c.what;  // the location's free capacity
            EXPECT_EQ(test_support::FileContent(Local("full.qkd")), before) << c.what;
            EXPECT_EQ(document.file.Converter()->CurrentStorage(), plat::kNoHandle) << c.what;
        } else {
            // Success is not required here. The save must only not fail for lack of space,
            // although the owner would have said that there is none.
            EXPECT_NE(result, fr::kNoCapacity) << c.what;
        }
    }
}

TEST_F(DocFileTest, ASaveWritesTheVersionKeyTitleKeywordPositionNamesAndElementInformation) {
    const std::u16string path = PathOf("items.qkd");
    const std::u16string longTitle(40, u'題');  // 80 bytes of code page 932
    Document document;
    // The control's page, 7, and the caller's page, 9, differ so that the version key shows which
    // of them was written.
    document.owner.visualListPage = 7;
    document.owner.positionNames = {u"見出し", u"結び"};
    CLoadSaveOptions options;
    options.title = longTitle;
    options.keyword = u"鍵語";
    options.visualPage = 9;
    document.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(document.file.Save(path, SecretText(), format_code::kVersion8, kSaveAs | save_flag::kVisual, &options),
              fr::kOk);

    // Saved as version 8: the control's page and the caller's title as it is.
    const std::vector<uint8_t> key = ItemOfFile(path, plat::document_item::kVersionKey);
    ASSERT_EQ(key.size(), kVersionKeyBytes);
    // Bytes 2 and 3 form a little-endian word: 01 18 reads as 0x1801.
    EXPECT_EQ(key[2] | key[3] << 8, 0x1801);
    EXPECT_EQ(PageOfVersionKey(key), 7);
    EXPECT_EQ(TextItemOfFile(path, plat::document_item::kTitle), longTitle);
    EXPECT_EQ(TextItemOfFile(path, plat::document_item::kKeyword), u"鍵語");
    const std::vector<uint8_t> names = ItemOfFile(path, plat::document_item::kPositionNames);
    // The names lie in slots of fixed width, kPositionNameUnits units of two bytes each, and there
    // are two of them.
    ASSERT_EQ(names.size(), 2 * kPositionNameUnits * 2);
    // Three characters fill the first six bytes. The second name starts one whole slot further on,
    // not right behind the first, and takes four bytes.
    EXPECT_EQ(TextOfBlock(std::span(names).first(6)), u"見出し");
    EXPECT_EQ(TextOfBlock(std::span(names).subspan(kPositionNameUnits * 2, 4)), u"結び");
    EXPECT_EQ(ItemOfFile(path, plat::document_item::kPositionOrder), (std::vector<uint8_t>{2, 0, 0, 0}));
    const CDocElementInfo& info = *document.file.ElementInfo();
    // Built from the file object's information after the save, because the save itself sets the
    // version words that go into the block.
    const auto stamp = ElementInfoBlock(info);
    EXPECT_EQ(ItemOfFile(path, plat::document_item::kElementInformation), std::vector<uint8_t>(stamp.begin(), stamp.end()));
    const uint16_t newTargetVersions[] = {1, 0x1000, 1, 0x801, 1};
    // The five values belong to versions[2] to versions[6].
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(info.versions[2 + i], newTargetVersions[i]) << i;

    // A plain save writes the caller's page only with the Visual flag, and cuts the title that
    // the document keeps to 60 bytes.
    const std::pair<uint32_t, uint16_t> pages[] = {{kPlainSave, 0}, {kPlainSave | save_flag::kVisual, 9}};
    for (const auto& [flags, page] : pages) {
        // An empty title makes the save fall back on the one the document already has. It is
        // cleared in each pass so that no title of the caller gets in.
        options.title.clear();
        ASSERT_EQ(document.file.Save(u"", SecretText(), format_code::kWriteBack, flags, &options), fr::kOk);
        EXPECT_EQ(PageOfVersionKey(ItemOfFile(path, plat::document_item::kVersionKey)), page) << flags;
        // 60 bytes at two bytes a character leave 30 of the 40 characters. The second pass starts
        // from those 30 and loses nothing more.
        EXPECT_EQ(TextItemOfFile(path, plat::document_item::kTitle), std::u16string(30, u'題')) << flags;
    }
}

TEST_F(DocFileTest, APasswordSetOnSaveIsRequiredAndCarriesOverToTheNextTarget) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    // Asks the library directly, without a Document, and returns whether the file has a password
    // and whether the tried one fits. The check runs only when there is a password, so a file
    // without one gives false twice.
    const auto passwordOf = [&library](const std::u16string& path, std::u16string_view tried) {
        int32_t file = plat::kNoHandle;
        bool has = false;
        bool matches = false;
        EXPECT_EQ(library.OpenFile(path, false, file), plat::S_OK);
        EXPECT_EQ(library.HasPassword(file, has), plat::S_OK);
        if (has) { EXPECT_EQ(library.CheckPassword(file, tried, matches), plat::S_OK); }
        library.CloseFile(file);
        return std::pair(has, matches);
    };
    const std::u16string locked = PathOf("locked.qkd");
    const std::u16string next = PathOf("next.qkd");
    const std::u16string open = PathOf("open.qkd");
    {
        Document document;
        SecretText password;
        ASSERT_TRUE(password.Assign(u"ひみつ"));
        document.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(document.file.Save(locked, password, format_code::kVersion8, kSaveAs, nullptr), fr::kOk);
        // Saved under another name without a password, the document keeps its setting.
        ASSERT_EQ(document.SaveAs(next), fr::kOk);
    }
    EXPECT_EQ(passwordOf(locked, u"ひみつ"), std::pair(true, true));
    // Only the last character differs, so a comparison that stopped early would be noticed.
    EXPECT_EQ(passwordOf(locked, u"ひみと"), std::pair(true, false));
    EXPECT_EQ(passwordOf(next, u"ひみつ"), std::pair(true, true));
    // A new Document, since the one above would carry its password over to this target too.
    Document plain;
    ASSERT_EQ(plain.SaveAs(open), fr::kOk);
    EXPECT_EQ(passwordOf(open, u""), std::pair(false, false));
}

}  // namespace
}  // namespace vlk
