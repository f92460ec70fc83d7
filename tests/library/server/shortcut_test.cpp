// Shortcut files read field by field: a whole shortcut in both string forms, every cut of it and
// parts whose sizes or offsets lead outside it refused, and the shortcut object's answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/shell/printer_id_list.h"
#include "library/shell/shell_link_file.h"
#include "library/shell/shell_link_writer.h"
#include "library/shell/shortcut.h"

namespace klib {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped by the
// casts, so a larger value is cut without notice.
void PutU16(Bytes& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}
// Low half first, which together with PutU16 gives the four bytes in little-endian order.
void PutU32(Bytes& bytes, uint32_t value) {
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}
// Overwrites four bytes in place without changing the length. The index is not checked, so at + 3
// must lie inside the bytes already written.
void SetU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// Writes a count of characters, not bytes, and no terminator. The 14 characters of the description
// take 2 + 28 bytes in the wide form and 2 + 14 in the narrow one. The narrow form keeps only the
// low byte of a character, so it suits the ASCII texts used here.
void PutText(Bytes& bytes, std::u16string_view text, bool unicode) {
    PutU16(bytes, static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) unicode ? PutU16(bytes, unit) : bytes.push_back(static_cast<uint8_t>(unit));
}

// A shortcut to C:\Docs\report.qkd on \\server\share with a target list, its description,
// working folder and arguments, shown maximised. The link information starts at `infoAt`.
Bytes MakeShortcut(bool unicode, size_t* infoAt = nullptr) {
    Bytes bytes;
    PutU32(bytes, 0x4C);
    for (const uint8_t b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}) {
        bytes.push_back(b);
    }
    // These bits announce the parts that follow: target list, link information, description,
    // working folder and arguments; 0x80 selects wide strings. A bit and its part must be changed
    // together, because the reader has only the flags to tell which parts are present.
    PutU32(bytes, 0x1 | 0x2 | 0x4 | 0x10 | 0x20 | (unicode ? 0x80 : 0));
    // Fills the rest of the fixed header with zeros, from byte 24 up to its full 0x4C bytes, so
    // the fields not set here read as zero.
    bytes.resize(0x4C, 0);
    // The show command lies at byte 60 of the header; 3 is maximised.
    SetU32(bytes, 60, 3);
    PutU16(bytes, 4);  // the target list: four bytes never read
    PutU32(bytes, 0);
    // Here 82: the header's 76 bytes, two for the list's size and four for the list. The tests
    // damage single fields of the link information relative to this position.
    if (infoAt) *infoAt = bytes.size();
    // The link information: header of 0x1C bytes, the local path, the network link, the suffix.
    const std::string local = "C:\\Docs";
    const std::string net = "\\\\server\\share";
    const std::string suffix = "report.qkd";
    // Offsets count from the start of the link information and each text takes one byte more for
    // its terminator. The local path is at 28, the network link at 28 + 7 + 1 = 36 with 20 + 14 +
    // 1 = 35 bytes, the suffix at 71, and the whole is 71 + 10 + 1 = 82 bytes. Computing them
    // keeps the offsets right if a text is changed.
    const uint32_t localAt = 0x1C;
    const uint32_t linkAt = localAt + static_cast<uint32_t>(local.size()) + 1;
    const uint32_t linkSize = 0x14 + static_cast<uint32_t>(net.size()) + 1;
    const uint32_t suffixAt = linkAt + linkSize;
    const uint32_t size = suffixAt + static_cast<uint32_t>(suffix.size()) + 1;
    PutU32(bytes, size);
    PutU32(bytes, 0x1C);
    // Announces both a local path and a network link, so one shortcut can serve the tests of
    // either path.
    PutU32(bytes, 0x1 | 0x2);
    PutU32(bytes, 0);  // no volume
    PutU32(bytes, localAt);
    PutU32(bytes, linkAt);
    PutU32(bytes, suffixAt);
    bytes.insert(bytes.end(), local.begin(), local.end());
    bytes.push_back(0);
    PutU32(bytes, linkSize);
    PutU32(bytes, 0);
    // The share's name starts right after the link's five words; this offset counts from the start
    // of the network link, not of the link information.
    PutU32(bytes, 0x14);
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    bytes.insert(bytes.end(), net.begin(), net.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), suffix.begin(), suffix.end());
    bytes.push_back(0);
    // The strings carry no label of their own, so their order has to follow the flags:
    // description, working folder, arguments.
    PutText(bytes, u"Monthly report", unicode);
    PutText(bytes, u"C:\\Docs", unicode);
    PutText(bytes, u"/p", unicode);
    return bytes;
}

