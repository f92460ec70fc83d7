/*
 * Offers the merge table check and export for files given by path. Each call refuses unusable
 * arguments first, then opens the file through the conversion library; the check and the export
 * next pass the password step and hand the file handle to CheckV6MergeTable or
 * ConvertV6MergeTable. OpenedFile keeps the handle open until the call returns. The export writes
 * through a FileReplacement that is committed only after the conversion and its writes have
 * succeeded. Engine results are turned into v6_merge_answer values on the way out.
 */
#include "control/mergedata/v6_merge_table_file.h"

#include <cerrno>

#include "control/core/shell/engine_result_codes.h"
#include "control/mergedata/merge_source.h"
#include "control/mergedata/v6_merge_table_export.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

namespace answer = v6_merge_answer;

bool PassablePath(std::u16string_view path) { return !path.empty() && path.find(u'\0') == std::u16string_view::npos; }

// An empty password passes, as an unprotected file needs none; 256 units pass and 257 are refused.
bool PassablePassword(std::u16string_view password) {
    return password.size() <= kMaxMergePasswordUnits && password.find(u'\0') == std::u16string_view::npos;
}

// A file of the conversion library, closed when it goes.
class OpenedFile {
public:
    explicit OpenedFile(std::u16string_view path)
        : result_(plat::TheConversionLibrary().OpenFile(path, false, file_)) {}
    ~OpenedFile() {
        // Only a successful opening is closed, since a failed one gave no handle to give back.
        if (plat::Succeeded(result_)) plat::TheConversionLibrary().CloseFile(file_);
    }
    // A copy would hold the same handle and close it a second time.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool Opened() const { return plat::Succeeded(result_); }
    int32_t Handle() const { return file_; }
    // The answer to a failed opening.
    int32_t FailureAnswer() const { return result_ == plat::STG_E_FILENOTFOUND ? answer::kNotFound : answer::kFailed; }

private:
    // Must stay declared before result_: members are initialized in this order, and the
    // initializer of result_ has OpenFile store the handle here. The other way round, kNoHandle
    // would overwrite it.
    int32_t file_ = plat::kNoHandle;
    plat::HRESULT result_;
};

// The protection and password steps: kDone when the table may be read.
int32_t PasswordStep(int32_t file, std::u16string_view password) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    bool protectedFile = false;
    // The password is looked at only when the library reports protection; otherwise whatever was
    // passed is ignored and the caller goes on.
    if (plat::Failed(library.HasPassword(file, protectedFile)) || !protectedFile) return answer::kDone;
    bool matches = false;
    // A check that could not be made is kept apart from a password that does not match.
    if (plat::Failed(library.CheckPassword(file, password, matches))) return answer::kFailed;
    return matches ? answer::kDone : answer::kWrongPassword;
}

int32_t TableAnswer(int32_t result) {
    // The two scales differ: success is 1 in the engine results and 0 in the answers, so a result
    // must not be returned untranslated.
    if (result == engine_result::kOk) return answer::kDone;
    return result == engine_result::kUnsupportedVersion ? answer::kNotMergeTable : answer::kFailed;
}

}  // namespace

int32_t CheckV6MergeFilePassword(std::u16string_view path) {
    return AnswerOnMemoryFailure(answer::kFailed, [&]() -> int32_t {
        if (!PassablePath(path)) return answer::kArgumentRefused;
        const OpenedFile file(path);
        if (!file.Opened()) return 0;
        bool protectedFile = false;
        if (plat::Failed(plat::TheConversionLibrary().HasPassword(file.Handle(), protectedFile))) return answer::kFailed;
        return protectedFile ? 1 : 0;
    });
}

int32_t CheckV6MergeFile(std::u16string_view path, std::u16string_view password, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(answer::kFailed, [&]() -> int32_t {
        if (!PassablePath(path) || !PassablePassword(password)) return answer::kArgumentRefused;
        const OpenedFile file(path);
        if (!file.Opened()) return file.FailureAnswer();
        if (const int32_t step = PasswordStep(file.Handle(), password); step != answer::kDone) return step;
        return TableAnswer(CheckV6MergeTable(file.Handle(), classes));
    });
}

int32_t ConvertV6MergeFileToCsv(std::u16string_view path, std::u16string_view password, std::u16string_view target,
                                IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(answer::kFailed, [&]() -> int32_t {
        if (!PassablePath(path) || !PassablePassword(password) || !PassablePath(target)) return answer::kArgumentRefused;
        const OpenedFile file(path);
        if (!file.Opened()) return file.FailureAnswer();
        if (const int32_t step = PasswordStep(file.Handle(), password); step != answer::kDone) return step;
        // Begun only after the password step, so a missing file or a wrong password returns before
        // the target is involved.
        plat::FileReplacement replacement;
        if (const int error = replacement.Begin(plat::Utf16ToUtf8(target), plat::NewFileAccess::Shared); error != 0) {
            return error == EISDIR || error == EINVAL ? answer::kTargetRefused : answer::kTargetFailed;
        }
        uint64_t offset = 0;
        bool written = true;
        // The bytes come in batches without a position, so the offset is summed here: after a
        // first batch of 20 bytes the next goes to 20. Returning false ends the conversion, so a
        // failed write is the last one and its false is not overwritten.
        const auto write = [&](std::span<const uint8_t> bytes) {
            written = replacement.WriteAt(offset, bytes) == 0;
            offset += bytes.size();
            return written;
        };
        const int32_t converted = ConvertV6MergeTable(file.Handle(), write, classes);
        // Returning without Commit leaves the target as it was.
        if (converted != engine_result::kOk) return TableAnswer(converted);
        // A refused write does not change the conversion's result, so it has to be tested here;
        // the order of the two tests keeps a partly written file from being committed.
        return written && replacement.Commit() == 0 ? answer::kDone : answer::kFailed;
    });
}

}  // namespace vlk
