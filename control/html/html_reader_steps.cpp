// CHtmlReader's steps that stand on the conversion's other pieces: the HTML options, the style
// set and attribute mapping, the page metrics, the links, tables and objects, the linked files.

#include "control/html/html_reader.h"

namespace vlk {

std::optional<std::u16string> CHtmlReader::ReadRuleOption() { return std::nullopt; }

bool CHtmlReader::CreateStyleSet() { return false; }

void CHtmlReader::ReadPageMetrics() {}

bool CHtmlReader::AddBackgroundImage(const std::u16string&) { return false; }

bool CHtmlReader::ResolveLinkedObjects() { return false; }

void CHtmlReader::FreeLinkedFiles() {}

bool CHtmlReader::IsLinkWithFile(std::u16string_view) { return false; }

bool CHtmlReader::ApplyParagraphStyle(int32_t, const plat::html::HtmlParaInfo&) { return false; }

bool CHtmlReader::ApplyCharacters() { return false; }

bool CHtmlReader::ConvertLinks() { return false; }

bool CHtmlReader::ConvertTables() { return false; }

int32_t CHtmlReader::BuildTableAt(int32_t, int32_t) { return -1; }

bool CHtmlReader::BuildObjectAt(int32_t, std::span<const HtmlObjectWord>, int32_t) { return false; }

}  // namespace vlk
