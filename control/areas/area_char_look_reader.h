#pragma once
// The character looks of an area through two of its contexts: the base one, left at the text
// start without a paragraph, and the walking one, which loads paragraphs and selects characters.

#include <memory>

#include "control/textstore/char_look_reader.h"

namespace vlk {

class CTextAreaContext;

class CAreaCharLookReader final : public CCharLookReader {
public:
    // Both contexts opened, over the same area.
    CAreaCharLookReader(std::unique_ptr<CTextAreaContext> base, std::unique_ptr<CTextAreaContext> walking);
    ~CAreaCharLookReader() override;

    CharLook BaseLook() override;
    void LoadParagraph(int32_t pos) override;
    CharLook LookAt(int32_t pos) override;
    void UsePageStyle(int32_t id) override;

private:
    std::unique_ptr<CTextAreaContext> base_;
    std::unique_ptr<CTextAreaContext> walking_;
};

}  // namespace vlk
