#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/ide/Kelm.MCP.Ide.TodoWordings.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"
#include "mcp/tools/files/Kelm.MCP.File.Wordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "mcp/tools/idetodo/Kelm.MCP.IdeToDo.Wordings.h"
#include "mcp/tools/insight/Kelm.MCP.Insight.Wordings.h"
#include "mcp/tools/net/Kelm.MCP.Http.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/sbom/Kelm.MCP.Sbom.Wordings.h"
#include "mcp/tools/search/Kelm.MCP.Search.Wordings.h"
#include "mcp/tools/server/Kelm.MCP.Server.Wordings.h"
#include "mcp/tools/signing/Kelm.MCP.Inkseal.Wordings.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "tests/support/WordingChecks.h"

#include <gtest/gtest.h>

namespace Kelm::Mcp {
namespace {

/// Each wording of a family has its German text with the same values, and a text made from it is read back by that
/// wording rather than by a wider one of the family's table that would also fit it, the tables that it takes in
/// among them.
TEST(ToolErrorWordings, EveryOneReadsBackInGerman)
{
    const std::pair<std::span<const Loc::TWording>, Loc::TBilingual (*)(std::string_view)> families[] = {
        {DesignerErrors::All, DesignerErrorText},
        {DebuggerErrors::All, DebuggerErrorText},
        {DebugErrors::All, DebuggerErrorText},
        {IdeWindowErrors::All, IdeWindowErrorText},
        {WindowErrors::All, IdeWindowErrorText},
        {IdeToDoErrors::All, IdeToDoErrorText},
        {ServerToolErrors::All, ServerToolErrorText},
        {AppErrors::All, AppErrorText},
        {InsightErrors::All, InsightErrorText},
        {BuildGuardErrors::All, IdeWindowErrorText},
        {IdeControlErrors::All, IdeWindowErrorText},
        {TodoToolErrors::Own, TodoToolErrorText},
        {TodoProjectErrors::All, TodoToolErrorText},
        {InksealToolErrors::Own, InksealToolErrorText},
        {SbomToolErrors::Own, SbomToolErrorText},
        {UiaErrors::All, AppErrorText},
        {FileErrors::All, FileErrorText},
        {SearchErrors::All, SearchErrorText},
        {HttpErrors::All, HttpErrorText},
        {EditorErrors::All, EditorErrorText},
        {ProjectErrors::All, ProjectErrorText},
        {ProjectErrors::All, CompileErrorText},
        {Inkseal::SigningReasons::All, CompileErrorText}};
    for (const auto& [wordings, reading] : families)
        Testing::ExpectEachWordingReadsBackInGerman(wordings, reading);
}

} // namespace
} // namespace Kelm::Mcp
