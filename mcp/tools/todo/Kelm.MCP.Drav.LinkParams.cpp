/*
 * Turns the link arguments of a tool call into a link and back from the service's JSON, driven by
 * one table of text fields; the line number is handled beside it. For an update, FindLink rebuilds
 * the stored link and ApplyLinkArgs lays the given arguments over it, so omitted fields keep their
 * value. AnnotateDbLinks works apart from that, on links that are already JSON.
 */
#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"

#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

using Drav::TDravLink;

namespace {

// Ties one name to a member of the link and a member of the arguments, so that the loops below
// need no code per field.
struct TTextField
{
    /// Both as an argument and in the service's JSON.
    std::string_view Name;
    std::string TDravLink::*Member;
    TArg<std::string> TLinkArgs::*Arg;
};

// A text field left out of this table would be ignored by HasLinkArgs, ApplyLinkArgs and FindLink
// alike. The row "file", for example, reads stored["file"] into FileName and lets the argument
// File replace it.
constexpr TTextField TextFields[] = {
    {"type", &TDravLink::LinkType, &TLinkArgs::Type}, {"target", &TDravLink::Target, &TLinkArgs::Target},
    {"kind", &TDravLink::Kind, &TLinkArgs::Kind},     {"file", &TDravLink::FileName, &TLinkArgs::File},
    {"scope", &TDravLink::Scope, &TLinkArgs::Scope},  {"label", &TDravLink::LinkLabel, &TLinkArgs::Label},
    {"note", &TDravLink::Note, &TLinkArgs::Note}};

} // namespace

// AEssential reaches type and target alone, so one struct serves both adding, where they are
// required, and updating.
TLinkArgs::TLinkArgs(TArgPresence AEssential)
    : Type{"type",
           "Link type: file (a file, target = path), symbol (a Delphi identifier, target = qualified name like TFoo.Bar, file = unit), form (form/frame/datamodule, target = class name, file = unit), component (a designer component, target = component name, file = unit or .dfm), project (a .dproj/.dpk, target = path), db (a database object, target = name like schema.table, scope = connection name), debug (exception, event or debug session, target = e.g. exception class), log (a log file, target = path, line = line), vcs (commit, branch, tag, issue or pr, target = reference, scope = system name like git or svn), url (target = URL), custom (own type, kind = free name).",
           AEssential, WordList(Drav::LinkTypes)},
      Target{
          "target",
          "What the link points to (path, qualified name, object name, reference or URL - see type). Paths may be absolute or relative to the project directory; inside the project they are stored relative.",
          AEssential},
      Kind{
          "kind",
          "Optional sub-type. symbol: class, record, interface, method, property, field, function, type, const. form: form, frame, datamodule. db: schema, table, view, procedure, function, trigger, column. debug: exception, event, session. vcs: commit, branch, tag, issue, pr. custom: any name. Other types take no kind; an invalid kind is rejected with the valid values."},
      File{
          "file",
          "File the target lives in (symbol, form, component): a unit, or the .dfm for a component. Absolute or relative to the project directory."},
      Line{"line", "Line number (1 or higher) in the target file or file; 0 = none."},
      Scope{"scope", "Context: connection name (db), system name (vcs), source (log)."},
      Label{"label", "Display name; empty = the target is shown."}, Note{"note", "Free single-line note."}
{}

bool HasLinkArgs(const TLinkArgs& AArgs)
{
    return std::ranges::any_of(TextFields, [&](const TTextField& AField) { return IsArgGiven(AArgs.*AField.Arg); }) ||
           IsArgGiven(AArgs.Line);
}

TDravLink ApplyLinkArgs(const TLinkArgs& AArgs, TDravLink ABase)
{
    for (const auto& field : TextFields)
        ApplyArg(AArgs.*field.Arg, ABase.*field.Member);
    // The base's own line is the default, so an omitted line changes nothing.
    ABase.Line = ArgInt(AArgs.Line, ABase.Line, 0);
    return ABase;
}

TDravLink FindLink(IDravService& AService, const std::string& AId, const std::string& ALinkId)
{
    // Throws if the reply carries an error or has no link with that id, so the code below works on
    // a real entry.
    const auto stored = FindEntry(AService.GetLinks(AId, false), "links", ALinkId, Drav::Errors::LinkWordings.NotFound);
    TDravLink link{.Id = stored["id"].AsString(), .Line = stored["line"].AsInt()};
    for (const auto& field : TextFields)
        link.*field.Member = stored[field.Name].AsString();
    return link;
}

void AnnotateDbLinks(TJson& ALinks)
{
    for (auto& link : ALinks.EditItems()) {
        // Links of other types, and database links without a scope, get neither flag.
        if (!SameText(link["type"].AsString(), "db") || link["scope"].AsString().empty())
            continue;
        const auto connection = TDbStore::FindByName(link["scope"].AsString());
        link.Add("connectionKnown", connection.has_value());
        // An unknown connection gets connectionKnown false and no connectionEnabled at all, which
        // keeps "unknown" apart from "known but disabled".
        if (connection)
            link.Add("connectionEnabled", connection->Enabled);
    }
}

} // namespace Kelm::Mcp
