/*
 * Supplies the demo's text, either built in or read from a UTF-8 file, and puts it into a text
 * store. Both sources yield UTF-16, which ImportSampleText turns into bytes for the plain-text
 * import.
 */
#include "host/demo/demo_sample_text.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "control/textstore/plain_text_import.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace khost::demo {

std::u16string_view EmbeddedSampleText() {
    return u"社内報　第十二号\n"
           u"　春の新製品発表会は、四月十日に本社の大会議室で開かれます。"
           u"当日は新しい文書作成ソフトの縦書き機能と罫線機能を紹介します。\n"
           u"　発表会の後には、参加者どうしの意見交換の時間を設けます。"
           u"ご質問やご要望がありましたら、事前に広報部までお知らせください。\n"
           u"　会場の準備のため、出席される方は三月末日までにお申し込みください。\n"
           u"　以上、よろしくお願いいたします。\n";
}

bool ReadSampleFile(const std::string& path, std::u16string& text, std::string& error) {
    std::vector<uint8_t> bytes;
    const int status = plat::ReadWholeFile(path, kMaxSampleFileBytes, false, bytes);
    if (status != 0) {
        // The status is used as an errno value, and text is left untouched on this path.
        error = "cannot read " + path + ": " + std::strerror(status);
        return false;
    }
    text = plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The mark's three UTF-8 bytes have become one unit by now, so erasing one is enough.
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    return true;
}

int32_t ImportSampleText(std::u16string_view text, vlk::CTextStore& store, int32_t pos) {
    // The clipboard form: UTF-16 units, low byte first.
    std::vector<uint8_t> memory;
    // For example, U+793E is stored as the bytes 3E 79.
    plat::LittleEndianAppender(memory).AppendInts(std::span<const char16_t>(text.data(), text.size()));
    return vlk::ImportTextMemoryUtf16(memory, &store, pos, false);
}

}  // namespace khost::demo
