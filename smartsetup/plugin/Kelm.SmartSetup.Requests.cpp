/*
 * Answers the products window in JSON and writes the markdown details of a product. HandleRequest
 * parses a request, refuses it if there is no folder or a run is going on, and sends the commands
 * other than sbom-list through RunTmsRequest, which blocks until tms ends or its time is up.
 * ProductMetaJson takes the product from the refresher's snapshot, opens its metadata if it is
 * installed, and lets DetailsMarkdown and MetaBlocks build the text. The only state of its own
 * that changes between calls is the set of refusals already logged.
 */
#include "smartsetup/plugin/Kelm.SmartSetup.Requests.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/engine/Kelm.SmartSetup.SbomReport.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"

namespace Kelm::SmartSetup {
namespace {

constexpr char CrLf[] = "\r\n";

/// The lines as one paragraph that keeps them apart. Our markdown breaks a line only at a backslash that ends it, and
/// trims the two trailing blanks that elsewhere mean a break; after the last line the backslash would show.
std::string LinesOfOneParagraph(const TStringArray& ALines)
{
    // Facts A and B become A, a backslash, a line break, B and a line break: the backslash stands
    // between lines only.
    return Join(ALines, std::string("\\") + CrLf) + CrLf;
}

// The answer for a request that is turned down before anything runs.
TJson Failure(std::string_view AMessage)
{
    return TJson::Object({{"ok", false}, {"message", AMessage}});
}

/// A value shown in backticks, which it may not close early.
std::string Ticked(std::string_view AText)
{
    return "`" + ReplaceAll(AText, "`", "'") + "`";
}

// For both targets a usable value wins, then the reason for refusing it, and with neither there is
// no entry. A refused address appears as ticked text, not as a link. Without entries the heading
// is left out too.
std::string DocumentationBlock(const IProductMeta& AMeta)
{
    std::string entries;
    if (!AMeta.DocsUrl().empty())
        entries +=
            "- [" + Loc::Text("Details.OnlineDocs", "Online documentation") + "](" + AMeta.DocsUrl() + ")" + CrLf;
    else if (AMeta.DocsRefusal() != TMetaTargetRefusal::trNone)
        entries += "- " + MetaRefusalText(AMeta.DocsRefusal(), Ticked(AMeta.RawDocsUrl())).Shown + CrLf;
    if (!AMeta.HelpFilePath().empty())
        entries += "- " + Loc::Text("Details.HelpFile", "Help file") + ": " + Ticked(AMeta.HelpFile()) + CrLf;
    else if (AMeta.HelpFileRefusal() != TMetaTargetRefusal::trNone)
        entries += "- " + MetaRefusalText(AMeta.HelpFileRefusal(), Ticked(AMeta.HelpFile())).Shown + CrLf;
    if (entries.empty())
        return {};
    return std::string(CrLf) + "#### " + Loc::Text("Details.Documentation", "Documentation") + CrLf + entries;
}

// In English, since 10 and until 12 end the line with "(10-12)", since 10 alone with "(since 10)".
// An end without a start is not shown.
std::string FrameworkLine(const TProductFramework& AFramework)
{
    std::string line = "- **" + AFramework.Name + "**";
    if (!AFramework.Platforms.empty())
        line += ": " + Join(AFramework.Platforms, ", ");
    if (!AFramework.IdeSince.empty() && !AFramework.IdeUntil.empty())
        line += " (" + AFramework.IdeSince + "-" + AFramework.IdeUntil + ")";
    else if (!AFramework.IdeSince.empty())
        line += " (" + Loc::Format("Details.IdeSince", "since %s", AFramework.IdeSince) + ")";
    return line + CrLf;
}

// Each block begins with a line break of its own, which leaves a blank line before its heading,
// and a block without content adds nothing.
std::string MetaBlocks(const IProductMeta& AMeta)
{
    std::string text = DocumentationBlock(AMeta);
    if (const auto dependencies = AMeta.Dependencies(); !dependencies.empty()) {
        text += std::string(CrLf) + "#### " + Loc::Text("Details.Dependencies", "Depends on") + CrLf;
        for (const auto& dependency : dependencies)
            text += dependency.Name.empty() ? "- `" + dependency.Id + "`" + CrLf
                                            : "- " + dependency.Name + " (`" + dependency.Id + "`)" + CrLf;
    }
    if (const auto frameworks = AMeta.Frameworks(); !frameworks.empty()) {
        text += std::string(CrLf) + "#### " + Loc::Text("Details.Frameworks", "Frameworks") + CrLf;
        for (const auto& framework : frameworks)
            text += FrameworkLine(framework);
    }
    // The separator closes one pair of backticks and opens the next; the outer pair is added
    // around the joined text.
    if (const auto packages = AMeta.PackageNames(); !packages.empty())
        text += std::string(CrLf) + "#### " + Loc::Text("Details.Packages", "Packages") + CrLf + "`" +
                Join(packages, "`, `") + "`" + CrLf;
    if (AMeta.EncodingFlawed())
        text += std::string(CrLf) + "*" +
                Loc::Text("Details.MetaEncodingFlawed",
                          "The tmsbuild.yaml of this product contains bytes that are not valid UTF-8; they were "
                          "replaced, so single characters above may be wrong.") +
                "*";
    return text;
}

} // namespace

Loc::TBilingual NoFolderMessage()
{
    return Loc::FormatBoth("Refresh.NoFolder",
                           "No TMS SmartSetup folder configured - set it under Tools > Options > Kelm > SmartSetup.");
}

TProductRequests::TProductRequests(TRef<ISmartSetupRefresher> ARefresher, TRef<ISmartSetupActions> AActions,
                                   std::function<std::string()> AResolveFolder)
    : FRefresher(std::move(ARefresher)), FActions(std::move(AActions)), FResolveFolder(std::move(AResolveFolder))
{}

// Returns true only for a run that succeeded. An empty folder gives false with an empty message
// and no log entry. A timeout sets a message of its own, so output received up to then is dropped.
bool TProductRequests::RunTmsRequest(std::string_view AFolder, const TTmsArgs& AArgs, bool ALogOutput,
                                     std::string_view ASecret, std::string& AMessage)
{
    AMessage.clear();
    if (AFolder.empty())
        return false;
    const auto result = NewTmsCli(AFolder)->Run(AArgs, TimeLimits::SmartSetup::TmsRequest.Value(), nullptr);
    if (result.TimedOut) {
        const auto timedOut = Loc::FormatBoth("Request.TimedOut", "tms did not answer in time.");
        PluginLogWarning(timedOut);
        AMessage = timedOut.Shown;
        return false;
    }
    const bool started = result.ExitCode != NotStarted;
    // Masked once here, before the text reaches either the caller or the log.
    AMessage = MaskSecret(started ? result.Output : result.Refusal.Shown, ASecret);
    const bool ok = result.Succeeded();
    // A run that did not start has only the reason, which names no secret: its command line is masked.
    const auto said = started ? Loc::Untranslated(Trim(AMessage)) : result.Said();
    if (ALogOutput && !said.English.empty())
        PluginLog(ok ? TKelmLogLevel::llInfo : TKelmLogLevel::llWarning, said);
    // The output of a tms that ran may hold what it must not show.
    if (!ok && !ALogOutput)
        PluginLogWarning(started ? Loc::FormatBoth("Request.Failed", "tms ended with exit code %d.", result.ExitCode)
                                 : said);
    return ok;
}

// Each answer is an object with ok; message is there only if it is not blank, and further keys
// depend on the command.
std::string TProductRequests::HandleRequest(const std::string& ARequest)
{
    const auto request = TJson::TryParse(ARequest);
    if (!request || !request->IsObject())
        return Failure("malformed request").ToString();
    const auto& cmd = (*request)["cmd"].AsString();
    const auto folder = NewSmartSetupSettings()->Folder();
    if (folder.empty())
        return Failure(NoFolderMessage().Shown).ToString();
    // Holds for every command, even sbom-list, which starts no tms itself.
    if (FActions && FActions->IsRunning())
        return Failure(RunBusyText(FActions->CurrentStep()).Shown).ToString();

    const auto text = [&](std::string_view AName) { return (*request)[AName].AsString(); };
    // Only a real JSON boolean counts: "enabled": "false" holds a string and gives the default.
    const auto flag = [&](std::string_view AName, bool ADefault) {
        const auto* value = request->Find(AName);
        return value && value->IsBool() ? value->AsBool() : ADefault;
    };
    auto answer = TJson::Object();
    std::string message;
    bool ok = false;
    if (cmd == "server-list") {
        // The list goes out under servers, and trimmed again as message below; the output is not
        // logged.
        ok = RunTmsRequest(folder, ServerListArgs(), false, "", message);
        if (ok)
            answer.Add("servers", message);
    } else if (cmd == "server-add") {
        ok = RunTmsRequest(folder, ServerAddArgs(text("name"), text("type"), text("url"), flag("enabled", true)), true,
                           "", message);
    } else if (cmd == "server-enable") {
        ok = RunTmsRequest(folder, ServerEnableArgs(text("name"), flag("enabled", true)), true, "", message);
    } else if (cmd == "server-remove") {
        ok = RunTmsRequest(folder, ServerRemoveArgs(text("name")), true, "", message);
    } else if (cmd == "credentials-get") {
        auto failure =
            Loc::Text("Request.CredentialsFailed", "tms could not read them - the Kelm log names the reason.");
        // The raw output stays in this local and is neither logged nor sent. The window gets the
        // email and whether there is a code, or on failure a text in their place.
        std::string output;
        TCredentialsInfo info;
        std::string error;
        ok = RunTmsRequest(folder, CredentialsPrintArgs(text("server")), false, "", output);
        if (ok && !ParseCredentials(output, info, error)) {
            failure = RequestErrorText(error);
            ok = false;
        }
        if (ok) {
            answer.Add("email", info.Email);
            answer.Add("hasCode", info.HasCode);
        }
        message = ok ? "" : failure;
    } else if (cmd == "credentials-set") {
        // Passed a second time as the secret, so that a tms that echoes it shows it neither in the
        // log nor in the answer.
        const auto code = text("code");
        ok = RunTmsRequest(folder, CredentialsSetArgs(text("server"), text("email"), code, flag("check", false)), true,
                           code, message);
    } else if (cmd == "sbom-list") {
        // Answered from the refresher's last catalog without a run: one id per line for the
        // installed products that have SBOM files. Finding none still counts as ok.
        std::string ids;
        for (const auto& id : InstalledProductIds(FRefresher ? FRefresher->Snapshot().Catalog.Get() : nullptr))
            if (HasSbomFiles(folder, id))
                ids += id + "\n";
        answer.Add("ids", ids);
        ok = true;
    } else {
        // An unknown command is answered as a failure at once and skips the common end below.
        PluginLogWarning(
            Loc::FormatBoth("Request.Unknown",
                            "The product window asked for \"%s\", which this plugin does not know - nothing "
                            "was run. This is a programming error in the plugin: the request has no handler.",
                            cmd));
        return Failure(Format("unknown request \"%s\"", cmd)).ToString();
    }
    answer.Add("ok", ok);
    if (const auto trimmed = Trim(message); !trimmed.empty())
        answer.Add("message", trimmed);
    return answer.ToString();
}

// An unknown id or a catalog not loaded gives an empty object. Otherwise the keys are all there,
// with empty strings for the two targets and their refusals when there is no metadata.
std::string TProductRequests::ProductMetaJson(const std::string& AProductId)
{
    const auto snapshot = FRefresher ? FRefresher->Snapshot() : TCatalogSnapshot{};
    TProductInfo product;
    if (!snapshot.HasCatalog() || !snapshot.Catalog->TryGetProduct(AProductId, product))
        return "{}";
    const auto folder = FResolveFolder ? FResolveFolder() : std::string();
    TRef<IProductMeta> meta;
    // Metadata is looked for only if the product is installed and the folder is known; the lines
    // below cope with a null meta.
    if (product.Installed && !folder.empty())
        TryOpenProductMeta(ProductFolder(folder, AProductId), meta);
    auto json = TJson::Object();
    json.Add("docs", meta ? meta->DocsUrl() : "");
    json.Add("helpFile", meta ? meta->HelpFilePath() : "");
    const auto docsRefused = meta ? MetaRefusalText(meta->DocsRefusal(), meta->RawDocsUrl()) : Loc::TBilingual{};
    const auto helpRefused = meta ? MetaRefusalText(meta->HelpFileRefusal(), meta->HelpFile()) : Loc::TBilingual{};
    json.Add("docsRefused", docsRefused.Shown);
    json.Add("helpFileRefused", helpRefused.Shown);
    json.Add("installed", product.Installed);
    json.Add("updatable", product.Status() == TProductStatus::psUpdateAvailable);
    json.Add("details", DetailsMarkdown(product, meta.Get(), folder));
    if (meta) {
        LogRefusalOnce(AProductId, "docs", docsRefused);
        LogRefusalOnce(AProductId, "helpFile", helpRefused);
    }
    return json.ToString();
}

void TProductRequests::LogRefusalOnce(const std::string& AProductId, std::string_view ATarget,
                                      const Loc::TBilingual& AReason)
{
    if (AReason.Shown.empty())
        return;
    // The insertion reports true only for a new key. Upper case makes tms.x and TMS.X the same
    // product, so the second one stays silent, even if its reason differs.
    if (FRefusalsLogged.insert(UpperCase(AProductId + "|" + std::string(ATarget))).second)
        PluginLogWarning(AProductId + ": " + AReason);
}

// AMeta may be null. A product that is not installed then gets the hint at the end; an installed
// one without metadata gets just the facts.
std::string TProductRequests::DetailsMarkdown(const TProductInfo& AProduct, const IProductMeta* AMeta,
                                              std::string_view AFolder)
{
    // Without a name the id takes the heading; with one it follows on a line of its own.
    std::string text = AProduct.Name.empty() ? "### `" + AProduct.Id + "`" + CrLf
                                             : "### " + AProduct.Name + CrLf + "`" + AProduct.Id + "`" + CrLf;
    text += CrLf;
    // Gathered as separate lines and joined at the end, since the ones present vary and the last
    // must not carry a break mark.
    TStringArray facts;
    if (AProduct.Installed)
        facts.push_back(Loc::Format("Details.Installed", "Installed: %s", "**" + AProduct.InstalledVersion + "**"));
    else
        facts.push_back("*" + Loc::Text("Details.NotInstalled", "Not installed") + "*");
    if (!AProduct.RemoteVersion.empty())
        facts.push_back(Loc::Format("Details.Available", "Available: %s", AProduct.RemoteVersion));
    if (!AProduct.Server.empty())
        facts.push_back(Loc::Format("Details.Server", "Server: %s", AProduct.Server));
    if (!AProduct.LicenseStatus.empty())
        facts.push_back(Loc::Format("Details.License", "License: %s", AProduct.LicenseStatus));
    if (AProduct.Installed)
        facts.push_back(HasSbomFiles(AFolder, AProduct.Id) ? Loc::Text("Details.SbomPresent", "SBOM: present")
                                                           : Loc::Text("Details.SbomMissing", "SBOM: none yet"));
    if (AProduct.Pinned)
        facts.push_back("*" + Loc::Text("Details.Pinned", "Pinned to this version") + "*");
    text += LinesOfOneParagraph(facts);
    if (AMeta)
        text += MetaBlocks(*AMeta);
    else if (!AProduct.Installed)
        text += std::string(CrLf) + "*" +
                Loc::Text("Details.OnlyWhenInstalled", "More details are available once the product is installed.") +
                "*";
    return text;
}

} // namespace Kelm::SmartSetup
