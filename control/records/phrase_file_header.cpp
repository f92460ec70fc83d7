/*
 * Decodes the two blocks at the start of a phrase file, either from bytes in memory or from an
 * open file. The file readers load a full block into a local buffer and hand it to the matching
 * parser, so both routes decode alike. They read at the current position, so the header must be
 * read before the directory. IsConvertiblePhraseFile then judges a parsed header.
 */
#include "control/records/phrase_file_header.h"

#include <algorithm>
#include <string_view>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using plat::LoadLittle;

constexpr std::string_view kPhraseSignature = "QXW_STK";

// The destination array sets the count, so resizing a header field also changes how many bytes are
// taken from the file.
template <size_t N>
void CopyBytes(const uint8_t* from, std::array<uint8_t, N>& to) {
    std::copy_n(from, N, to.begin());
}

template <size_t Size, class Block, class Parse>
size_t ReadBlock(plat::LocalFile& file, Block& block, Parse parse) {
    std::array<uint8_t, Size> bytes{};
    size_t got = 0;
    // A short read counts as a failure, and the parser is not called, so the caller's block keeps
    // its old values.
    if (file.Read(bytes, &got) != 0 || got != Size) return 0;
    return parse(bytes, block);
}

}  // namespace

size_t ParsePhraseFileHeader(std::span<const uint8_t> bytes, PhraseFileHeader& header) {
    if (bytes.size() < kPhraseFileHeaderSize) return 0;
    const uint8_t* b = bytes.data();
    // Fields are picked out one at a time because the struct leaves out the skipped bytes and so
    // does not match the file's layout. The last copy ends at 64 + 64 = 128, the size checked
    // above.
    CopyBytes(b, header.lead);
    CopyBytes(b + 8, header.signature);
    header.version = LoadLittle<uint16_t>(b + 16);
    header.value18 = LoadLittle<uint16_t>(b + 18);
    header.kind = b[20];
    CopyBytes(b + 21, header.bytes21);
    header.value24 = LoadLittle<uint32_t>(b + 24);
    header.byte31 = b[31];
    CopyBytes(b + 32, header.bytes32);
    header.value40 = LoadLittle<uint16_t>(b + 40);
    header.value42 = LoadLittle<uint16_t>(b + 42);
    CopyBytes(b + 44, header.bytes44);
    CopyBytes(b + 47, header.bytes47);
    header.value50 = LoadLittle<uint16_t>(b + 50);
    header.value52 = LoadLittle<uint16_t>(b + 52);
    CopyBytes(b + 54, header.bytes54);
    CopyBytes(b + 57, header.bytes57);
    CopyBytes(b + 64, header.tail);
    return kPhraseFileHeaderSize;
}

size_t ParsePhraseDirectory(std::span<const uint8_t> bytes, PhraseDirectory& directory) {
    if (bytes.size() < kPhraseDirectorySize) return 0;
    directory.phraseCount = LoadLittle<uint16_t>(bytes.data());
    directory.value2 = LoadLittle<uint16_t>(bytes.data() + 2);
    directory.bodyLength = LoadLittle<uint32_t>(bytes.data() + 4);
    directory.value8 = LoadLittle<uint32_t>(bytes.data() + 8);
    // Only the first 12 bytes are decoded, but the size returned covers the whole block.
    return kPhraseDirectorySize;
}

size_t ReadPhraseFileHeader(plat::LocalFile& file, PhraseFileHeader& header) {
    return ReadBlock<kPhraseFileHeaderSize>(file, header, ParsePhraseFileHeader);
}

size_t ReadPhraseDirectory(plat::LocalFile& file, PhraseDirectory& directory) {
    return ReadBlock<kPhraseDirectorySize>(file, directory, ParsePhraseDirectory);
}

bool IsConvertiblePhraseFile(const PhraseFileHeader& header) {
    // Compares the seven characters of the constant; the eighth signature byte is not looked at. A
    // default-constructed header fails here, as its signature is all zeros.
    return std::equal(kPhraseSignature.begin(), kPhraseSignature.end(), header.signature.begin()) &&
           header.version == kPhraseFileVersion && header.kind == kPhraseFileKind;
}

}  // namespace vlk
