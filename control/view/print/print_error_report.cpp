/*
 * Carries a failed print job's report from the job's thread to the owner window by number.
 * PostPrintError files the block in a mutex-guarded map and posts its number; ShowPrintError takes
 * the block out again, builds the text and opens the message box. Both remove an entry through
 * TakePending, so a block has one owner at a time.
 */
#include "control/view/print/print_error_report.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "platform/text/code_page_932.h"
#include "platform/win/message_box.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr std::u16string_view kCaption = u"印刷";
constexpr std::u16string_view kMessage =
    u"バックグラウンド印刷中にエラーが発生しました。\nバックグラウンド印刷をOFFにして、再実行してください。";
constexpr size_t kTextBytes = 511;

// The reports posted and not yet shown, by the number the message carries: the message never
// carries a pointer, and a report whose window went before it was shown is not lost memory.
std::mutex gPendingLock;
std::map<intptr_t, std::unique_ptr<CPrintErrorBlock>> gPending;
intptr_t gNextReport = 1;

std::unique_ptr<CPrintErrorBlock> TakePending(intptr_t id) {
    std::lock_guard guard(gPendingLock);
    const auto found = gPending.find(id);
    if (found == gPending.end()) return nullptr;
    std::unique_ptr<CPrintErrorBlock> block = std::move(found->second);
    gPending.erase(found);
    return block;
}

// The longest prefix of code page 932 bytes that ends on a character boundary within `limit`.
std::string_view CutOnCharacter(std::string_view bytes, size_t limit) {
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t width = plat::IsCp932LeadByte(static_cast<uint8_t>(bytes[end])) ? 2 : 1;
        // A two-byte character is kept whole or dropped: with limit 511 and 510 bytes taken, end +
        // 2 is 512, so the cut is at 510. A lead byte with nothing after it is dropped as well.
        if (end + width > limit || end + width > bytes.size()) break;
        end += width;
    }
    return bytes.substr(0, end);
}

}  // namespace

uint32_t PrintErrorMessage() {
    static const uint32_t message = plat::win::RegisterWindowMessage(u"WM_PRINTERRORDISP");
    return message;
}

bool PostPrintError(plat::win::WindowHandle window, std::unique_ptr<CPrintErrorBlock>& block) {
    const uint32_t message = PrintErrorMessage();
    if (block == nullptr || window == 0 || message == 0) return false;
    intptr_t id = 0;
    {
        std::lock_guard guard(gPendingLock);
        id = gNextReport++;
        try {
            gPending.emplace(id, std::move(block));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // The block is filed before the post, as the window may handle the message at once, and the
    // lock is released by now because TakePending locks the same mutex.
    if (plat::win::PostMessage(window, message, 0, id)) return true;
    block = TakePending(id);
    return false;
}

void FormatPrintErrorMessage(const CPrintErrorBlock& block, std::u16string& text, std::u16string& caption) {
    caption = kCaption;
    // Bounded by the array, so a name that fills all 256 bytes without a terminator is not read
    // past.
    const std::string_view name(block.documentName, strnlen(block.documentName, sizeof block.documentName));
    std::string bytes(name);
    bytes += '\n';
    bytes += plat::Utf16ToCp932(kMessage).value_or(std::string());
    text = plat::Cp932ToUtf16(CutOnCharacter(bytes, kTextBytes), plat::Cp932Invalid::kReplace).value_or(u"");
}

void ShowPrintError(plat::win::WindowHandle window, intptr_t lParam) {
    const std::unique_ptr<CPrintErrorBlock> block = TakePending(lParam);
    if (block == nullptr) return;
    std::u16string text, caption;
    FormatPrintErrorMessage(*block, text, caption);
    (void)plat::win::MessageBox(window, text, caption, plat::win::MB_OK);
}

}  // namespace vlk
