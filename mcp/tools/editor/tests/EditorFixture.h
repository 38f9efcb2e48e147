// The running product with the example's project open, and a file whose bytes each test chooses.
#pragma once

#include "mcp/tests/support/ProjectFixture.h"
#include "workbench/modules/EditView.h"
#include "workbench/modules/SourceEditor.h"

namespace Kelm::Testing {

class TEditorToolTest : public TProjectToolTest
{
protected:
    explicit TEditorToolTest(Workbench::TStartup AStartup = {}) : TProjectToolTest(std::move(AStartup))
    {
        Write("Sample.pas", "");
    }

    Workbench::TSourceEditor& Sample() { return Ide.OpenEditor(Path("Sample.pas")); }
    std::string Bytes() { return Sample().GetContent(); }
    static TJson InSample(TJsonArgument AArguments = {}) { return AArguments.Value.Set("file", "Sample"); }

    /// The client has read the bytes afterwards; the answer of that read is returned.
    TJson Load(std::string_view ABytes)
    {
        Write("Sample.pas", ABytes);
        Sample().Reload();
        return Answer("editor_get_lines_range", InSample());
    }
};

} // namespace Kelm::Testing
