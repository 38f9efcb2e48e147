#include "workbench/testing/Example.h"

#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/ui/core/FormDocument.h"

namespace Kelm::Testing {

TExample::TExample()
{
    CopyTree(SourcePath("examples"), Path());
}

void SwapFormFormats(const std::string& AFolder)
{
    for (const auto& file : ListFiles(AFolder, "*.dfm")) {
        const auto bytes = ReadFileBytes(file);
        ReplaceFileBytes(file, bytes.starts_with("TPF0") ? WriteFormText(ReadBinaryForm(bytes))
                                                         : WriteBinaryForm(ReadFormText(bytes)));
    }
}

} // namespace Kelm::Testing
