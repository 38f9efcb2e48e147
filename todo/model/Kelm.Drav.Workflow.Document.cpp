// The rules file: reading it, and its built-in templates.
#include "todo/model/Kelm.Drav.Workflow.h"

#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Criteria.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

using TListsByStatus = std::map<std::string, TStringArray>;

constexpr int SupportedVersion = 1;

constexpr std::string_view FreeTemplate = R"({"version": 1, "template": "free"})";
constexpr std::string_view AcceptanceTemplate = R"({
    "version": 1,
    "template": "acceptance",
    "transitions": {
        "open": ["in_progress", "tbd", "deferred", "cancelled"],
        "in_progress": ["testing", "tbd", "open", "deferred", "cancelled"],
        "testing": ["done", "in_progress"],
        "tbd": ["in_progress", "open", "deferred", "cancelled"]
    },
    "conditions": {"testing": {"criteria": ["build"]}, "done": {"criteria": ["*"]}},
    "leave_open_requires_notes": true,
    "ide_only": ["done", "cancelled"]
})";

struct EInvalidRules : Exception
{
    using Exception::Exception;
};

[[noreturn]] void Reject(std::string_view APath, std::string_view AProblem)
{
    throw EInvalidRules(fmt::format("{}: {}", APath, AProblem));
}

TJson ParseObject(std::string_view AText)
{
    if (TrimView(AText).empty())
        throw EInvalidRules("the file is empty");
    try {
        if (auto document = TJson::Parse(AText); document.IsObject())
            return document;
    } catch (const EJSONParseException& error) {
        throw EInvalidRules("invalid JSON: " + error.Message());
    }
    throw EInvalidRules("the file must hold one JSON object");
}

void CheckVersion(const TJson* AVersion)
{
    if (!AVersion)
        Reject("version", fmt::format("missing (expected {})", SupportedVersion));
    if (*AVersion != TJson(SupportedVersion))
        Reject("version", fmt::format("{} is not supported (expected {})", AVersion->ToString(), SupportedVersion));
}

/// The normalised items of an array, each once.
TStringArray ReadWords(const TJson& AList, std::string_view APath, std::string_view ANoun,
                       bool (*AIsValid)(std::string_view), std::string_view AValidText)
{
    TStringArray words;
    for (size_t index = 0; index < AList.Count(); ++index) {
        const auto word = NormalizeWord(AList[index].AsString());
        if (!AIsValid(word))
            Reject(fmt::format("{}[{}]", APath, index),
                   fmt::format("unknown {} {} (valid: {})", ANoun, AList[index].ToString(), AValidText));
        if (!IndexOfText(words, word))
            words.push_back(word);
    }
    return words;
}

TStringArray ReadStatusList(const TJson& AList, const std::string& APath)
{
    if (!AList.IsArray())
        Reject(APath, "must be a list of status values");
    return ReadWords(AList, APath, "status", IsValidStatus, JoinWords(Statuses));
}

TStringArray ReadCondition(const TJson& ACondition, const std::string& APath)
{
    if (!ACondition.IsObject())
        Reject(APath, R"(must be an object such as {"criteria": ["build"]})");
    const auto* kinds = ACondition.Find("criteria");
    if (!kinds)
        return {};
    const auto path = APath + ".criteria";
    if (!kinds->IsArray())
        Reject(path, "must be a list of criterion kinds");
    return ReadWords(
        *kinds, path, "kind", [](std::string_view AKind) { return AKind == AllKinds || IsCriterionKind(AKind); },
        fmt::format("{}, or {} for all kinds", JoinWords(CriterionKinds), AllKinds));
}

/// A member of the document that maps statuses to lists.
struct TSection
{
    std::string_view Name;
    std::string_view Shape;
    bool AcceptsNew;
    TStringArray (*ReadList)(const TJson& AValue, const std::string& APath);
};

constexpr TSection Transitions{"transitions", "must be an object of status: [allowed target status, ...]", true,
                               ReadStatusList};
constexpr TSection Conditions{"conditions", R"(must be an object of target status: {"criteria": [kind, ...]})", false,
                              ReadCondition};

TListsByStatus ReadSection(const TJson& ADocument, const TSection& ASection)
{
    const auto& section = ADocument[ASection.Name];
    if (ADocument.Has(ASection.Name) && !section.IsObject())
        Reject(ASection.Name, ASection.Shape);

    TListsByStatus lists;
    for (const auto& [name, value] : section.Members()) {
        const auto path = fmt::format("{}.{}", ASection.Name, name);
        const auto status = NormalizeWord(name);
        if (!IsValidStatus(status) && !(ASection.AcceptsNew && status == NewStatus))
            Reject(path, fmt::format("unknown status (valid: {}{})", JoinWords(Statuses),
                                     ASection.AcceptsNew ? ", and new for a new todo" : ""));
        if (lists.contains(status))
            Reject(path, "given more than once");
        lists[status] = ASection.ReadList(value, path);
    }
    return lists;
}

} // namespace

TProblem TDravWorkflow::LoadFromText(std::string_view AText)
{
    *this = {};
    try {
        Parse(AText);
        return std::nullopt;
    } catch (const EInvalidRules& error) {
        *this = {};
        return error.Message();
    }
}

TProblem TDravWorkflow::LoadFromFile(std::string_view AFileName)
{
    *this = {};
    try {
        return FileExists(AFileName) ? LoadFromText(ReadAllText(AFileName)) : std::nullopt;
    } catch (const std::exception& error) {
        return fmt::format("cannot be read: {}", error.what());
    }
}

std::string TDravWorkflow::ToText() const
{
    return Active() ? FDocument.Format() : "";
}

void TDravWorkflow::Parse(std::string_view AText)
{
    FDocument = ParseObject(AText);
    CheckVersion(FDocument.Find("version"));
    if (const auto* name = FDocument.Find("template"); name && !name->IsString())
        Reject("template", "must be a text");
    FTransitions = ReadSection(FDocument, Transitions);
    FConditions = ReadSection(FDocument, Conditions);
    if (const auto* flag = FDocument.Find("leave_open_requires_notes")) {
        if (!flag->IsBool())
            Reject("leave_open_requires_notes", "must be true or false");
        FLeaveOpenRequiresNotes = flag->AsBool();
    }
    if (const auto* statuses = FDocument.Find("ide_only"))
        FIdeOnly = ReadStatusList(*statuses, "ide_only");
}

std::string WorkflowTemplateText(std::string_view AName)
{
    const auto name = NormalizeWord(AName);
    if (!IsOneOf(name, WorkflowTemplates))
        return {};
    return TJson::Parse(name == "free" ? FreeTemplate : AcceptanceTemplate).Format();
}

} // namespace Kelm::Drav
