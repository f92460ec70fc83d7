/*
 * Takes a saved file and an index into the held Send To list and prints the file, copies it into a
 * folder or starts a program with it, depending on what the entry is. A copy asks first when the
 * folder already has a file of that name, and is then written through a replacement that is
 * committed last. The path helpers here accept both "\" and "/", and the command that makes the
 * temporary copy builds its names with them too. Nothing is kept between calls; the list itself is
 * held elsewhere and must have been built before.
 */
#include "library/file/send_to_handover.h"

#include <vector>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/runtime/macro_array.h"
#include "library/file/document_management.h"
#include "library/file/file_existence.h"
#include "library/file/load_services.h"
#include "library/file/menu_file_title.h"
#include "library/file/save_types.h"
#include "library/file/send_to_list.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kOverwriteNameWidth = 300;  // pixels the file name is fitted to
constexpr std::u16string_view kSendProgramSwitch = u"/RFFIVXAT/9";
constexpr size_t kCopyChunk = 1 << 16;
// This is 2 to the 40th bytes, handed to the reader's Open as its limit.
constexpr size_t kMaxCopiedBytes = size_t{1} << 40;  // reads stop at the file's size

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Folds only A to Z, so other letters must match exactly. The length test comes first because
// std::equal walks the whole prefix and would otherwise read past a shorter text.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

// Copies `from` to `to`, replacing `to` whole: the bytes go into a temporary beside it, which
// is renamed over it only when all are written.
bool CopyFileReplacing(const std::string& from, const std::string& to) {
    plat::FileReader reader;
    if (reader.Open(from, kMaxCopiedBytes, false) != 0) return false;
    plat::FileReplacement replacement;
    if (replacement.Begin(to, plat::NewFileAccess::Shared) != 0) return false;
    std::vector<uint8_t> buffer(kCopyChunk);
    // An empty source skips the loop and still reaches Commit, giving an empty file.
    for (uint64_t offset = 0; offset < reader.Size();) {
        size_t got = 0;
        if (reader.ReadAt(offset, buffer, &got) != 0) return false;
        // The offset would no longer move after a read without bytes, so the loop has to end here.
        if (got == 0) break;
        // Only the bytes just read are written, as the last chunk is usually short: 100,000 bytes
        // go as 65,536 and then 34,464.
        if (replacement.WriteAt(offset, std::span<const uint8_t>(buffer.data(), got)) != 0) return false;
        offset += got;
    }
    return replacement.Commit() == 0;
}

// When a file of the name is in the folder already, asks whether to write over it (message
// 0x10307e1 with the fitted name); true when the user did not go on.
bool KeepsExistingFile(std::u16string_view folder, std::u16string_view file) {
    const std::u16string name = FileNamePart(file);
    if (!FileExistsAsFile(JoinFolderAndName(folder, name))) return false;
    CMacroValue placeholders;
    placeholders.MakeArray();
    SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"File")}),
                 FitMenuText(name, fit_mode::kQuotedPath, kOverwriteNameWidth, false));
    // Only kGoOn allows overwriting; any other answer keeps the old file.
    return ShowErrorByCode(send_to_message::kFileExists, &placeholders, 1) != message_answer::kGoOn;
}

// A file the user chose to keep counts as handled, which spares him the kNotSent message after his
// own decision. False means that a path has no local form or that the copy failed.
bool CopyIntoFolder(std::u16string_view folder, std::u16string_view file) {
    if (KeepsExistingFile(folder, file)) return true;
    const std::optional<std::string> from = LocalPathOfName(file);
    const std::optional<std::string> to = LocalPathOfName(JoinFolderAndName(folder, FileNamePart(file)));
    return from && to && CopyFileReplacing(*from, *to);
}

