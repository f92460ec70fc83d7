/*
 * Opens a phrase file read-only, checks that it is of a convertible kind and reads its body into
 * the caller's record. Header, directory and body are read in that order, because the directory
 * supplies the phrase count and the body length. Each failure has its own result code, and the
 * caller should use the outputs only on kOk.
 */
#include "control/automation/kelto/phrase_file_load.h"

#include "control/automation/kelto/album_results.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/records/phrase_file_header.h"
#include "control/records/record_fields.h"
#include "platform/util/local_file.h"

namespace vlk {

namespace {

int32_t ReadOpenFile(plat::LocalFile& file, CRecordFields& phrases, int16_t& entryCount) {
    PhraseFileHeader header;
    int64_t position = 0;
    // The header is judged from the very start of the file, so a failed seek counts as a wrong
    // kind of file too.
    if (file.Seek(0, plat::SeekFrom::kStart, &position) != 0 || ReadPhraseFileHeader(file, header) == 0 ||
        !IsConvertiblePhraseFile(header)) {
        return album_result::kNotAPhraseFile;
    }
    PhraseDirectory directory;
    if (ReadPhraseDirectory(file, directory) == 0) return album_result::kNoPhrases;
    entryCount = static_cast<int16_t>(directory.phraseCount);
    if (entryCount == 0) return album_result::kNoPhrases;
    int32_t read = 0;
    // Both the length and the status must be right: with a body length of 500, a read of 480 is
    // refused. entryCount is already set by then, so only the returned code tells success.
    if (phrases.ReadBodyFromFile(file, directory.bodyLength, &read) != directory.bodyLength || read != engine_result::kOk) {
        return album_result::kNoPhraseRecord;
    }
    return album_result::kOk;
}

}  // namespace

int32_t LoadPhraseFile(const std::string& path, CRecordFields& phrases, int16_t& entryCount) {
    entryCount = 0;
    plat::LocalFile file;
    if (file.Open(path, plat::file_access::kRead, plat::FileSharing::kShared, plat::FileCreation::kOpenExisting) != 0) {
        return album_result::kPhraseFileUnreadable;
    }
    // The result is kept while the file is closed, so success and failure take the same way out.
    const int32_t result = ReadOpenFile(file, phrases, entryCount);
    static_cast<void>(file.Close());  // read only: a late error changes nothing read
    return result;
}

}  // namespace vlk
