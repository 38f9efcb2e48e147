// The rules file: reading it, and its built-in templates.
#include "todo/model/Kelm.Drav.Workflow.h"

#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Criteria.h"

#include <fmt/core.h>

#include <functional>

namespace Kelm::Drav {
namespace {

using TListsByStatus = std::map<std::string, TStringArray>;

// CheckVersion accepts this number alone. Raising it makes both templates below, which say 1, fail
// to load.
constexpr int SupportedVersion = 1;

// Counts as active rules but restricts no change. CheckState can still report a bypass under it,
// because that needs only an active document and a stamp.
constexpr std::string_view FreeTemplate = R"({"version": 1, "template": "free"})";
// A status without an entry under "transitions", here "done", "cancelled", "deferred" and "new",
// may change to any status as far as that rule goes. Moving to "testing" needs the required build
// criteria met, moving to "done" the required criteria of every kind.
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

// Carries a problem from the readers below up to LoadFromText, which turns this type, and no
// other, into its result.
struct EInvalidRules : Exception
{
    using Exception::Exception;
};

// Never returns, and callers rely on it: CheckVersion dereferences its pointer right after the
// null check.
[[noreturn]] void Reject(std::string_view APath, std::string_view AProblem)
{
    throw EInvalidRules(Format(Errors::InPlace.English, APath, AProblem));
}

TJson ParseObject(std::string_view AText)
{
    // Blank text gets its own message instead of the parser's complaint.
    if (TrimView(AText).empty())
        throw EInvalidRules(std::string(Errors::RulesEmpty.English));
    try {
        if (auto document = TJson::Parse(AText); document.IsObject())
            return document;
    } catch (const EJSONParseException& error) {
        throw EInvalidRules(Format(Errors::RulesInvalidJson.English, error.Message()));
    }
    // Reached by valid JSON that is not an object, such as [] or 5.
    throw EInvalidRules(std::string(Errors::RulesNotObject.English));
}

void CheckVersion(const TJson* AVersion)
{
    if (!AVersion)
        Reject("version", Format(Errors::VersionMissing.English, SupportedVersion));
    if (*AVersion != TJson(SupportedVersion))
        Reject("version", Format(Errors::VersionUnsupported.English, AVersion->ToString(), SupportedVersion));
}

/// The normalised items of an array, each once.
/// AUnknown names the item as JSON writes it, then the valid words.
TStringArray ReadWords(const TJson& AList, std::string_view APath, bool (*AIsValid)(std::string_view),
                       const std::function<std::string(const std::string& AItem)>& AUnknown)
{
    TStringArray words;
    for (size_t index = 0; index < AList.Count(); ++index) {
        const auto word = NormalizeWord(AList[index].AsString());
        // The place names the list and the index from 0, as in "transitions.open[2]".
        if (!AIsValid(word))
            Reject(fmt::format("{}[{}]", APath, index), AUnknown(AList[index].ToString()));
        // ["Done", " done"] becomes a single "done"; the first occurrence decides the order.
        if (!IndexOfText(words, word))
            words.push_back(word);
    }
    return words;
}

TStringArray ReadStatusList(const TJson& AList, const std::string& APath)
{
    if (!AList.IsArray())
        Reject(APath, Errors::NotStatusList.English);
    return ReadWords(AList, APath, IsValidStatus, [](const std::string& AItem) {
        return Format(Errors::UnknownStatusWord.English, AItem, JoinWords(Statuses));
    });
}

// A condition without "criteria" gives an empty list, which demands nothing in CheckCriteria.
TStringArray ReadCondition(const TJson& ACondition, const std::string& APath)
{
    if (!ACondition.IsObject())
        Reject(APath, Errors::NotCondition.English);
    const auto* kinds = ACondition.Find("criteria");
    if (!kinds)
        return {};
    const auto path = APath + ".criteria";
    if (!kinds->IsArray())
        Reject(path, Errors::NotKindList.English);
    return ReadWords(
        *kinds, path, [](std::string_view AKind) { return AKind == AllKinds || IsCriterionKind(AKind); },
        [](const std::string& AItem) {
            return Format(Errors::UnknownKindWord.English, AItem, JoinWords(CriterionKinds), AllKinds);
        });
}

/// A member of the document that maps statuses to lists.
struct TSection
{
    std::string_view Name;
    std::string_view Shape;
    // Whether "new" may be a key. Creating a to-do counts as a change from "new", so transitions
    // take it; conditions apply to the status reached, which is never "new".
    bool AcceptsNew;
    TStringArray (*ReadList)(const TJson& AValue, const std::string& APath);
};

constexpr TSection Transitions{"transitions", Errors::NotTransitions.English, true, ReadStatusList};
constexpr TSection Conditions{"conditions", Errors::NotConditions.English, false, ReadCondition};

TListsByStatus ReadSection(const TJson& ADocument, const TSection& ASection)
{
    // The shape is checked only if the member is present; a missing section leaves the map empty
    // and so restricts nothing.
    const auto& section = ADocument[ASection.Name];
    if (ADocument.Has(ASection.Name) && !section.IsObject())
        Reject(ASection.Name, ASection.Shape);

    TListsByStatus lists;
    for (const auto& [name, value] : section.Members()) {
        // Uses the key as the file spells it, so that the message can be matched to the file.
        const auto path = fmt::format("{}.{}", ASection.Name, name);
        const auto status = NormalizeWord(name);
        if (!IsValidStatus(status) && !(ASection.AcceptsNew && status == NewStatus))
            Reject(path, ASection.AcceptsNew ? Format(Errors::UnknownStatusOrNew, JoinWords(Statuses))
                                             : Format(Errors::UnknownStatus, JoinWords(Statuses)));
        // Keys are compared after normalising, so "Open" beside "open" is refused rather than one
        // list silently replacing the other.
        if (lists.contains(status))
            Reject(path, Errors::GivenTwice.English);
        lists[status] = ASection.ReadList(value, path);
    }
    return lists;
}

} // namespace

// Parse fills the fields one after another, so a fault in "ide_only" is found when the transitions
// are already in place. The second reset drops them, and no half-read rules stay in force.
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

// The rules are cleared before the file is touched, so a file that is gone or cannot be read does
// not leave the former ones active.
TProblem TDravWorkflow::LoadFromFile(std::string_view AFileName)
{
    *this = {};
    try {
        return FileExists(AFileName) ? LoadFromText(ReadAllText(AFileName)) : std::nullopt;
    } catch (const std::exception& error) {
        return Format(Errors::RulesUnreadable.English, error.what());
    }
}

// Written from the kept document, not from the parsed fields, so members that Parse does not read
// come out again.
std::string TDravWorkflow::ToText() const
{
    return Active() ? FDocument.Format() : "";
}

// Expects a cleared object: an optional member that is absent leaves its field untouched.
void TDravWorkflow::Parse(std::string_view AText)
{
    FDocument = ParseObject(AText);
    // Comes before the other members, so that a document of another version is reported as such
    // and not by some detail of its content.
    CheckVersion(FDocument.Find("version"));
    // Only the type is checked; a name outside WorkflowTemplates is accepted.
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
    // The check above leaves two names, so whatever is not "free" is "acceptance"; a third name in
    // WorkflowTemplates needs its own case here. Parsing and formatting again gives the same
    // layout as ToText.
    return TJson::Parse(name == "free" ? FreeTemplate : AcceptanceTemplate).Format();
}

} // namespace Kelm::Drav
