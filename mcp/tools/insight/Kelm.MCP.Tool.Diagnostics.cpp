// code_get_diagnostics.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/insight/Kelm.MCP.CodeIntel.Helper.h"
#include "mcp/tools/insight/Kelm.MCP.Insight.Wordings.h"
#include "platform/ide/IdeServices.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Returns the Error Insight diagnostics of one open unit - the errors, warnings and hints the IDE underlines live - "
    "WITHOUT building anything. Answers in milliseconds where project_compile takes seconds to minutes. Use it as the "
    "cheap first look after an edit (\"what did I just break in this unit\"), then run project_compile for the "
    "binding answer. It is NOT a substitute: it covers a single file, not the project, and it is a SNAPSHOT of an "
    "index that the language server updates asynchronously - right after an edit it may still describe the previous "
    "state. Compile verification after code changes stays mandatory. Positions are 1-based like every other editor_* "
    "tool (the OTA hands the column in 0-based, this tool converts it). endColumn is EXCLUSIVE - it points one past "
    "the last character, so the marked length is endColumn - startColumn. Measured, not assumed: ToolsAPI.pas "
    "documents Stop as inclusive, but the LSP-backed manager fills the record with LSP range semantics, which are "
    "half-open - and that is what arrives here. If Error Insight is switched off or no manager handles the file, the "
    "answer says so through errorInsightAvailable:false instead of claiming there are no errors.";

constexpr char NoManagerReason[] =
    "No code insight manager handles this file. Check Tools > Options > Editor > Language: the Delphi (Language "
    "Server Protocol) manager must be selected and Error Insight enabled.";

// Goes out in the answer's "note" beside a count of 0, so that a reader does not take the zero for
// a clean file.
constexpr char NoErrorSourceNote[] =
    "The module does not expose IOTAModuleErrors (neither directly nor through its edit buffer) - typically a "
    "non-Pascal file. This is NOT a statement that the file is free of errors.";

struct TDiagnosticsArgs
{
    TPathArg File = InsightFileArg();
    TArg<std::string> Severity{"severity", "Filter: \"error\", \"warning\", \"hint\" or \"all\" (default \"all\")."};
};

/// The module's own, or that of the edit buffer of the same file.
std::pair<TRef<IOTAModuleErrors>, std::string> FindErrorSource(const TRef<IOTAModule>& AModule)
{
    // The module comes first; the edit buffers are searched only when it lacks the interface. The
    // second value names the route taken and reaches the caller as "via".
    if (const auto errors = Supports<IOTAModuleErrors>(AModule))
        return {errors, "module"};
    if (const auto editors = IdeService<IOTAEditorServices>())
        for (const auto& buffer : editors->GetEditBuffers())
            if (buffer && SameText(buffer->GetFileName(), AModule->GetFileName()))
                if (const auto errors = Supports<IOTAModuleErrors>(buffer->GetModule()))
                    return {errors, "editBuffer"};
    // An empty route goes with the null source, and Diagnose tests the source, not the text.
    return {nullptr, ""};
}

// Lines pass through as they are, while both columns gain 1. A ten-letter name with CharIndex 10
// to 20 becomes startColumn 11 and endColumn 21, and their difference is still its length.
TJson Describe(const TOTAErrorInfo& AError)
{
    return TJson::Object({{"severity", DiagnosticSeverityName(AError.Severity)},
                          {"severityCode", AError.Severity},
                          {"text", AError.Text},
                          {"startLine", AError.Start.Line},
                          {"startColumn", AError.Start.CharIndex + 1},
                          {"endLine", AError.Stop.Line},
                          {"endColumn", AError.Stop.CharIndex + 1}});
}

// Runs inside SyncOnMainThread, called by GetDiagnostics. ASeverity must already be trimmed,
// lower-cased and checked, since it is compared as it stands.
TJson Diagnose(const std::string& AFile, const std::string& ASeverity)
{
    const auto module = FindOpenModule(AFile);
    const auto fileName = module->GetFileName();
    auto answer = TJson::Object({{"file", fileName}});
    // The manager and the error source are looked up independently. A missing manager adds a
    // reason but does not end the call, so one answer can report both lacks.
    const auto manager = FindCodeInsightManager(fileName);
    answer.Add("errorInsightAvailable", manager != nullptr);
    if (manager)
        answer.Add("codeInsightManager", manager->GetName());
    else
        answer.Add("reason", NoManagerReason);

    const auto [source, via] = FindErrorSource(module);
    answer.Add("supported", source != nullptr).Add("via", via);
    // This early answer has the same "count" and "diagnostics" fields as the full one, but no
    // "totalBeforeFilter", because nothing was queried.
    if (!source)
        return answer.Add("count", 0).Add("diagnostics", TJson::Array()).Add("note", NoErrorSourceNote);
    // Asks with the module's own file name, as AFile may be a short form such as "InvoiceReport".
    const auto errors = source->GetErrors(fileName);
    auto diagnostics = TJson::Array();
    // The filter compares names, not codes. An entry whose severity has a name other than the
    // three filter words therefore shows up only under "all".
    for (const auto& error : errors)
        if (ASeverity == "all" || DiagnosticSeverityName(error.Severity) == ASeverity)
            diagnostics.Append(Describe(error));
    // Counted before the array is moved into the answer.
    const auto kept = diagnostics.Count();
    return answer.Add("count", kept).Add("totalBeforeFilter", errors.size()).Add("diagnostics", std::move(diagnostics));
}

TMcpToolResult GetDiagnostics(const TDiagnosticsArgs& AArgs)
{
    const auto file = InsightFile(AArgs.File);
    // Case and surrounding blanks do not matter: " Warning " becomes "warning". A missing or blank
    // value ends up as "all".
    auto severity = LowerCase(Trim(ArgString(AArgs.Severity)));
    if (severity.empty())
        severity = "all";
    // Checked before the switch to the main thread, so a wrong severity is reported even when the
    // file is not open.
    if (!MatchText(severity, {"all", "error", "warning", "hint"}))
        return JsonErrorResult(InsightErrors::SeverityValues.English);
    // Capturing the locals by reference works because the call hands back the result of Diagnose,
    // so they outlive its run.
    return JsonResult(SyncOnMainThread([&] { return Diagnose(file, severity); }));
}

} // namespace

void RegisterDiagnosticsTool(TToolRegistry& ARegistry)
{
    // Has to be a named object: it then lives until the function ends and spans the Add below,
    // where a temporary would already be gone.
    const TToolFamily family(ARegistry, InsightErrorText);
    ARegistry.Add({.Name = "code_get_diagnostics",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetDiagnostics);
}

} // namespace Kelm::Mcp
