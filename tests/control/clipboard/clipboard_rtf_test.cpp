// The clipboard's RTF of a copy: written from the transfer document with its formats when the
// copy gave the document's RTF writer, else from the copied text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/transfer_clipboard.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/olebase/format_etc.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/format_transfer.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

class ClipboardRtfTest : public ::testing::Test {
protected:
    ClipboardRtfTest() {
        CTextAttrRecord bold = CTextAttrRecord::Blank();
        bold.SetBold(true);
        const std::vector<CTextAttrRecord> records(2, bold);
        EXPECT_EQ(document.Body().InsertCharsWithAttrs(0, 2, u"太字", records.data()), 2);
        EXPECT_EQ(document.Body().InsertChars(2, 3, u"普通\n"), 3);
    }

    // The RTF the clipboard renders of a copy of the whole body.
    std::string CopiedRtf(bool withWriter) {
        CTransferContent content;
        EXPECT_EQ(CTransferOp(GetEditRoot(document.control)).TransferRange({7, 0, 0, 0}, CTransferOp::kRequestCopy, &content), 1);
        IFormatTransfer* transfer = document.Model().GetFormatTransfer();
        EXPECT_NE(transfer, nullptr);
        EXPECT_EQ(PutTransferOnClipboard(content, 0, 42, withWriter ? transfer->NewRtfWriter() : nullptr), 1);
        plat::COleDataObject data;
        EXPECT_TRUE(data.AttachClipboard());
        const plat::GlobalHandle rtf = data.GetGlobalData(RegisteredFormat(kRtfFormatName));
        EXPECT_NE(rtf, 0u);
        const std::vector<uint8_t> bytes = plat::GlobalBytes(rtf);
        EXPECT_TRUE(plat::GlobalFree(rtf));
        return std::string(bytes.begin(), bytes.end());
    }

    test::TestDocument document;
};

TEST_F(ClipboardRtfTest, TheTransferDocumentIsWrittenWithItsFormats) {
    const std::string rich = CopiedRtf(true);
    // Bold, and the size of the document's defaults (3.7 mm, 21 half-points).
    EXPECT_NE(rich.find("{\\plain\\fs21\\cf1\\b \\'91\\'be\\'8e\\'9a}"), std::string::npos) << rich;

    const std::string plain = CopiedRtf(false);
    EXPECT_EQ(plain.find("\\b "), std::string::npos) << plain;
    EXPECT_NE(plain.find("{\\plain\\fs20\\cf1 \\'91\\'be\\'8e\\'9a\\'95\\'81\\'92\\'ca}\\par"), std::string::npos) << plain;
}

}  // namespace
}  // namespace vlk