TEST(ShellLinkFile, ReadsEveryFieldInBothStringForms) {
    for (const bool unicode : {true, false}) {
        ShellLinkFields fields;
        ASSERT_EQ(ParseShellLink(MakeShortcut(unicode), fields), plat::S_OK) << unicode;
        EXPECT_EQ(fields.description, u"Monthly report");
        EXPECT_EQ(fields.workingDirectory, u"C:\\Docs");
        EXPECT_EQ(fields.arguments, u"/p");
        // The stored parts are C:\Docs and report.qkd with no backslash between them, so the
        // reader must supply it when it joins them. The network path is joined to the same suffix.
        EXPECT_EQ(fields.localPath, u"C:\\Docs\\report.qkd");
        EXPECT_EQ(fields.networkPath, u"\\\\server\\share\\report.qkd");
        EXPECT_EQ(fields.showCommand, 3);
    }
}

TEST(ShellLinkFile, RefusesEveryCutAndPartsThatLeadOutside) {
    size_t infoAt = 0;
    const Bytes whole = MakeShortcut(true, &infoAt);
    ShellLinkFields fields;
    // The shortcut ends with its last string, so there is no spare byte at the end and even a cut
    // of one byte must be refused. The length passed is the shortened one, although the memory
    // behind it still holds the rest.
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_EQ(ParseShellLink(std::span(whole.data(), size), fields), plat::E_FAIL) << size;
    }
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each row damages one field. The offsets after infoAt follow the order MakeShortcut writes:
    // its size at 0, header size at 4, local path at 0x10, network link at 0x14, suffix at 0x18.
    // The value 0xFFFFFFF0 is close to the 32-bit limit, so a reader adding 0x14 to it in 32 bits
    // would wrap round to 4 and seem to be inside.
    for (const Case& entry : {Case{"header size", 0, 0x4D}, Case{"class", 4, 0x00021402},
                              Case{"target list size", 0x4C, 0xFFFF}, Case{"link information size", infoAt, 0xFFFFFF},
                              Case{"its header size", infoAt + 4, 0x10}, Case{"local path offset", infoAt + 0x10, 0x7FFF},
                              Case{"network link offset", infoAt + 0x14, 0xFFFFFFF0},
                              Case{"suffix offset", infoAt + 0x18, 0x1000}}) {
        // A fresh copy for each row, so a refusal can only come from the one field changed.
        Bytes bad = whole;
        // The target list's size is a two-byte field; SetU32 would also overwrite the first two
        // bytes of the list itself.
        if (entry.at == 0x4C) {
            bad[entry.at] = 0xFF;
            bad[entry.at + 1] = 0xFF;
        } else {
            SetU32(bad, entry.at, entry.value);
        }
        EXPECT_EQ(ParseShellLink(bad, fields), plat::E_FAIL) << entry.what;
    }
    // A show command other than maximised or minimised reads as normal.
    Bytes other = whole;
    SetU32(other, 60, 5);
    ASSERT_EQ(ParseShellLink(other, fields), plat::S_OK);
    EXPECT_EQ(fields.showCommand, 1);
}

