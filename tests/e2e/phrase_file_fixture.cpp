// Writes the files that the album and merge-record script reads into the folder given:
//   phrases.stk           a phrase file of three entries, the second not in use: 挨拶 holding
//                         こんにちは in standard font 1, and 敬具 holding "Regards"
//   phrases-v0501.stk     the same with the format version 0x0501, which no conversion takes
//   phrases-nameless.stk  two entries, the second without a name
//   records.csv           comma-separated text of three records of two fields
// Exit status 0 when every file was written.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/util/file_io.h"
#include "tests/support/phrase_file_bytes.h"

namespace {

using test_support::Phrase;
using test_support::PhraseFileSpec;

// 挨拶, こんにちは, 敬具 and 署名 in code page 932.
const std::string kGreeting = "\x88\xA5\x8E\x41";
const std::string kHello = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD";
const std::string kRegards = "\x8C\x68\x8B\xEF";
const std::string kSignature = "\x8F\x90\x96\xBC";

bool Write(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
    if (plat::ReplaceFileAtomically(folder + "/" + name, bytes, plat::NewFileAccess::Private) == 0) return true;
    std::fprintf(stderr, "cannot write %s\n", name);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: phrase_file_fixture FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string firstFont("\x11\x01\x00", 3);  // font code 0x11: standard font 1
    const std::vector<Phrase> three = {{kGreeting, firstFont + kHello}, {"unused", "", false}, {kRegards, "Regards"}};
    const std::string csv = "a,b\r\nc,d\r\ne,f\r\n";
    const bool written =
        Write(folder, "phrases.stk", test_support::PhraseFileBytes({three})) &&
        Write(folder, "phrases-v0501.stk", test_support::PhraseFileBytes({.phrases = three, .version = 0x0501})) &&
        Write(folder, "phrases-nameless.stk", test_support::PhraseFileBytes({{{kSignature, "x"}, {"", "y"}}})) &&
        Write(folder, "records.csv", std::vector<uint8_t>(csv.begin(), csv.end()));
    return written ? 0 : 1;
}
