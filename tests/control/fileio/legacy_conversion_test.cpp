/*
 * Runs loads and saves of old-format documents against a scripted legacy reader library, and
 * checks the companion files that hold a version-3 password. The fixture first saves a real
 * version-6 document and keeps its bytes. A test then makes an old file, installs a script that
 * says what the reader answers, goes through the ordinary document code and reads back the calls
 * the reader recorded. Conversion folders are counted before and after, to show that none is left
 * behind. The CompanionFiles tests need no reader: they write control files byte by byte and call
 * the password functions directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/fileio/auxiliary_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_companion_files.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/load_questions.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/conversion_library.h"
#include "platform/modules/converters/legacy_reader_library.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
namespace fc = format_code;
namespace answer = plat::legacy_answer;

// A path that cannot be opened gives an empty vector, the same as an empty file, so a caller that
// needs content has to check for it, as SetUp does.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Truncation matters where a path is written again: a shorter content must not keep the tail
    // of the former one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A companion "ctl" file: header, format byte, the scrambled password at 4096.
std::vector<uint8_t> ControlFile(char format, std::string_view password) {
    // The file ends right after the password field, and the gap between the three header bytes and
    // the password is all zeros.
    std::vector<uint8_t> bytes(kCompanionPasswordOffset + kCompanionPasswordBytes, 0);
    bytes[0] = 'v';
    bytes[1] = '0';
    // The format is a character such as '2', not the number 2.
    bytes[2] = static_cast<uint8_t>(format);
    const auto stored = ScrambleCompanionPassword(password);
    std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kCompanionPasswordOffset));
    return bytes;
}

// The folders of conversions in the process's private temporary folder.
size_t ConversionFolderCount() {
    // This has to arrive at the same root as the conversion code: TMPDIR when it is an absolute
    // path, otherwise /tmp, then a folder named by the user id. Looking anywhere else would count
    // nothing before and after, and the comparisons in the tests would prove nothing.
    const char* base = std::getenv("TMPDIR");
    const std::filesystem::path root = std::filesystem::path(base != nullptr && base[0] == '/' ? base : "/tmp") /
                                       ("kelto-" + std::to_string(::getuid()));
    // With an error code, a root that does not exist yet gives an empty iteration and a count of 0
    // instead of an exception.
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (entry.path().filename().string().rfind("convert-", 0) == 0) ++count;
    }
    return count;
}

// Gives the tests a temporary folder, files that the library takes for old documents, and a script
// that makes the reader succeed. Expectations rest on the version-6 bytes made in SetUp, because
// the document code really loads what the reader hands back.
class LegacyDocumentTest : public ::testing::Test {
protected:
    // The bytes come from a real save rather than a stored sample, so they follow the current
    // version-6 writer. A fatal failure here keeps the test body from running, and no test meets
    // an empty version6Bytes_.
    void SetUp() override {
        test::Document writer;
        writer.owner.control.text = u"旧文書の本文";
        writer.file.Converter()->SetConverterName(converter_name::kVersion6);
        const std::filesystem::path path = folder_.Path() / "made.QBW";
        ASSERT_EQ(writer.file.Save(plat::Utf8ToUtf16(path.string()), SecretText(), fc::kVersion6, test::kSaveAs, nullptr),
                  fr::kOk);
        version6Bytes_ = ReadBytes(path);
        ASSERT_FALSE(version6Bytes_.empty());
    }
    // The script is shared by the whole process; without this, the next test would start with the
    // answers of this one.
    void TearDown() override { plat::SetLegacyReaderScript({}); }

    // A document that the library classes as "VL Kelto" of the version, at name in the folder;
    // a version-3 document gets its companion files.
    std::u16string MakeLegacyFile(const std::string& name, uint16_t version, std::string_view password = "") {
        const std::filesystem::path path = folder_.Path() / name;
        plat::ConversionLibrary& library = plat::TheConversionLibrary();
        int32_t file = plat::kNoHandle;
        int32_t storage = plat::kNoHandle;
        plat::ClassInformation info;
        // The version is set through the target class. The extension in the name is the caller's
        // choice and is not compared with it.
        plat::ConverterDescription converter{u"Old", {}};
        converter.targetClass.className = u"VL Kelto";
        converter.targetClass.version = version;
        const std::u16string wide = plat::Utf8ToUtf16(path.string());
        // EXPECT is used because ASSERT works only in functions that return void; after a failure
        // the helper goes on and still returns the path.
        EXPECT_EQ(library.OpenFile(wide, true, file), plat::S_OK);
        EXPECT_EQ(library.SetFileAccess(file, plat::FileAccess::kEdit), plat::S_OK);
        EXPECT_EQ(library.CreateStorage(file, converter, storage, info), plat::S_OK);
        // The storage outlives the file handle it was made from: the handle is closed first, and
        // the commit then goes through the storage.
        library.CloseFile(file);
        EXPECT_EQ(library.CommitStorage(storage, u""), plat::S_OK);
        library.CloseStorage(storage);
        // replace_extension changes the path it is called on, so each call works on a copy. With
        // the default empty password the control file keeps none, and a load that gives none
        // passes the companion check.
        if (version == 3) {
            WriteBytes(std::filesystem::path(path).replace_extension("atr"), {0});
            WriteBytes(std::filesystem::path(path).replace_extension("ctl"), ControlFile('2', password));
        }
        return wide;
    }

    // The script sets no password; a test that wants the reader to check one adds it to the
    // result.
    plat::LegacyReaderScript Converts() const {
        plat::LegacyReaderScript script;
        script.loadAnswer = answer::kDone;
        script.version6Bytes = version6Bytes_;
        return script;
    }

    test_support::TempFolder folder_{"kelto-legacy"};
    // What the scripted reader delivers as the converted document. Its text is 旧文書の本文, which the
    // load tests look for in the control.
    std::vector<uint8_t> version6Bytes_;
};

TEST_F(LegacyDocumentTest, OldDocumentsLoadThroughTheReadersVersion6Document) {
    struct Case {
        const char* name;
        uint16_t version;
        // The kind the reader must be called with: 0 for the version-3 file, 1 for the version-4
        // file.
        int32_t readerKind;
        // False when the reader is given the document's own path, true when it is given another
        // one.
        bool readsPrivateCopy;
    };
    const Case cases[] = {
        {"old.jx3", 3, 0, false},
        {"old.jx4", 4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = MakeLegacyFile(c.name, c.version);
        const std::vector<uint8_t> before = ReadBytes(plat::Utf16ToUtf8(path));
        // Installing a script must also start the call record afresh: the second case expects one
        // load just as the first does.
        plat::SetLegacyReaderScript(Converts());
        const size_t folders = ConversionFolderCount();
        test::Document reader;
        ASSERT_EQ(reader.Load(path), fr::kOk);
        EXPECT_EQ(reader.owner.control.text, u"旧文書の本文");
        const plat::LegacyReaderCalls calls = plat::GetLegacyReaderCalls();
        EXPECT_EQ(calls.loads, 1u);
        EXPECT_EQ(calls.lastKind, c.readerKind);
        // One comparison serves both cases: the reader's path, in code page 932, must equal the
        // document's for old.jx3 and must differ from it for old.jx4.
        EXPECT_EQ(calls.lastPath == plat::Utf16ToCp932(path), !c.readsPrivateCopy) << calls.lastPath;
        // The folder of the conversion, with the intermediate and any copy, is gone.
        EXPECT_FALSE(std::filesystem::exists(calls.lastFolder));
        EXPECT_EQ(ConversionFolderCount(), folders);
        // Whichever way the reader gets at the document, the source file must keep its bytes.
        EXPECT_EQ(ReadBytes(plat::Utf16ToUtf8(path)), before);
    }
}

TEST_F(LegacyDocumentTest, TheReadersAnswersBecomeFileResults) {
    // One file serves the four cases, as only the script changes between them.
    const std::u16string path = MakeLegacyFile("answers.jx3", 3);
    struct Case {
        int16_t answer;
        uint16_t result;
    };
    const Case cases[] = {
        {answer::kNoResources, fr::kLibraryRefused},
        {answer::kWrongPassword, fr::kWrongPassword},
        {answer::kCannotRead, fr::kFileRefused},
        {-5, fr::kLegacyResult301},
    };
    for (const Case& c : cases) {
        plat::LegacyReaderScript script;
        // The script holds an answer and no version-6 bytes, so the result can come only from the
        // answer. For example, -5 must come out as kLegacyResult301.
        script.loadAnswer = c.answer;
        plat::SetLegacyReaderScript(script);
        test::Document reader;
        EXPECT_EQ(reader.Load(path), c.result) << c.answer;
        EXPECT_EQ(plat::GetLegacyReaderCalls().loads, 1u);
        // A refusal has to end the load before the control is touched, so that its present content
        // survives.
        EXPECT_EQ(reader.owner.control.loads, 0) << "nothing was loaded";
    }
}

TEST_F(LegacyDocumentTest, AReaderThatRefusesThePasswordGivesWrongPassword) {
    // The companion files hold the password given, so the check before the load passes; the
    // reader's own check refuses it.
    const std::u16string path = MakeLegacyFile("locked.jx3", 3, "pass");
    // Everything but the password is set for success, which leaves the reader's own check as the
    // one thing that can fail.
    plat::LegacyReaderScript script = Converts();
    script.password = "other";
    plat::SetLegacyReaderScript(script);
    test::Document reader;
    SecretText password;
    ASSERT_TRUE(password.Assign(u"pass"));
    EXPECT_EQ(reader.file.Load(path, password, test::kDetect, 0, nullptr), fr::kWrongPassword);
    EXPECT_EQ(plat::GetLegacyReaderCalls().loads, 1u);

    // The path and the given password stay the same and only the reader's password changes, so the
    // success that follows shows that the earlier refusal came from the reader.
    script.password = "pass";
    plat::SetLegacyReaderScript(script);
    test::Document second;
    EXPECT_EQ(second.file.Load(path, password, test::kDetect, 0, nullptr), fr::kOk);
    EXPECT_EQ(second.owner.control.text, u"旧文書の本文");
}

// An owner of index files that only counts what reaches it.
class CountingIndexOwner final : public IAuxFileOwner {
public:
    // The comma counts the call first and then gives kOk, so an unexpected transfer would succeed
    // and show up only in the count.
    uint16_t LoadIndexEntries(plat::IStream*) override { return ++transfers, fr::kOk; }
    uint16_t SaveIndexEntries(plat::IStream*) override { return ++transfers, fr::kOk; }
    uint16_t LoadStyles(plat::IStorage*, uint32_t, int32_t) override { return fr::kNotSupported; }
    uint16_t SaveStyles(plat::IStorage*, uint32_t) override { return fr::kNotSupported; }
    int transfers = 0;
};

// An index file of version 3 is read at its path through the reader with the password given; one
// of version 4 needs the converter's storage to copy, which the auxiliary file code has not.
TEST_F(LegacyDocumentTest, OldIndexFilesGoThroughTheReader) {
    struct Case {
        const char* name;
        uint16_t version;
        // The password the reader accepts. Each load gives "pass", so "other" makes the reader
        // refuse; in the version-4 case the reader is not reached and this value plays no part.
        const char* readerPassword;
        uint16_t result;
        uint32_t loads;
    };
    const Case cases[] = {
        {"index.jx3", 3, "pass", fr::kOk, 1},
        {"refused.jx3", 3, "other", fr::kWrongPassword, 1},
        {"index.jx4", 4, "pass", fr::kGeneralFailure, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The password goes into the control file in the version-3 cases; for version 4
        // MakeLegacyFile writes no companion files and ignores it.
        const std::u16string path = MakeLegacyFile(c.name, c.version, "pass");
        plat::LegacyReaderScript script = Converts();
        script.password = c.readerPassword;
        plat::SetLegacyReaderScript(script);
        const size_t folders = ConversionFolderCount();
        // Declared before the file that is given its address, so it is destroyed after it.
        CountingIndexOwner owner;
        CAuxFile file;
        static_cast<void>(file.Init(&owner));
        CLoadSaveOptions options;
        EXPECT_EQ(file.Load(path, u"pass", aux_file_type::kIndexEntries, 0, &options), c.result);
        // The channel is kPath in the failing cases too, not just after a successful load.
        EXPECT_EQ(file.Channel(), converter_channel::kPath);
        const plat::LegacyReaderCalls calls = plat::GetLegacyReaderCalls();
        EXPECT_EQ(calls.loads, c.loads);
        // Without a load there is no reader path to compare.
        if (c.loads != 0) EXPECT_EQ(calls.lastPath, plat::Utf16ToCp932(path));
        EXPECT_EQ(ConversionFolderCount(), folders);
        EXPECT_EQ(owner.transfers, 0) << "the intermediate's storage holds no index text";
        file.Close();
    }
}

TEST_F(LegacyDocumentTest, AVersion3DocumentWithoutItsCompanionFilesIsOfferedAsText) {
    const std::u16string path = MakeLegacyFile("alone.jx3", 3);
    // Only the control file is removed. The "atr" file stays, so one missing companion is enough
    // to bring up the question.
    std::filesystem::remove(std::filesystem::path(plat::Utf16ToUtf8(path)).replace_extension("ctl"));
    // The reader would succeed if asked, so the count of 0 at the end shows that the load stopped
    // before it.
    plat::SetLegacyReaderScript(Converts());
    test::Document reader;
    // The reply the owner gives to the question; the load must return it unchanged.
    reader.owner.answer = fr::kCancelled;
    EXPECT_EQ(reader.Load(path), fr::kCancelled);
    // Comparing the whole list checks that this question was asked once and no other was.
    EXPECT_EQ(reader.owner.questions, std::vector<uint32_t>{load_question::kVersion3FilesMissing});
    EXPECT_EQ(plat::GetLegacyReaderCalls().loads, 0u);
}

TEST_F(LegacyDocumentTest, APathOf65BytesInCodePage932IsRefusedBeforeAnythingIsMade) {
    // Names of two-byte characters, padded so that the whole path takes exactly the bytes asked.
    const auto pathOfBytes = [this](size_t bytes) {
        const std::string folder = folder_.Path().string() + "/";
        std::u16string name = u"文書";
        // The two Japanese characters take four bytes in code page 932, and the extension takes
        // four more. With a folder of 40 bytes, slash included, a request for 64 leaves 16
        // letters: 40 + 4 + 16 + 4. That path has only 62 UTF-16 units, so a limit counted in
        // characters would give another result.
        const size_t fixed = folder.size() + 4 + 4;  // "文書" and ".jx3"
        // The difference used for the padding is unsigned, so the request has to exceed the fixed
        // part.
        EXPECT_GT(bytes, fixed);
        name += std::u16string(bytes - fixed, u'a');
        return plat::Utf8ToUtf16(folder) + name + u".jx3";
    };
    for (const size_t bytes : {size_t{64}, size_t{65}}) {
        const std::u16string path = pathOfBytes(bytes);
        // The folder's length was taken from its UTF-8 form; this confirms that the count also
        // holds in code page 932.
        ASSERT_EQ(plat::Utf16ToCp932(path)->size(), bytes);
        // MakeLegacyFile wants a name within the folder, so the name is split off and given its
        // extension again. The file is made for 65 bytes as well, so that refusal is not due to a
        // missing file.
        MakeLegacyFile(plat::Utf16ToUtf8(plat::ConversionLibrary::SplitPath(path).name + u".jx3"), 3);
        plat::SetLegacyReaderScript({});
        const size_t folders = ConversionFolderCount();
        test::Document reader;
        // Success is not expected at 64 bytes either, as the script is empty. What counts is that
        // the reader was called once, which shows that the path got past the length check.
        if (bytes == 64) {
            EXPECT_EQ(reader.Load(path), fr::kFileRefused) << "the stand-in reads no old document";
            EXPECT_EQ(plat::GetLegacyReaderCalls().loads, 1u);
        } else {
            EXPECT_EQ(reader.Load(path), fr::kLegacyResult303);
            EXPECT_EQ(plat::GetLegacyReaderCalls().loads, 0u);
        }
        // In both cases no conversion folder may remain, whether the load ended in the reader or
        // before it.
        EXPECT_EQ(ConversionFolderCount(), folders);
    }
}

TEST_F(LegacyDocumentTest, AVersion4SaveOfAnEmptyDocumentIsRefusedWithoutTheLibrary) {
    plat::LegacyReaderScript script;
    // The library would report success if it were called, so the refusal has to come from the save
    // code itself.
    script.saveAnswer = answer::kDone;
    plat::SetLegacyReaderScript(script);
    test::Document writer;
    writer.owner.empty = true;
    writer.file.Converter()->SetConverterName(converter_name::kVersion4);
    const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "empty.jx4").string());
    EXPECT_EQ(writer.file.Save(path, SecretText(), fc::kVersion4, test::kSaveAs, nullptr), fr::kLegacyResult413);
    // The next test gets the same result when the library answers kNoContent; the count of 0 is
    // what tells the two ways apart.
    EXPECT_EQ(plat::GetLegacyReaderCalls().saves, 0u);
    EXPECT_TRUE(writer.owner.control.text.empty());
}

TEST_F(LegacyDocumentTest, AVersion4SaveHandsTheLibraryAVersion6Intermediate) {
    struct Case {
        int16_t answer;
        uint16_t result;
    };
    const Case cases[] = {
        {answer::kDone, fr::kOk},
        {answer::kNoContent, fr::kLegacyResult413},
        {answer::kNoResources, fr::kLegacyResult412},
        {answer::kCannotRead, fr::kFileRefused},
        {-3, fr::kLegacyResult411},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        plat::LegacyReaderScript script;
        script.saveAnswer = c.answer;
        plat::SetLegacyReaderScript(script);
        test::Document writer;
        writer.owner.control.text = u"新しい版";
        writer.file.Converter()->SetConverterName(converter_name::kVersion4);
        // The cases share a folder, so each saves under its own name: -3 gives "saved3.jx4".
        // Otherwise the file of the successful case would spoil the check that a failed save
        // leaves no target.
        const std::filesystem::path target = folder_.Path() / ("saved" + std::to_string(-c.answer) + ".jx4");
        const size_t folders = ConversionFolderCount();
        EXPECT_EQ(writer.file.Save(plat::Utf8ToUtf16(target.string()), SecretText(), fc::kVersion4, test::kSaveAs,
                                   nullptr),
                  c.result);
        const plat::LegacyReaderCalls calls = plat::GetLegacyReaderCalls();
        EXPECT_EQ(calls.saves, 1u);
        // The reader is given the version-6 intermediate, not the target, and that file must be
        // gone once the save returns.
        EXPECT_TRUE(calls.lastPath.ends_with("/V4Stmp.QBW")) << calls.lastPath;
        EXPECT_FALSE(std::filesystem::exists(calls.lastPath));
        EXPECT_EQ(ConversionFolderCount(), folders);
        // The target may exist only after kOk; each of the other answers must leave nothing at its
        // path.
        EXPECT_EQ(std::filesystem::exists(target), c.result == fr::kOk);
    }
}

TEST(CompanionFiles, TheControlFileHoldsThePasswordOfAVersion3Document) {
    test_support::TempFolder folder("kelto-companion");
    const std::filesystem::path document = folder.Path() / "doc.jx3";
    const std::u16string path = plat::Utf8ToUtf16(document.string());
    const auto control = std::filesystem::path(document).replace_extension("ctl");
    std::vector<uint8_t> badHeader = ControlFile('2', "");
    // Only the first byte differs from a valid file, so nothing else can cause the refusal.
    badHeader[0] = 'x';
    std::vector<uint8_t> badFormat = ControlFile('4', "");
    // The file ends exactly where the password field would begin, so no byte of the field is
    // there.
    std::vector<uint8_t> shortFile(kCompanionPasswordOffset, 0);
    shortFile[0] = 'V';
    shortFile[1] = '0';
    shortFile[2] = '2';
    struct Case {
        const char* name;
        std::vector<uint8_t> controlFile;  // empty: none
        // Empty: none. In the format '3' cases the password is also checked against the document,
        // which is therefore built in the layout of a control file.
        std::vector<uint8_t> documentFile;
        std::u16string_view given;
        uint16_t result;
    };
    // A password that does not match gives kCompanionFileProblem35, and letter case counts: "Pass"
    // is not "pass". One longer than the eight-byte field gives kWrongPassword instead, as
    // "123456789" does against a kept "12345678", though the first eight characters agree. Format
    // '3' needs the document too, and without it the result is kNoFileName.
    const Case cases[] = {
        {"no control file", {}, {}, u"pass", fr::kCompanionFileAbsent},
        {"header of another file", badHeader, {}, u"", fr::kCompanionFileProblem34},
        {"unknown format byte", badFormat, {}, u"", fr::kCompanionFileProblem34},
        {"too short to hold a password", shortFile, {}, u"", fr::kCompanionFileProblem34},
        {"none kept, none given", ControlFile('2', ""), {}, u"", fr::kOk},
        {"none kept, one given", ControlFile('2', ""), {}, u"pass", fr::kCompanionFileProblem35},
        {"kept and given", ControlFile('2', "pass"), {}, u"pass", fr::kOk},
        {"kept, none given", ControlFile('2', "pass"), {}, u"", fr::kCompanionFileProblem35},
        {"kept, another given", ControlFile('2', "pass"), {}, u"Pass", fr::kCompanionFileProblem35},
        {"eight bytes", ControlFile('2', "12345678"), {}, u"12345678", fr::kOk},
        {"nine bytes never fit", ControlFile('2', "12345678"), {}, u"123456789", fr::kWrongPassword},
        {"format 3: the document agrees", ControlFile('3', "pass"), ControlFile('2', "pass"), u"pass", fr::kOk},
        {"format 3: the document differs", ControlFile('3', "pass"), ControlFile('2', "else"), u"pass",
         fr::kCompanionFileProblem35},
        {"format 3: no document", ControlFile('3', "pass"), {}, u"pass", fr::kNoFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share both paths, so files of the case before are removed first; removing a
        // file that is not there is no error.
        std::filesystem::remove(control);
        std::filesystem::remove(document);
        if (!c.controlFile.empty()) WriteBytes(control, c.controlFile);
        if (!c.documentFile.empty()) WriteBytes(document, c.documentFile);
        EXPECT_EQ(CheckCompanionPassword(path, c.given), c.result);
    }
    // An empty path is answered like a missing control file, not as an error of its own.
    EXPECT_EQ(CheckCompanionPassword(u"", u"pass"), fr::kCompanionFileAbsent);
}

TEST(CompanionFiles, ThePasswordIsStoredRotatedAndReadBack) {
    const auto stored = ScrambleCompanionPassword("ABCDEFGH");
    EXPECT_EQ(stored[0], 'A') << "the first byte is stored as it is";
    EXPECT_NE(stored[1], 'B');
    const auto plain = UnscrambleCompanionPassword(stored);
    // Eight characters fill the field and leave no terminating zero, so the string is built from
    // the range and not from a pointer.
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "ABCDEFGH");
    const auto padded = ScrambleCompanionPassword("ab");
    // A short password is filled up with zeros, and these are stored as zeros, not scrambled into
    // other values.
    EXPECT_EQ(padded[2], 0);
}

TEST(CompanionFiles, BothFilesMustBeThere) {
    test_support::TempFolder folder("kelto-companion");
    const std::filesystem::path document = folder.Path() / "doc.jx3";
    const std::u16string path = plat::Utf8ToUtf16(document.string());
    EXPECT_FALSE(HasCompanionFiles(path));
    // Only presence is asked about, so one zero byte will do, even though it makes no valid
    // control file.
    WriteBytes(std::filesystem::path(document).replace_extension("atr"), {0});
    EXPECT_FALSE(HasCompanionFiles(path));
    WriteBytes(std::filesystem::path(document).replace_extension("ctl"), {0});
    EXPECT_TRUE(HasCompanionFiles(path));
}

}  // namespace
}  // namespace vlk