// Gives each test a folder with one readable shortcut and one file that is not a shortcut, and an
// object to ask about them. No missing.lnk is written, which is what the tests of an absent file
// rely on.
class ShortcutObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("shortcut_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Write("report.lnk", MakeShortcut(true));
        Write("plain.lnk", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'n', 'k'});
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const char* name, const Bytes& bytes) {
        // Binary mode keeps the bytes as they are, and the stream is closed on return, so the file
        // is complete before the object opens it.
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::u16string PathOf(const char* name) const { return (folder_ / name).u16string(); }
    // The member's answer and the ERRORCODE after it.
    std::pair<kelto::CMacroValue*, int32_t> Ask(const char16_t* member, const char* file, int32_t flags = -1) {
        // Cleared first, so an answer left by an earlier question cannot pass for this one. The
        // pointer returned refers to this one member, so a caller has to read the answer before
        // asking again.
        answer_.Clear();
        // Held in a local because the argument is given only a pointer to the text, which must
        // stay valid until the call is over.
        const std::u16string path = PathOf(file);
        const kelto::CMacroArgSpec name = kelto::CMacroArgSpec().SetWide(path.c_str());
        // A negative flags value means the member takes the file name alone; otherwise the flags
        // go along as a second argument.
        const bool found = flags < 0 ? CallMethodByName(*shortcut_, member, &answer_, name)
                                     : CallMethodByName(*shortcut_, member, &answer_, name, kelto::CMacroArgSpec().SetLong(flags));
        EXPECT_TRUE(found);
        kelto::CMacroValue code;
        EXPECT_TRUE(GetPropertyByName(*shortcut_, u"ErrorCode", code));
        return {&answer_, code.ToLong()};
    }

    plat::ComPtr<kelto::CDispatchPart> shortcut_ = kelto::AdoptDispatch(new CVlShrct);
    kelto::CMacroValue answer_;
    std::filesystem::path folder_;
};

TEST(ShellLinkWriter, AWrittenShortcutReadsBackItsTargetAndOverLongOrEmptyTargetsAreRefused) {
    // The first target has characters beyond one byte, so it must survive the round trip in wide
    // form. The last has 260 characters, the longest accepted; 261 is refused below.
    for (const std::u16string target : {std::u16string(u"/srv/out box/受信"), std::u16string(u"C:\\Tools\\VAVUZI.EXE"),
                                        std::u16string(260, u'a')}) {
        const Bytes bytes = ShellLinkBytes(target);
        ShellLinkFields fields;
        ASSERT_EQ(ParseShellLink(bytes, fields), plat::S_OK);
        EXPECT_EQ(fields.localPath, target);
        EXPECT_EQ(fields.networkPath, u"");
        EXPECT_EQ(fields.showCommand, shell_link::kShowNormal);
    }
    EXPECT_TRUE(ShellLinkBytes(u"").empty());
    EXPECT_TRUE(ShellLinkBytes(std::u16string(261, u'a')).empty());
    // The length is given because the text would otherwise end at the zero in its middle. A target
    // with a zero inside gives no bytes.
    EXPECT_TRUE(ShellLinkBytes(std::u16string(u"/a\0b", 4)).empty());
}

