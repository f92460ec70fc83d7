// Stored text from outside: every character decodes from exactly its own bytes, and what decodes
// encodes into at most four bytes; every fixed header that parses formats back into bytes that
// parse the same; size codes and attribute words read into a record and written back settle
// after one round.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "control/records/stored_attr_words.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_size_codes.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/util/byte_order.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

template <class Block, size_t Size>
void CheckBlock(std::span<const uint8_t> bytes, size_t (*parse)(std::span<const uint8_t>, Block&),
                size_t (*format)(const Block&, std::span<uint8_t, Size>)) {
    Block block;
    if (parse(bytes, block) == 0) {
        Check(bytes.size() < Size);
        return;
    }
    std::vector<uint8_t> written(Size);
    Check(format(block, std::span<uint8_t, Size>(written)) == Size);
    Block again;
    Check(parse(written, again) == Size);
    std::vector<uint8_t> rewritten(Size);
    (void)format(again, std::span<uint8_t, Size>(rewritten));
    Check(rewritten == written);
}

void CheckCharacters(std::span<const uint8_t> text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = std::min(StoredCharLength(text[at]), text.size() - at);
        // A heap copy of exactly the character's bytes, so that a read past them is caught.
        const std::vector<uint8_t> bytes(text.begin() + static_cast<std::ptrdiff_t>(at),
                                         text.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        const DecodedStoredChar decoded = DecodeStoredChar(bytes, nullptr);
        StoredChar copy;
        const StoredChar encoded = EncodeStoredChar(decoded.unit, nullptr, &copy);
        Check(encoded.count >= 1 && encoded.count <= plat::kMaxStoredCharBytes && copy.count <= encoded.bytes.size());
        (void)NeedsFontCode(bytes);
        (void)IsStoredCharDoubleWidth(bytes);
    }
    const std::vector<uint8_t> whole(text.begin(), text.end());
    Check(DecodeStoredString(whole).size() <= whole.size());
}

void CheckCodes(std::span<const uint8_t> bytes) {
    if (bytes.size() < 6) return;
    const uint16_t code = plat::LoadLittle<uint16_t>(bytes.data());
    const uint32_t word = plat::LoadLittle<uint32_t>(bytes.data() + 2);

    CTextAttrRecord record = CTextAttrRecord::Blank();
    ApplySizeCode(code, record, (word & 1) != 0);
    StoredChar character;
    character.count = std::min<size_t>(bytes.size() - 6, 3);
    std::memcpy(character.bytes.data(), bytes.data() + 6, character.count);
    const uint16_t written = SizeCodeOf(record, &character);
    Check(character.count <= plat::kMaxStoredCharBytes);
    if ((written & kSizeCodePointForm) != 0) {
        Check((written & 0x0FFF) >= 71 && (written & 0x0FFF) <= 3528);
    } else {
        // The code read back gives itself again for the character it was written with.
        CTextAttrRecord again = CTextAttrRecord::Blank();
        ApplySizeCode(written, again, false);
        StoredChar same = character;
        Check(SizeCodeOf(again, &same) == written);
    }

    CTextAttrRecord attrs = CTextAttrRecord::Blank();
    ApplyAttributeWord(character.View(), word, attrs);
    const uint32_t first = AttributeWordOf(attrs);
    CTextAttrRecord back = CTextAttrRecord::Blank();
    ApplyAttributeWord(character.View(), first, back);
    Check(AttributeWordOf(back) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    const std::span<const uint8_t> bytes(input);
    CheckCharacters(bytes);
    CheckBlock<StoredItemHeader, kStoredItemHeaderSize>(bytes, ParseItemHeader, FormatItemHeader);
    CheckBlock<StoredItemHeaderEx, kStoredItemHeaderExSize>(bytes, ParseItemHeaderEx, FormatItemHeaderEx);
    CheckBlock<StoredResultHeader, kStoredResultHeaderSize>(bytes, ParseResultHeader, FormatResultHeader);
    CheckBlock<StoredParagraphHeader, kStoredParagraphHeaderSize>(bytes, ParseParagraphHeader, FormatParagraphHeader);
    SizeCodeParts parts;
    Check(ParseSizeCode(bytes, parts) == (size >= 2 ? 2u : 0u));
    CheckCodes(bytes);
    return 0;
}
