#pragma once
// A phrase file read for its conversion into an album: the file header checked (the signature,
// version and kind the conversion takes, control/records/phrase_file_header.h), the phrase
// directory and the record body of the phrases. The file is untrusted: the body is checked as
// it is read and kept only when it is consistent, and nothing is allocated beyond what the file
// holds.

#include <cstdint>
#include <string>

namespace vlk {

class CRecordFields;

// Reads the file at the local path into phrases (which has a buffer attached) and gives the
// directory's entry count: album_result::kOk, kPhraseFileUnreadable, kNotAPhraseFile,
// kNoPhrases (also for an entry count of 0) or kNoPhraseRecord (a body that cannot be read).
// The file is closed on every path.
[[nodiscard]] int32_t LoadPhraseFile(const std::string& path, CRecordFields& phrases, int16_t& entryCount);

}  // namespace vlk
