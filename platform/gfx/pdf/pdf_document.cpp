// PdfDocument (declared with the other devices): pages drawn through PdfBackend into a file
// written by PdfFile, with one resource dictionary shared by every page.

#include "platform/gfx/coverage_spans.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/pdf/pdf_backend.h"
#include "platform/gfx/pdf/pdf_file.h"
#include "platform/gfx/pdf/pdf_number.h"
#include "platform/gfx/pdf/pdf_resources.h"

namespace plat::gfx {

// The order of the members matters: resources and pagesObject are both initialised from file, so
// file must be declared before them.
struct PdfDocument::Writer {
    Writer(Sink sink) : file(std::move(sink), kSinkPiece), resources(file), pagesObject(file.Reserve()) {}
    pdf::PdfFile file;
    pdf::PdfResources resources;
    // Reserved at the start because each page names it as its parent, though the object itself is
    // written in Finish, when the pages are known.
    uint32_t pagesObject;
    std::vector<uint32_t> pageObjects;
    std::string content;  // of the open page
    Size pageSize;
};

std::unique_ptr<PdfDocument> PdfDocument::Create(Sink sink, int32_t dotsPerInch) {
    if (dotsPerInch < 1 || dotsPerInch > kMaxDotsPerInch || !sink) return nullptr;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(sink), dotsPerInch));
}

PdfDocument::PdfDocument(Sink sink, int32_t dotsPerInch)
    : dpi_(dotsPerInch), writer_(std::make_unique<Writer>(std::move(sink))) {}

PdfDocument::~PdfDocument() = default;

Device* PdfDocument::StartPage(Size dots) {
    // One page may be open at a time, and none after Finish. The size is limited on both sides in
    // dots, with the upper limit depending on the resolution.
    if (page_ || finished_ || dots.width < 1 || dots.height < 1 || dots.width > MaxPageDots(dpi_) ||
        dots.height > MaxPageDots(dpi_))
        return nullptr;
    const double pointsPerDot = 72.0 / dpi_;
    std::string& content = writer_->content;
    content.clear();
    // The page's space is device pixels from its top left, y down.
    pdf::AppendReals(content, pointsPerDot, 0.0, 0.0, -pointsPerDot, 0.0, dots.height * pointsPerDot);
    content += "cm\n";
    pdf::AppendReal(content, kStrokeMiterLimit);
    content += " M\n";
    writer_->pageSize = dots;
    page_ = std::make_unique<Device>(
        DeviceKind::kPrinterPage, dots,
        std::make_unique<pdf::PdfBackend>(content, writer_->resources, pointsPerDot, dots), dpi_);
    return page_.get();
}

// Writes the page's content and then the page object that refers to it. The content can be written
// only after the device is gone, since destroying the backend may still append to it.
bool PdfDocument::EndPage() {
    if (!page_) return false;
    page_.reset();  // the backend closes what it left open
    pdf::PdfFile& file = writer_->file;
    const uint32_t contents = file.Reserve(), page = file.Reserve();
    file.WriteStream(contents, "", writer_->content);
    writer_->content.clear();
    const double pointsPerDot = 72.0 / dpi_;
    std::string object = "<</Type/Page/Parent ";
    pdf::AppendInt(object, writer_->pagesObject);
    object += " 0 R/MediaBox[0 0 ";
    // AppendReals leaves a space after its number, which separates the width from the height.
    pdf::AppendReals(object, writer_->pageSize.width * pointsPerDot);
    pdf::AppendReal(object, writer_->pageSize.height * pointsPerDot);
    object += "]/Resources ";
    pdf::AppendInt(object, writer_->resources.Object());
    object += " 0 R/Contents ";
    pdf::AppendInt(object, contents);
    object += " 0 R>>";
    file.WriteObject(page, object);
    writer_->pageObjects.push_back(page);
    ++pages_;
    // Flushing here hands each finished page to the sink and tells the caller at once when the
    // file has failed.
    return file.Flush();
}

// Works once: finished_ is set before anything can fail, so a failed attempt cannot be repeated.
// The shared resources are written here because any page may still have added glyphs, patterns or
// images to them.
bool PdfDocument::Finish() {
    if (page_ || finished_) return false;
    finished_ = true;
    pdf::PdfFile& file = writer_->file;
    if (file.Failed()) return false;
    writer_->resources.Write();
    std::string pages = "<</Type/Pages/Kids[";
    for (const uint32_t page : writer_->pageObjects) {
        pdf::AppendInt(pages, page);
        pages += " 0 R ";
    }
    pages += "]/Count ";
    pdf::AppendInt(pages, static_cast<int64_t>(writer_->pageObjects.size()));
    pages += ">>";
    file.WriteObject(writer_->pagesObject, pages);
    const uint32_t catalog = file.Reserve();
    std::string root = "<</Type/Catalog/Pages ";
    pdf::AppendInt(root, writer_->pagesObject);
    root += " 0 R>>";
    file.WriteObject(catalog, root);
    return file.Finish(catalog);
}

}  // namespace plat::gfx