TEST(ShellLinkWriter, APrinterShortcutReadsBackItsPrinterAndNoPath) {
    // The longest row has exactly kMaxPrinterNameUnits characters; one more is among the refused
    // names further down.
    for (const std::u16string printer : {std::u16string(u"PDF"), std::u16string(u"営業部 プリンタ"),
                                         std::u16string(kMaxPrinterNameUnits, u'p')}) {
        ShellLinkFields fields;
        ASSERT_EQ(ParseShellLink(ShellLinkPrinterBytes(printer), fields), plat::S_OK);
        EXPECT_EQ(fields.printerName, printer);
        EXPECT_EQ(fields.localPath, u"");
    }
    ShellLinkFields pathFields;
    ASSERT_EQ(ParseShellLink(ShellLinkBytes(u"C:\\Tools\\a.exe"), pathFields), plat::S_OK);
    // The reverse of the check above: a shortcut to a path names no printer, so a reader can tell
    // the two kinds apart by which field is filled.
    EXPECT_EQ(pathFields.printerName, u"");
    for (const std::u16string printer : {std::u16string(), std::u16string(kMaxPrinterNameUnits + 1, u'p'),
                                         std::u16string(u"a\0b", 3)}) {
        EXPECT_TRUE(ShellLinkPrinterBytes(printer).empty());
    }

    // ID lists of anything else name no printer: another folder, a name without its end, an
    // item after the printer's, an empty name.
    const Bytes list = PrinterIdList(u"PDF");
    EXPECT_EQ(PrinterOfIdList(list), u"PDF");
    Bytes otherFolder = list;
    otherFolder[4] ^= 1;
    Bytes unended = list;
    // The last two bytes are the end mark of the list and the two before them the end of the name,
    // so this turns the name's terminating zero into a letter.
    unended[unended.size() - 4] = 'x';
    Bytes extra = list;
    // Placed before the end mark, so the list remains well formed and is refused only because the
    // printer's item is no longer the last.
    extra.insert(extra.end() - 2, {4, 0, 0x70, 0});
    const Bytes empty = {20, 0, 0x1F, 0, 0x80, 0xA2, 0x27, 0x22, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xDE, 0x08, 0x00,
                         0x2B, 0x30, 0x30, 0x9D, 6, 0, 0x70, 0, 0, 0, 0, 0};
    // Besides the four altered lists, this tries no bytes at all and a list that lacks its final
    // byte.
    for (const Bytes& other : {otherFolder, unended, extra, empty, Bytes{}, Bytes(list.begin(), list.end() - 1)}) {
        EXPECT_EQ(PrinterOfIdList(other), u"");
    }
}

TEST_F(ShortcutObjectTest, AnswersTheFieldsOfAShortcutAndEmptyForAFileThatIsNone) {
    struct Case {
        const char16_t* member;
        int32_t flags;
        const char16_t* text;
    };
    // The flag picks the path: 2 gives the network path and 1 the local one. The rows with -1 are
    // members without a flags argument.
    for (const Case& entry : {Case{u"GetDescription", -1, u"Monthly report"}, Case{u"GetWorkingDirectory", -1, u"C:\\Docs"},
                              Case{u"GetArguments", -1, u"/p"}, Case{u"GetPath", 2, u"\\\\server\\share\\report.qkd"},
                              Case{u"GetPath", 1, u"C:\\Docs\\report.qkd"}}) {
        // This answer is checked before the next question, because both answers point to the same
        // value.
        const auto [answer, code] = Ask(entry.member, "report.lnk", entry.flags);
        EXPECT_EQ(TextOf(*answer), entry.text);
        EXPECT_EQ(code, 0);
        const auto [none, failed] = Ask(entry.member, "plain.lnk", entry.flags);
        EXPECT_EQ(TextOf(*none), u"");
        // The file exists but cannot be read as a shortcut, so the code is E_FAIL, not the one for
        // a missing file.
        EXPECT_EQ(failed, static_cast<int32_t>(plat::E_FAIL));
    }
    EXPECT_EQ(Ask(u"GetShowCmd", "report.lnk").first->ToLong(), 3);
    // With no file to read, the show command is 0, which differs from the 1 used for a normal
    // window.
    EXPECT_EQ(Ask(u"GetShowCmd", "missing.lnk").first->ToLong(), 0);
    EXPECT_EQ(Ask(u"GetShowCmd", "missing.lnk").second, static_cast<int32_t>(shell_link::kFileNotFound));
}

TEST_F(ShortcutObjectTest, TheSendToFolderIsInTheConfigurationHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variable is changed, since setenv may invalidate the text getenv returned.
    // Afterwards the old pointer serves only to tell whether the variable was set.
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/home/user/.cfg", 1);
    kelto::CMacroValue folder;
    EXPECT_TRUE(CallMethodByName(*shortcut_, u"GetSendToDirectory", &folder));
    EXPECT_EQ(TextOf(folder), u"/home/user/.cfg/kelto/SendTo");
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was not set is removed again, as an empty value would not be the same state.
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace klib
