#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"

#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"

namespace Kelm::Mcp {

using Drav::TDravLink;

namespace {

struct TTextField
{
    /// Both as an argument and in the service's JSON.
    std::string_view Name;
    std::string TDravLink::*Member;
};

constexpr TTextField TextFields[] = {{"type", &TDravLink::LinkType}, {"target", &TDravLink::Target},
                                     {"kind", &TDravLink::Kind},     {"file", &TDravLink::FileName},
                                     {"scope", &TDravLink::Scope},   {"label", &TDravLink::LinkLabel},
                                     {"note", &TDravLink::Note}};

} // namespace

TStringArray LinkTypes()
{
    return {"file", "symbol", "form", "component", "project", "db", "debug", "log", "vcs", "url", "custom"};
}

void AddLinkParams(TMCPToolDef& ATool, bool AIsNew)
{
    const auto essential = AIsNew ? Required : Optional;
    ATool.Params.insert(
        ATool.Params.end(),
        {essential(
             "type", mptString,
             "Link type: file (a file, target = path), symbol (a Delphi identifier, target = qualified name like TFoo.Bar, file = unit), form (form/frame/datamodule, target = class name, file = unit), component (a designer component, target = component name, file = unit or .dfm), project (a .dproj/.dpk, target = path), db (a database object, target = name like schema.table, scope = connection name), debug (exception, event or debug session, target = e.g. exception class), log (a log file, target = path, line = line), vcs (commit, branch, tag, issue or pr, target = reference, scope = system name like git or svn), url (target = URL), custom (own type, kind = free name).",
             LinkTypes()),
         essential(
             "target", mptString,
             "What the link points to (path, qualified name, object name, reference or URL - see type). Paths may be absolute or relative to the project directory; inside the project they are stored relative.",
             {}),
         Optional(
             "kind", mptString,
             "Optional sub-type. symbol: class, record, interface, method, property, field, function, type, const. form: form, frame, datamodule. db: schema, table, view, procedure, function, trigger, column. debug: exception, event, session. vcs: commit, branch, tag, issue, pr. custom: any name. Other types take no kind; an invalid kind is rejected with the valid values."),
         Optional(
             "file", mptString,
             "File the target lives in (symbol, form, component): a unit, or the .dfm for a component. Absolute or relative to the project directory."),
         Optional("line", mptInteger, "Line number (1 or higher) in the target file or file; 0 = none."),
         Optional("scope", mptString, "Context: connection name (db), system name (vcs), source (log)."),
         Optional("label", mptString, "Display name; empty = the target is shown."),
         Optional("note", mptString, "Free single-line note.")});
}

bool HasLinkArgs()
{
    return std::ranges::any_of(TextFields, IsArgGiven, &TTextField::Name) || IsArgGiven("line");
}

TDravLink ApplyLinkArgs(TDravLink ABase)
{
    for (const auto& [name, member] : TextFields)
        ApplyArg(name, ABase.*member);
    ABase.Line = ArgInt("line", ABase.Line, 0);
    return ABase;
}

TDravLink FindLink(IDravService& AService, const std::string& AId, const std::string& ALinkId)
{
    const auto stored = FindEntry(AService.GetLinks(AId, false), "links", ALinkId, "Link not found: ");
    TDravLink link{.Id = stored["id"].AsString(), .Line = stored["line"].AsInt()};
    for (const auto& [name, member] : TextFields)
        link.*member = stored[name].AsString();
    return link;
}

void AnnotateDbLinks(TJson& ALinks)
{
    for (auto& link : ALinks.EditItems()) {
        if (!SameText(link["type"].AsString(), "db") || link["scope"].AsString().empty())
            continue;
        const auto connection = TDbStore::FindByName(link["scope"].AsString());
        link.Add("connectionKnown", connection.has_value());
        if (connection)
            link.Add("connectionEnabled", connection->Enabled);
    }
}

} // namespace Kelm::Mcp
