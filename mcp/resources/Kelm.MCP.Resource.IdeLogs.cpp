/*
 * Offers the tabs of the IDE's Messages window and the debugger's Event Log as readable resources:
 * a catalog of the logs and the newest lines of a single one. CollectLogSources finds the tree
 * controls afresh for each request and gives each a key. A read parses key and filter from the
 * URI, copies the lines on the main thread, and then filters, cuts and formats them outside that
 * hop. Refusals are thrown as EToolRefusal with a text that tells the agent what is valid.
 */
#include "mcp/resources/Kelm.MCP.Resource.IdeLogs.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "mcp/resources/Kelm.MCP.Resource.Json.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Form.h"
#include "platform/ui/Pages.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr size_t NewestLines = 200;
constexpr std::string_view FilterPrefix = "contains=";

// The keys must match those from KeyOfTab and EventLogSource letter for letter, since the
// comparison is exact. A tab with another key gets the general description.
constexpr std::pair<std::string_view, const char*> Descriptions[] = {
    {"build",
     "Compiler tree of the last build: dcc32 command line, error/warning/hint lines, success and elapsed time."},
    {"output", "Raw MSBuild output of the last build (same content the project_get_build_log tool serves in full with "
               "paging)."},
    {"kelm", "Log group of the Kelm plugin suite: [hh:nn:ss.zzz] [Source] [Level] message - all plugins (MCP, Flinto, "
             "SBOM, Drav, ...) and the host. No push notifications for this log - poll it or use ide_list_messages."},
    {"events", "IDE Event Log (debugger window): OutputDebugString output, module load/unload, process/thread events, "
               "first-chance exceptions. Only filled while/after a program runs under the Delphi debugger."}};

std::string DescriptionOf(const TLogSource& ASource)
{
    for (const auto& [key, description] : Descriptions)
        if (key == ASource.Key)
            return description;
    return fmt::format(R"(Additional Messages window tab ("{}") - content not further classified.)", ASource.Caption);
}

// The first two tabs are known by position, whatever their caption. Later ones get a key from the
// caption: " My Log " at index 3 becomes "my-log". Without a caption the component's name serves,
// in lower case.
std::string KeyOfTab(size_t AIndex, const std::string& ACaption, const std::string& AComponentName)
{
    if (AIndex < 2)
        return AIndex == 0 ? "build" : "output";
    return LowerCase(ACaption.empty() ? AComponentName : ReplaceAll(TrimView(ACaption), " ", "-"));
}

// The entry exists even without the form, so the catalog can show the log as unavailable. TabIndex
// is not set here, while DescribeSource names the Event Log by a negative index, so the default in
// TLogSource must stay below zero.
TLogSource EventLogSource()
{
    const TForm* form = FindEventLogForm();
    if (!form)
        return {.Key = "events"};
    return {
        .Key = "events", .Caption = form->Caption(), .ComponentName = EventLogTreeName, .Tree = FindEventLogTree(form)};
}

TJson DescribeSource(const TLogSource& ASource)
{
    auto json = TJson::Object({{"key", ASource.Key},
                               {"uri", IdeLogUri(ASource.Key)},
                               {"caption", ASource.Caption},
                               {"window", ASource.TabIndex < 0 ? "Event Log" : "Messages"},
                               {"component", ASource.ComponentName},
                               {"available", ASource.Tree != nullptr}});
    // If the tree cannot be read, "totalLines" is left out, so an unreadable log does not look
    // like an empty one.
    if (const auto read = TryReadTreeLines(ASource.Tree))
        json.Add("totalLines", read.Lines.size());
    return json.Add("description", DescriptionOf(ASource));
}

std::string CatalogJson(const std::string&)
{
    const auto hint = fmt::format(
        "Read one log via delphi-ide://logs/<key> (newest {} lines). Optional filter as query suffix: "
        "delphi-ide://logs/<key>?contains=<text> (case-insensitive substring, applied BEFORE the tail slice; \"/\" "
        "cannot appear in <text> - use the tools for that). Full history and paging: ide_list_messages / "
        "ide_get_event_log. Push: resources/updated fires for build, output and this catalog at compile end, for "
        "events at debugger process start/stop; kelm has no push.",
        NewestLines);
    // Finding the forms and reading the trees touches the IDE's controls, so both happen inside
    // this one hop to the main thread.
    const auto logs = SyncOnMainThread([] { return TJson::ArrayOf(CollectLogSources(), DescribeSource); });
    return TJson::Object({{"logs", logs}, {"hint", hint}}).ToString();
}

struct TLogRequest
{
    std::string Key;
    // Empty means that no filter was asked for.
    std::string Filter;
};

// The plus signs must be replaced before percent-decoding: "a+b%2Bc" becomes "a b+c". The other
// way round, the encoded plus would turn into a space as well.
std::string UrlDecode(std::string_view AText)
{
    return PercentDecode(ReplaceAll(AText, "+", " "));
}

