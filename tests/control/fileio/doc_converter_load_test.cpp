/*
 * Writes documents to a temporary folder, loads them through the file object and checks the result
 * code, the text delivered, the questions put to the owner, and the kept storage with its lock
 * state. A test prepares a file with Write, may alter it underneath through the conversion library
 * with Rewrite or Protect, then loads it into one or more Document objects that act as separate
 * users of the file. They share one conversion library, so a file held by one object affects what
 * another can get. The order in which objects are made, renewed and destroyed therefore matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_detection.h"
#include "control/fileio/legacy_companion_files.h"
#include "control/fileio/load_questions.h"
#include "platform/convlib/document_items.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
using test::Document;

constexpr std::u16string_view kPassword = u"合言葉-42";

// A converter under which something happens (another holder locking the file, say) right after
// it gives up its kept file.
class ConverterWithKeptClose : public CDocConverter {
public:
    // The base class closes first, so the callback finds the kept file already given up.
    // std::exchange empties the member before the call, which limits the callback to one run even
    // if it leads to another kept close. A close with kept false leaves it waiting.
    uint16_t Close(bool kept) override {
        CDocConverter::Close(kept);
        if (kept && afterKeptClose) std::exchange(afterKeptClose, nullptr)();
        return fr::kOk;
    }

    std::function<void()> afterKeptClose;
};

class FileWithKeptClose : public CDocFile {
public:
    // The file object gets its converter from here, so the Close above takes part in its loads. It
    // is also what makes the static_cast of Converter() in the guidance test valid.
    std::unique_ptr<CDocConverterBase> CreateConverter() override {
        return std::make_unique<ConverterWithKeptClose>();
    }
};

// Uses EXPECT because an ASSERT macro returns without a value and so cannot stand in a function
// that returns one. After a failed Assign the test is marked failed but goes on.
SecretText Secret(std::u16string_view text) {
    SecretText secret;
    EXPECT_TRUE(secret.Assign(text));
    return secret;
}

class DocConverterLoadTest : public ::testing::Test {
protected:
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }

    // A document holding text at path, which nothing holds afterwards.
    std::u16string Write(const char* name, const std::u16string& text, std::u16string_view converter = converter_name::kVersion8,
                         int32_t code = format_code::kVersion8) {
        const std::u16string path = PathOf(name);
        // The writer is local, so it lets go of the file when Write returns. Callers rely on this:
        // Rewrite asks for edit access to the same path straight away.
        Document writer;
        writer.owner.control.text = text;
        writer.file.Converter()->SetConverterName(converter);
        EXPECT_EQ(writer.file.Save(path, SecretText(), code, test::kSaveAs, nullptr), fr::kOk);
        return path;
    }

    // Opens the document at path for editing through the library, lets edit change it and
    // commits it.
    static void Rewrite(const std::u16string& path, const std::function<void(int32_t file, int32_t storage)>& edit) {
        // An ASSERT that fails here leaves only this helper: edit is then not called and the
        // calling test carries on with the unchanged file.
        plat::ConversionLibrary& library = plat::TheConversionLibrary();
        int32_t file = plat::kNoHandle;
        ASSERT_EQ(library.OpenFile(path, false, file), plat::S_OK);
        ASSERT_EQ(library.SetFileAccess(file, plat::FileAccess::kEdit), plat::S_OK);
        int32_t storage = plat::kNoHandle;
        plat::ClassInformation info;
        ASSERT_EQ(library.OpenStorage(file, plat::ConverterDescription{}, storage, info), plat::S_OK);
        edit(file, storage);
        // The edit needs both handles, so it runs before either is closed. The file handle goes
        // before the commit, while the storage handle must stay open until the commit is done.
        library.CloseFile(file);
        EXPECT_EQ(library.CommitStorage(storage, u""), plat::S_OK);
        library.CloseStorage(storage);
    }

    static void Protect(const std::u16string& path, std::u16string_view password) {
        // The password is set on the file handle, which is why the storage argument goes unused.
        // Rewrite commits after this callback returns.
        Rewrite(path, [password](int32_t file, int32_t) {
            EXPECT_EQ(plat::TheConversionLibrary().SetPassword(file, password), plat::S_OK);
        });
    }

private:
    test_support::TempFolder folder_{"kelto-load"};
};

TEST_F(DocConverterLoadTest, AProtectedFileLoadsOnlyWithItsPassword) {
    const std::u16string path = Write("secret.qkd", u"秘密");
    Protect(path, kPassword);
    struct Case {
        const char* name;
        std::u16string_view given;
        uint32_t flags;
        std::u16string_view hostAnswer;  // empty: the host cancels
        bool hostClearsPending;
        uint16_t result;
        int inquiries;
    };
    // A password passed to Load is final: right or wrong, the host is not asked. An empty one
    // leads to a single inquiry, and a wrong answer ends the load with kWrongPassword instead of a
    // second question. With kSkipPasswordCheck the protected file loads with neither a password
    // nor an inquiry.
    const Case cases[] = {
        {"right password", kPassword, 0, u"", false, fr::kOk, 0},
        {"wrong password", u"合言葉-43", 0, u"", false, fr::kWrongPassword, 0},
        {"host gives the password", u"", 0, kPassword, false, fr::kOk, 1},
        {"host gives a wrong one", u"", 0, u"合言葉", false, fr::kWrongPassword, 1},
        {"host cancels", u"", 0, u"", false, fr::kCancelled, 1},
        {"host clears the pending bit", u"", 0, kPassword, true, fr::kCancelled, 1},
        {"check skipped", u"", load_flag::kSkipPasswordCheck, u"", false, fr::kOk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document reader;
        // Counted after the reader exists, so the handles of its untitled document are included
        // and a refused load must come back to exactly this number.
        const size_t handles = plat::TheConversionLibrary().OpenHandleCount();
        reader.owner.passwordAnswer = c.hostAnswer;
        bool pendingWhileAsked = false;
        // Runs inside Load, at the moment the host is asked. It records whether the pending bit is
        // up then, which can be seen neither before nor after the call.
        reader.owner.duringPasswordInquiry = [&] {
            pendingWhileAsked = (reader.file.OptionBits() & doc_file_option::kPasswordPending) != 0;
            if (c.hostClearsPending) {
                // Taking the bit down during the inquiry cancels the load, even though this case
                // also answers with the right password.
                reader.file.SetOptionBits(reader.file.OptionBits() & ~doc_file_option::kPasswordPending);
            }
        };
        EXPECT_EQ(reader.file.Load(path, Secret(c.given), test::kDetect, c.flags, nullptr), c.result);
        EXPECT_EQ(reader.owner.passwordInquiries, c.inquiries);
        EXPECT_EQ(pendingWhileAsked, c.inquiries > 0);
        // Whatever the outcome, including a cancelled or refused load, the pending bit must not
        // outlast the call.
        EXPECT_EQ(reader.file.OptionBits() & doc_file_option::kPasswordPending, 0u);
        if (c.result == fr::kOk) {
            EXPECT_EQ(reader.owner.control.text, u"秘密");
        } else {
            // Nothing was read and the untitled document stays, with nothing left open.
            EXPECT_EQ(reader.owner.control.loads, 0);
            EXPECT_EQ(reader.file.State(), doc_file_state::kNewUntitled);
            EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), handles);
        }
    }

    // Opening the file as the kept file checks the password the same way.
    Document opener;
    // The handle of the untitled storage serves as identity: a refused OpenOnly must leave this
    // very storage in place, and only the accepted one replaces it.
    const int32_t untitled = opener.file.Converter()->KeptStorage();
    EXPECT_EQ(opener.file.Converter()->OpenOnly(path, Secret(u"違う"), 0), fr::kWrongPassword);
    EXPECT_EQ(opener.file.Converter()->KeptStorage(), untitled);
    EXPECT_EQ(opener.file.Converter()->OpenOnly(path, Secret(kPassword), 0), fr::kOk);
    EXPECT_EQ(opener.file.GetKeptPath(), path);
}

TEST_F(DocConverterLoadTest, AFileWithoutAPasswordCheckNeedsNoneUnlessItsCompanionFileKeepsOne) {
    const std::u16string path = Write("open.qkd", u"公開");
    // An empty password and a needless one must both work. The second shows that a password given
    // for an unprotected file is not held against it.
    for (const std::u16string_view given : {std::u16string_view(), kPassword}) {
        Document reader;
        ASSERT_EQ(reader.file.Load(path, Secret(given), test::kDetect, 0, nullptr), fr::kOk);
        EXPECT_EQ(reader.owner.passwordInquiries, 0);
        EXPECT_EQ(reader.owner.control.text, u"公開");
    }

    // A version-3 document keeps its password in its companion "ctl" file.
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    const std::u16string old = PathOf("old.qkd");
    int32_t file = plat::kNoHandle;
    ASSERT_EQ(library.OpenFile(old, true, file), plat::S_OK);
    ASSERT_EQ(library.SetFileAccess(file, plat::FileAccess::kEdit), plat::S_OK);
    // Write cannot make this file, so it is created by hand through the library. The converter
    // name, class name and version all say version 3, and the password check then turns to the
    // companion file.
    plat::ConverterDescription version3{std::u16string(converter_name::kVersion3), {}};
    version3.targetClass.className = file_class::kKelto;
    version3.targetClass.version = 3;
    int32_t storage = plat::kNoHandle;
    plat::ClassInformation info;
    ASSERT_EQ(library.OpenStorage(file, version3, storage, info), plat::S_OK);
    library.CloseFile(file);
    ASSERT_EQ(library.CommitStorage(storage, u""), plat::S_OK);
    library.CloseStorage(storage);
    // The buffer ends exactly where the password field ends: zeros, "v02" at the front, and the
    // scrambled password from kCompanionPasswordOffset on. The copy does not enlarge the vector,
    // so the scrambled bytes have to fit into kCompanionPasswordBytes.
    std::vector<uint8_t> control(kCompanionPasswordOffset + kCompanionPasswordBytes, 0);
    std::copy_n("v02", 3, control.begin());
    const auto stored = ScrambleCompanionPassword("pass");
    std::copy(stored.begin(), stored.end(), control.begin() + static_cast<std::ptrdiff_t>(kCompanionPasswordOffset));
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // loads below find the complete file. The same holds for the one-byte companion file written
    // next.
    std::ofstream(plat::Utf16ToUtf8(PathOf("old.ctl")), std::ios::binary)
        .write(reinterpret_cast<const char*>(control.data()), static_cast<std::streamsize>(control.size()));
    std::ofstream(plat::Utf16ToUtf8(PathOf("old.atr")), std::ios::binary) << '\0';
    Document refused;
    // "pasS" differs from "pass" only in the case of its last letter, so the check has to be
    // case-sensitive and reach the end of the password. The result codes tell how far a load came:
    // kWrongPassword stops at the check, kFileRefused comes after it.
    EXPECT_EQ(refused.file.Load(old, Secret(u"pasS"), test::kDetect, 0, nullptr), fr::kWrongPassword);
    EXPECT_EQ(refused.owner.control.loads, 0);
    // The right password reaches the legacy reader, which the stand-in is: it reads no document.
    Document reader;
    EXPECT_EQ(reader.file.Load(old, Secret(u"pass"), test::kDetect, 0, nullptr), fr::kFileRefused);
    EXPECT_EQ(reader.owner.control.loads, 0);
}

TEST_F(DocConverterLoadTest, ThePasswordOfALoadStaysWithTheFileThroughItsNextSave) {
    const std::u16string path = Write("kept-secret.qkd", u"前");
    Protect(path, kPassword);
    {
        // The inner scope destroys the editor, and with it its hold on the file, before the reader
        // opens the same path.
        Document editor;
        ASSERT_EQ(editor.file.Load(path, Secret(kPassword), test::kDetect, 0, nullptr), fr::kOk);
        editor.owner.control.text = u"後";
        // The empty path and kWriteBack save into the kept file. The empty password given here
        // does not remove the protection, because the one remembered from the load is used.
        ASSERT_EQ(editor.file.Save(u"", SecretText(), format_code::kWriteBack, test::kPlainSave, nullptr), fr::kOk);
    }
    Document reader;
    // No password is passed and the owner has no answer set, so the load ends as cancelled. That
    // proves the saved file is still protected.
    EXPECT_EQ(reader.Load(path), fr::kCancelled);
    EXPECT_EQ(reader.file.Load(path, Secret(kPassword), test::kDetect, 0, nullptr), fr::kOk);
    EXPECT_EQ(reader.owner.control.text, u"後");

    // With load flag 0x40000 the file takes the kept file's setting instead of the given one.
    const std::u16string plain = Write("plain.qkd", u"平文");
    // The plain file has no password, so the one given here is not checked. At this moment the
    // reader still keeps kept-secret.qkd, whose setting is taken over. The next save therefore
    // protects plain.qkd with kPassword, and the last two loads show that the given password opens
    // nothing.
    ASSERT_EQ(reader.file.Load(plain, Secret(u"別"), test::kDetect, load_flag::kCopyPasswordSetting, nullptr), fr::kOk);
    ASSERT_EQ(reader.file.Save(u"", SecretText(), format_code::kWriteBack, test::kPlainSave, nullptr), fr::kOk);
    // Renewing makes the reader let go of plain.qkd before another document loads it.
    ASSERT_EQ(reader.file.Renew(), fr::kOk);
    Document next;
    EXPECT_EQ(next.file.Load(plain, Secret(u"別"), test::kDetect, 0, nullptr), fr::kWrongPassword);
    EXPECT_EQ(next.file.Load(plain, Secret(kPassword), test::kDetect, 0, nullptr), fr::kOk);
}

TEST_F(DocConverterLoadTest, TheVersionKeyGivesTheVisualListPage) {
    // The page is the little-endian 16-bit number at bytes 10 and 11: 0x03 + 0x02 * 256 = 0x0203.
    // A key cut to 11 bytes ends after byte 10, so half the number is absent and the page becomes
    // 0, as it does with no key.
    std::vector<uint8_t> key(16, 0);
    key[10] = 0x03;
    key[11] = 0x02;
    struct Case {
        const char* name;
        std::vector<uint8_t> versionKey;  // empty: none written
        uint16_t page;
    };
    const Case cases[] = {
        {"page.qkd", key, 0x0203},
        {"short.qkd", std::vector<uint8_t>(key.begin(), key.begin() + 11), 0},
        {"none.qkd", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = Write(c.name, u"頁");
        if (!c.versionKey.empty()) {
            Rewrite(path, [&](int32_t, int32_t storage) {
                EXPECT_EQ(plat::TheConversionLibrary().SetItem(storage, plat::document_item::kVersionKey, c.versionKey),
                          plat::S_OK);
            });
        }
        Document reader;
        // Starts at a value that no case expects, so a result of 0 proves that the load set the
        // page rather than leaving it alone.
        reader.owner.visualListPage = 99;
        ASSERT_EQ(reader.Load(path), fr::kOk);
        EXPECT_EQ(reader.owner.visualListPage, c.page);
    }
}

TEST_F(DocConverterLoadTest, OnlyAWholeLoadResetsTheDocumentAndAnInsertionKeepsTheKeptFile) {
    const std::u16string path = Write("whole.qkd", u"全体");
    const std::u16string part = Write("part.qkd", u"部分");
    Document reader;
    ASSERT_EQ(reader.Load(path), fr::kOk);  // over the untitled document: the views stay
    ASSERT_EQ(reader.Load(path), fr::kOk);  // over a loaded document: the views are reset too
    EXPECT_EQ(reader.owner.resets, (std::vector<bool>{false, true}));

    // Taken after the whole loads, as the measure for the partial and failing loads that follow:
    // none of them may change the storage handle, the open state, the path or the number of
    // resets.
    const int32_t kept = reader.file.Converter()->KeptStorage();
    const uint16_t openState = reader.KeptOpenState();
    for (const uint32_t flags : {load_flag::kModeInsertion | load_flag::kReadOnly,
                                 load_flag::kModeFormats | load_flag::kReadOnly}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(reader.Load(part, flags), fr::kOk);
        EXPECT_EQ(reader.owner.control.text, u"部分");
    }
    EXPECT_EQ(reader.Load(PathOf("missing.qkd")), fr::kFileNotFound);
    EXPECT_EQ(reader.owner.resets.size(), 2u);
    EXPECT_EQ(reader.file.Converter()->KeptStorage(), kept);
    EXPECT_EQ(reader.KeptOpenState(), openState);
    EXPECT_EQ(reader.file.GetKeptPath(), path);
    EXPECT_EQ(reader.file.State(), doc_file_state::kDocument);
    // The inserted file was not kept locked.
    Document other;
    // The reader is still alive here. The kEditing bit therefore shows that its insertion left no
    // lock on the inserted file.
    ASSERT_EQ(other.Load(part), fr::kOk);
    EXPECT_EQ(other.KeptOpenState(), open_state::kOpened | open_state::kEditing);
}

TEST_F(DocConverterLoadTest, AReadOnlyLoadNeverLocksNorAsks) {
    const std::u16string path = Write("read.qkd", u"読む");
    Document holder;
    ASSERT_EQ(holder.Load(path), fr::kOk);
    Document reader;
    // The holder has the file open for editing, which would be a lock problem for an editing load.
    // Read-only wins over kAskLockProblems: no question is asked, and the state has neither
    // kEditing nor kInUseElsewhere.
    ASSERT_EQ(reader.Load(path, load_flag::kReadOnly | load_flag::kAskLockProblems), fr::kOk);
    EXPECT_TRUE(reader.owner.questions.empty());
    EXPECT_EQ(reader.KeptOpenState(), open_state::kOpened);
    EXPECT_EQ(reader.owner.control.text, u"読む");

    // Once the holder lets go, the file is free although the reader keeps it.
    ASSERT_EQ(holder.file.Renew(), fr::kOk);
    Document editor;
    ASSERT_EQ(editor.Load(path), fr::kOk);
    EXPECT_EQ(editor.KeptOpenState(), open_state::kOpened | open_state::kEditing);
}

TEST_F(DocConverterLoadTest, ReloadingTheKeptFileWithPendingChangesAsksAsForAFileInUse) {
    const std::u16string path = Write("pending.qkd", u"元");
    Document holder;
    ASSERT_EQ(holder.Load(path), fr::kOk);
    const int32_t kept = holder.file.Converter()->KeptStorage();
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::TheConversionLibrary().GetStorageInterface(kept, storage), plat::S_OK);
    plat::ComPtr<plat::IStream> stream;
    // Creating a stream straight in the kept storage, with no commit, is what makes the change
    // pending. The reload must notice it although no other holder exists.
    ASSERT_EQ(storage->CreateStream(u"Pending", test::kStreamWrite, stream.Out()), plat::S_OK);

    // The owner refuses first, and the cancelled load must leave the kept storage and its lock
    // untouched. The second attempt below depends on that state.
    holder.owner.answer = fr::kCancelled;
    EXPECT_EQ(holder.Load(path, load_flag::kAskLockProblems), fr::kCancelled);
    EXPECT_EQ(holder.owner.questions, std::vector<uint32_t>{load_question::kInUse});
    EXPECT_EQ(holder.file.Converter()->KeptStorage(), kept);
    EXPECT_EQ(holder.KeptOpenState(), open_state::kOpened | open_state::kEditing);

    // Going on reads the file without the lock; unasked, the same.
    holder.owner.answer = fr::kOk;
    ASSERT_EQ(holder.Load(path, load_flag::kAskLockProblems), fr::kOk);
    // After going on, kEditing has given way to kInUseElsewhere: the document is loaded but no
    // longer held for editing.
    EXPECT_EQ(holder.KeptOpenState(), open_state::kOpened | open_state::kInUseElsewhere);
    EXPECT_TRUE(holder.owner.guidance.empty());
}

TEST_F(DocConverterLoadTest, AKeptFileThatCannotBeLockedAgainGivesGuidance) {
    const std::u16string path = Write("taken.qkd", u"取");
    // The owner is declared before the file object because the file object is given pointers to
    // it. Locals are destroyed in reverse order, so the owner outlives its user.
    test::TestOwner owner;
    FileWithKeptClose holder;
    ASSERT_EQ(holder.Open(&owner, &owner, true), fr::kOk);
    ASSERT_EQ(holder.Load(path, SecretText(), test::kDetect, 0, nullptr), fr::kOk);
    // Another holder takes the lock the moment the kept file lets it go.
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t rival = plat::kNoHandle;
    // Set only after the first load, so that a kept close during that load cannot use up the
    // single run. The rival handle is captured by reference because the test must close it at the
    // end.
    static_cast<ConverterWithKeptClose*>(holder.Converter())->afterKeptClose = [&] {
        ASSERT_EQ(library.OpenFile(path, false, rival), plat::S_OK);
        ASSERT_EQ(library.SetFileAccess(rival, plat::FileAccess::kEdit), plat::S_OK);
    };
    ASSERT_EQ(holder.Load(path, SecretText(), test::kDetect, load_flag::kAskLockProblems, nullptr), fr::kOk);
    EXPECT_EQ(owner.guidance, std::vector<int32_t>{13});
    EXPECT_EQ(owner.questions, std::vector<uint32_t>{load_question::kInUse});
    EXPECT_EQ(holder.Converter()->KeptOpenState(), open_state::kOpened | open_state::kInUseElsewhere);
    // The rival has to hold the file until the state has been checked. Its handle belongs to the
    // test, so no Document closes it.
    library.CloseFile(rival);
}

TEST_F(DocConverterLoadTest, AReadOnlyTemplateLeavesItsContentUnderANewUntitledFile) {
    const std::u16string form = Write("form.qkt", u"ひな形", converter_name::kVersion8Template,
                                      format_code::kVersion8Template);
    const std::u16string path = Write("doc.qkd", u"文書");
    Document document;
    ASSERT_EQ(document.Load(path), fr::kOk);
    ASSERT_EQ(document.Load(form), fr::kOk);
    EXPECT_EQ(document.owner.control.text, u"ひな形");
    // With no kept path this falls back to an empty string, whose substr is valid and empty, so
    // the comparison below fails cleanly instead of throwing. Only the first two characters of the
    // untitled name are fixed by the test.
    const std::u16string keptName = document.file.GetKeptPath().value_or(u"");
    EXPECT_EQ(keptName.substr(0, 2), u"文書");
    EXPECT_NE(keptName, path);
    EXPECT_NE(document.file.State() & doc_file_state::kTemplateReadOnly, 0);
    // Neither the template nor the document loaded before is held.
    for (const std::u16string& free : {form, path}) {
        Document other;
        // The flag opens the template itself for editing instead of starting an untitled file from
        // it. The first document is still alive, so kEditing for both paths shows that it holds
        // neither.
        ASSERT_EQ(other.Load(free, load_flag::kTemplateForEditing), fr::kOk);
        EXPECT_EQ(other.KeptOpenState(), open_state::kOpened | open_state::kEditing);
    }
}

}  // namespace
}  // namespace vlk
