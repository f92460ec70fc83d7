#include "control/fileio/doc_file.h"
#include "control/fileio/load_options.h"

namespace vlk {

uint16_t CDocFile::LoadFromArguments(IFileNameObjectResolver& resolver, const kelto::CMacroArgs& args) {
    // The request owns the password and wipes it when this call ends.
    LoadRequest request;
    const uint16_t decoded = DecodeLoadArguments(resolver, args, OptionBits(), request);
    if (request.fileTypeRead) SetLoadKind(request.fileType.code);
    if (decoded != file_result::kOk) return decoded;
    if (CDocConverterBase* converter = Converter()) converter->SetConverterName(request.converterName);
    return Load(request.fileName, request.password, request.loadCode, request.loadFlags, &request.options);
}

}  // namespace vlk