TLogRequest ParseLogUri(const std::string& AUri)
{
    constexpr std::string_view marker = "://logs/";
    const size_t start = AUri.find(marker);
    if (start == AUri.npos)
        throw EToolRefusal("unexpected log URI: " + AUri);
    const auto rest = std::string_view(AUri).substr(start + marker.size());
    const size_t question = rest.find('?');
    const auto key = UrlDecode(rest.substr(0, question));
    if (key.empty())
        throw EToolRefusal("missing log key - read delphi-ide://logs for the catalog");
    if (question == rest.npos)
        return {key};
    const auto query = UrlDecode(rest.substr(question + 1));
    if (!StartsWithText(query, FilterPrefix))
        throw EToolRefusal(
            fmt::format(R"(unknown filter "{}" - valid: ?contains=<text> (case-insensitive substring))", query));
    // Refused because ReadLogJson would take an empty filter for none and return unfiltered lines.
    if (query.size() == FilterPrefix.size())
        throw EToolRefusal("empty contains filter");
    return {key, query.substr(FilterPrefix.size())};
}

// A log can be named by key, caption, component name or tab index, so "1" finds the same tab as
// "output". The first match in tab order wins, and the Event Log is tried last. The keys are
// gathered only for the refusal.
TLogSource FindLogSource(const std::string& AKey)
{
    TStringArray keys;
    for (const auto& source : CollectLogSources()) {
        if (MatchText(AKey, {source.Key, source.Caption, source.ComponentName}) ||
            (source.TabIndex >= 0 && AKey == std::to_string(source.TabIndex)))
            return source;
        keys.push_back(source.Key);
    }
    throw EToolRefusal(
        fmt::format(R"(unknown log "{}" - valid keys: {} (see {}))", AKey, Join(keys, ", "), IdeLogCatalogUri));
}

// Called on the main thread by ReadLogJson. The lines are handed back as strings, so the caller
// can work on them afterwards without touching the tree.
std::pair<TLogSource, TStringArray> ReadLog(const std::string& AKey)
{
    const auto source = FindLogSource(AKey);
    if (!source.Tree)
        throw EToolRefusal(
            fmt::format(R"(log "{}" is not available - the Event Log window exists only after a debug session has run)",
                        source.Key));
    auto read = TryReadTreeLines(source.Tree);
    if (!read)
        throw EToolRefusal(fmt::format(R"(log "{}" could not be read: {})", source.Key, read.Error));
    return {source, std::move(read.Lines)};
}

std::string ReadLogJson(const std::string& AUri)
{
    const auto request = ParseLogUri(AUri);
    // From here on only the key and caption of the source are used; its tree pointer belongs to
    // the main thread.
    auto [source, lines] = SyncOnMainThread([&] { return ReadLog(request.Key); });
    auto json = TJson::Object({{"log", source.Key}, {"caption", source.Caption}, {"totalLines", lines.size()}});
    if (!request.Filter.empty()) {
        // Filtering comes before the cut, so matches older than the newest 200 lines are still
        // found. "totalLines" above keeps the unfiltered count.
        std::erase_if(lines, [&](const std::string& ALine) { return !UnicodeContainsText(ALine, request.Filter); });
        json.Add("filter", std::string(FilterPrefix) + request.Filter).Add("matchedLines", lines.size());
    }
    // span::last must not be asked for more than there is, hence the minimum. With 500 lines of
    // which 250 match, 200 are returned and "truncated" is true; with 50 matches, all are returned
    // and it is false.
    const auto newest = std::span(lines).last(std::min(lines.size(), NewestLines));
    json.Add("returnedLines", newest.size()).Add("truncated", newest.size() < lines.size());
    return json.Add("lines", TJson::ArrayOf(newest)).ToString();
}

} // namespace

std::string IdeLogUri(std::string_view AKey)
{
    return fmt::format("{}/{}", IdeLogCatalogUri, AKey);
}

// Needs the main thread, as it walks live forms; both callers here see to that. The Event Log is
// appended in every case, so the result is never empty.
std::vector<TLogSource> CollectLogSources()
{
    const TForm* form = FindMessageViewForm();
    // Null if there is no form, or no component of that name and type. The captions are then empty
    // and keys come from component names, except for the first two tabs.
    auto* tabs = form ? dynamic_cast<TTabSet*>(form->FindComponent("MessageGroups")) : nullptr;
    std::vector<TLogSource> sources;
    for (TComponent* tree : FindMessageTreeViews(form)) {
        // The position among the trees found so far doubles as the tab index, which holds only
        // while the trees come in the order of the tabs.
        const int index = static_cast<int>(sources.size());
        const auto caption = tabs && index < tabs->Tabs().Count() ? tabs->Tabs()[index] : "";
        sources.push_back({KeyOfTab(index, caption, tree->Name()), caption, tree->Name(), index, tree});
    }
    sources.push_back(EventLogSource());
    return sources;
}

void RegisterIdeLogResources(TResourceRegistry& AResources)
{
    AResources.Add(JsonResource(
        "ide-logs", IdeLogCatalogUri,
        "Catalog of all readable IDE log sources (Messages window tabs + debugger Event Log): key, caption, "
        "availability, live line count and a content description per log. Read a single log via delphi-ide://logs/{log}.",
        CatalogJson));
    // "{log}" goes in as an argument, so fmt leaves its braces alone. In the format string below,
    // literal braces have to be doubled.
    AResources.Add(JsonResource(
        "ide-log", IdeLogUri("{log}"),
        fmt::format("One IDE log by key (newest {} lines). Valid keys and their content: see the delphi-ide://logs "
                    "catalog. Optional filter as query suffix inside the segment: "
                    "delphi-ide://logs/{{log}}?contains={{text}} (case-insensitive substring, applied before the tail "
                    "slice). Full history/paging: tools ide_list_messages / ide_get_event_log.",
                    NewestLines),
        ReadLogJson));
}

} // namespace Kelm::Mcp