// The file's short path as the document utility gives it.
std::u16string ShortPathOf(std::u16string_view file) {
    const plat::ComPtr<kelto::CDispatchPart> utility = GetDocumentUtility();
    const std::u16string path(file);
    CMacroValue answer;
    // When the utility cannot be called, the long path is used instead.
    if (!CallMethodByName(*utility, u"GetShortPath", &answer, CMacroArgSpec().SetWide(path.c_str()))) return path;
    return TextOf(Dereferenced(answer));
}

// True says only that the start was requested, since the procedure's result is not fetched.
bool StartWithFile(const std::u16string& program, std::u16string_view file) {
    CMacroValue arguments;
    arguments.MakeArray();
    int32_t next = 1;
    // The argument keys run from 1 without a gap: a send program gets the switch at 1 and the file
    // at 2, any other program the file at 1.
    if (IsSendProgram(program)) SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{next++}), kSendProgramSwitch);
    SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{next}), ShortPathOf(file));
    CallProcedure(u"StartProgram", nullptr, CMacroArgSpec().SetWide(program.c_str()),
                  CMacroArgSpec().SetValueRef(&arguments));
    return true;
}

}  // namespace

bool IsSendProgram(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    // A bare program name without a separator is refused, as is a path ending in one:
    // "C:\x\ro_reva1.exe" matches, "ro_reva1.exe" does not.
    if (slash == std::u16string_view::npos || slash + 1 == path.size()) return false;
    const std::u16string_view last = path.substr(slash + 1);
    return StartsWithIgnoringCase(last, u"RO_REVA") || StartsWithIgnoringCase(last, u"VAVUZI");
}

std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && !IsPathSeparator(path.back())) {
        // A backslash anywhere or a colon in second place marks a Windows folder: "C:" and "a"
        // give "C:\a", while "/work" and "a" give "/work/a". An empty folder gets no separator, so
        // the name comes back alone.
        const bool windows = path.find(u'\\') != std::u16string::npos || (path.size() >= 2 && path[1] == u':');
        path.push_back(windows ? u'\\' : u'/');
    }
    return path + std::u16string(name);
}

std::u16string FileNamePart(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// Keeps the separator, so this and FileNamePart put together give the path again and
// JoinFolderAndName adds no second one. A path without a separator has an empty folder.
std::u16string FolderPart(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

std::u16string MakeUniqueFilePath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path = JoinFolderAndName(folder, name);
    if (!FileExistsAsFile(path)) return path;
    const std::u16string extension = FileExtension(name);
    // The extra 1 is the period: "plan.txt" has 8 characters, less 3 and 1 leaves "plan", and the
    // first try is "plan_1.txt".
    const std::u16string base(extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1));
    const std::u16string tail = extension.empty() ? std::u16string() : u"." + extension;
    // Ends: each try that is taken stands for a file of the folder.
    for (uint64_t c = 1;; ++c) {
        path = JoinFolderAndName(folder, base + u"_" + plat::Utf8ToUtf16(std::to_string(c)) + tail);
        if (!FileExistsAsFile(path)) return path;
    }
}

std::u16string FolderTargetOf(std::u16string_view target) {
    if (target.empty()) return {};
    // A target that is no existing folder gives the empty text, which SendFileToEntry takes as the
    // sign to start it as a program.
    return FileExistsAsFolder(target) ? std::u16string(target) : std::u16string();
}

bool SendFileToEntry(int64_t index, std::u16string_view file) {
    const std::optional<SendToEntry> entry = SendToEntryAt(index);
    if (!entry) return false;
    // Tested before the target, because ReadSendToEntries marks the default printer only on
    // entries whose target is empty; further down such an entry would be started as a program
    // without a name.
    if (entry->defaultPrinter) {
        // The shell's "print" verb: the program the file's type is registered with prints it.
        const std::u16string path(file);
        CallProcedure(u"ShellPrintFile", nullptr, CMacroArgSpec().SetWide(path.c_str()));
        return true;
    }
    const std::u16string folder = FolderTargetOf(entry->target);
    if (!folder.empty()) return CopyIntoFolder(folder, file);
    return StartWithFile(entry->target, file);
}

}  // namespace klib
