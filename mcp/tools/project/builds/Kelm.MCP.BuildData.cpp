#include "mcp/tools/project/builds/Kelm.MCP.BuildData.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "platform/ide/CompilerMessages.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Regex.h"
#include "platform/ui/Form.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

TStringArray ReadBuildTab()
{
    const TForm* view = FindMessageViewForm();
    TComponent* tree = view ? view->FindComponent("MessageTreeView0") : nullptr;
    return tree ? TryReadTreeLines(tree).Lines : TStringArray();
}

std::string MessageKindToType(TOTAMessageKind AKind)
{
    switch (AKind) {
    case otamkError:
    case otamkFatal:
        return "error";
    case otamkWarn:
        return "warning";
    case otamkHint:
        return "hint";
    default:
        return "info";
    }
}

void AppendGroupMessages(TBuildMessages& AMessages, const INTACompilerMessages& AGroup)
{
    for (const auto& line : AGroup.GetCompilerMessages())
        if (line.Kind != otamkInfo)
            AMessages.push_back({MessageKindToType(line.Kind), line.FileName, line.Line, line.Column, line.Message});
}

void ReadMessageGroups(const IOTAMessageServices& AServices, std::optional<TBuildMessages>& AMessages)
{
    TStringArray counts;
    for (int i = 0; i < AServices.GetMessageGroupCount(); ++i) {
        const auto group = AServices.GetMessageGroup(i);
        const auto records = Supports<INTACompilerMessages>(group);
        if (!records)
            continue;
        const size_t before = (AMessages ? *AMessages : AMessages.emplace()).size();
        AppendGroupMessages(*AMessages, *records);
        if (AMessages->size() > before)
            counts.push_back(fmt::format("{}={}", group->GetGroupName(), AMessages->size() - before));
    }
    if (!counts.empty())
        PluginLogDebug(
            Loc::FormatBoth("BuildLog.PerGroup", "Compiler messages per message group: %s", Join(counts, ",")));
}

/// Nothing if no group offers its records.
std::optional<TBuildMessages> ReadMessageModel()
{
    std::optional<TBuildMessages> messages;
    if (const auto services = IdeService<IOTAMessageServices>())
        if (const auto failure = CatchFailure([&] { ReadMessageGroups(*services, messages); }))
            PluginLogWarning(Loc::FormatBoth("BuildLog.ModelFailed",
                                             "Compiler messages: reading the IDE message model failed: %s",
                                             failure->Message));
    return messages;
}

} // namespace

std::optional<TBuildMessage> ParseCompilerMessageLine(std::string_view ALine)
{
    static const TRegex pattern(
        R"(\[(dcc32|dcc64)\s+(Fehler|Fataler Fehler|Warnung|Hinweis|Error|Fatal Error|Warning|Hint)\])"
        R"(\s+(.+?)\((\d+)\):\s+(\w+)\s+(.*))",
        {.IgnoreCase = true});
    const auto match = pattern.Match(ALine);
    if (!match)
        return std::nullopt;
    const auto kind = match->Group(2);
    const auto* type = MatchText(kind, {"Warnung", "Warning"}) ? "warning"
                       : MatchText(kind, {"Hinweis", "Hint"})  ? "hint"
                                                               : "error";
    return TBuildMessage{type, match->Group(3), StrToIntDef(match->Group(4), 0), 0,
                         match->Group(5) + " " + match->Group(6)};
}

TChosenMessages ChooseCompilerMessages(std::optional<TBuildMessages> AModel, const TStringArray& ALogLines)
{
    TBuildMessages parsed;
    for (const auto& line : ALogLines)
        if (auto message = ParseCompilerMessageLine(line))
            parsed.push_back(std::move(*message));

    if (AModel && AModel->size() >= parsed.size())
        return {std::move(*AModel), "message model"};
    if (AModel)
        PluginLogWarning(
            Loc::FormatBoth("BuildLog.ModelShort",
                            "Compiler messages: the IDE message model holds %d, the message view text %d - "
                            "taken from the text instead (no columns, German/English IDE only)",
                            AModel->size(), parsed.size()));
    else
        PluginLogWarning(Loc::FormatBoth(
            "BuildLog.NoModel", "Compiler messages: the IDE message model could not be read - taken from the message "
                                "view text instead (no columns, German/English IDE only)"));
    return {std::move(parsed), "message view text"};
}

TBuildMessages TBuildData::Messages() const
{
    const std::lock_guard lock(FLock);
    return FMessages;
}

std::string TBuildData::Log()
{
    if (MainThread::IsCurrent())
        KeepLog(ReadBuildTab());
    const std::lock_guard lock(FLock);
    return FLog;
}

void TBuildData::Clear()
{
    const std::lock_guard lock(FLock);
    FMessages.clear();
    FLog.clear();
}

void TBuildData::CollectCompilerMessages()
{
    const auto failure = CatchFailure([this] {
        const auto lines = ReadBuildTab();
        KeepLog(lines);
        auto [messages, source] = ChooseCompilerMessages(ReadMessageModel(), lines);
        if (!messages.empty())
            PluginLogInfo(
                source == "message model"
                    ? Loc::FormatBoth("BuildLog.FromModel", "Collected %d compiler message(s) from the message model",
                                      messages.size())
                    : Loc::FormatBoth("BuildLog.FromText",
                                      "Collected %d compiler message(s) from the message view text", messages.size()));
        const std::lock_guard lock(FLock);
        FMessages = std::move(messages);
    });
    if (failure)
        PluginLogError(Loc::FormatBoth("BuildLog.Failed", "Error reading compiler messages: %s", failure->Message));
}

void TBuildData::KeepLog(const TStringArray& ALines)
{
    const std::lock_guard lock(FLock);
    if (!ALines.empty())
        FLog = Join(ALines, CrLf) + CrLf;
}

} // namespace Kelm::Mcp
