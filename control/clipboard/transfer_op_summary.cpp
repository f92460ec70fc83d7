// The copy of a summary's sentences: one transfer document holding the body sentences that the
// summary selected, one after another, without their in-text items.

#include <span>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_op.h"
#include "control/editing/edit_public.h"
#include "control/search/summary_text_scanner.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// A sentence of one of these units alone: a blank stands for it, or nothing.
constexpr char16_t kBlankStandIns[] = {3, 5};
constexpr char16_t kDroppedUnit = 6;

// The sentences lie in the body, each after the one before.
void CheckSentences(std::span<const CTransferRange> sentences, CTextStore& body) {
    if (sentences.empty()) throw CpErrorCode(code::kEmptyRange);
    const int32_t textEnd = body.GetCount() - 1;
    int32_t previousEnd = 0;
    for (const CTransferRange& sentence : sentences) {
        if (sentence.textId != CDocTextStores::kBodyStoreId || sentence.start < previousEnd ||
            sentence.start >= sentence.end || sentence.end > textEnd) {
            throw CpErrorCode(code::kBadStructure);
        }
        previousEnd = sentence.end;
    }
}

}  // namespace

int32_t CTransferOp::CopySummaryContents(std::span<const CTransferRange> sentences, CTransferContent& content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    return TransferCodeOf([&] {
        CTextStore& body = TextOf(CDocTextStores::kBodyStoreId);
        CheckSentences(sentences, body);
        const auto copySentences = [&](CTransferCopier& copier, CTextStore&) {
            CSummaryTextScanner scanner(body);
            for (size_t i = 0; i < sentences.size(); ++i) {
                const CTransferRange& sentence = sentences[i];
                bool endsParagraph = false;
                char16_t lone = 0;
                if (sentence.end - sentence.start == 1 && body.GetChars(sentence.start, 1, &lone) != 1) {
                    throw CpErrorCode(code::kNoMemory);
                }
                if (lone == kBlankStandIns[0] || lone == kBlankStandIns[1]) {
                    copier.AppendToTarget(u" ");
                } else if (lone != kDroppedUnit) {
                    copier.CopySpan(body, sentence.start, sentence.end, true);
                    endsParagraph = copier.Notes().endsWithParaEnd;
                }
                if (endsParagraph || i + 1 == sentences.size()) continue;
                // The next sentence in another paragraph begins a line of its own.
                if (scanner.HasParagraphEnd(sentence.end, sentences[i + 1].start)) {
                    copier.EndTargetLine();
                    copier.EndPlainTextLine();
                }
            }
        };
        const auto describe = [](const CTransferWalkNotes& notes, CPasteProperty& property) {
            property.rangeType = 0;
            property.paraEnd = notes.endsWithParaEnd ? 1 : notes.containsLineEnd ? 2 : 0;
        };
        CTransferContent written;
        WriteDocument(copySentences, describe, {.notesOneByOne = true, .summary = true}, code::kOk, written);
        content = std::move(written);
        return code::kOk;
    });
}

}  // namespace vlk
