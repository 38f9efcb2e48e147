/*
 * Builds the command line for InksealConfigCLI and turns what the tool printed into a report and
 * display texts. BuildServerCliCommand checks the settings, finds the tool and yields the line
 * together with the environment variables the child must not inherit. ParseServerCheckReport takes
 * the output and exit code of that run and fills stages and certificates from its JSON line. The
 * three functions at the end translate words and times from the report for display. Nothing is
 * kept between calls, and a refusal reaches the caller as false with AError filled.
 */
#include "signing/core/Kelm.Inkseal.ServerCheck.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/CommandLine.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"

namespace Kelm::Inkseal {
namespace {

/// Values are enclosed in quotes, never escaped: one that holds a quote cannot pass unchanged.
bool Quoted(const std::string& AValue, std::string& AText, Loc::TBilingual& AError)
{
    if (Contains(AValue, "\""))
        return Fails(AError, Loc::FormatBoth("ServerCheck.QuoteInValue",
                                             "This value contains a double quote, which cannot be passed to "
                                             "InksealConfigCLI unchanged: %s",
                                             AValue));
    AText = "\"" + AValue + "\"";
    return true;
}

// A missing member and one that is not a string both read as empty text, so a report with gaps
// still yields its other values.
std::string MemberText(const TJson& AObject, std::string_view AName)
{
    const auto* value = AObject.Find(AName);
    return value && value->IsString() ? value->AsString() : std::string();
}

TServerStageStatus StatusOf(const std::string& AWord)
{
    constexpr std::pair<std::string_view, TServerStageStatus> words[] = {
        {"ok", sssOk}, {"warning", sssWarning}, {"failed", sssFailed}, {"skipped", sssSkipped}};
    for (const auto& [word, status] : words)
        if (SameText(AWord, word))
            return status;
    // A missing or unknown status counts as failed, so that a word this table does not know is
    // never shown as a success.
    return sssFailed;
}

// Searches from the end, so that lines printed before the report are passed over. The report has
// to stand on one line: of "Connecting" followed by {"stages":[]} the second line is returned.
// Without such a line the result is empty, which the caller treats as no report.
std::string ReportLine(const std::string& AOutput)
{
    const auto lines = SplitLines(AOutput);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (const auto trimmed = Trim(*line); trimmed.starts_with("{"))
            return trimmed;
    return {};
}

} // namespace

bool BuildServerCliCommand(const TInksealSettings& ASettings, TServerCliCommand ACommand, bool ASignTest,
                           std::string& ACommandLine, std::vector<std::string>& ARemovedVariables,
                           Loc::TBilingual& AError)
{
    // Both results are emptied before the first check, so a refusal cannot leave the command of an
    // earlier call behind.
    ACommandLine.clear();
    ARemovedVariables.clear();
    // This check does not ask for an alias, so the connection can be tested and the certificates
    // listed before one is chosen.
    if (!ASettings.ValidateServerConnection(AError))
        return false;
    const auto tool = InksealConfigCliPath();
    if (tool.empty())
        return Fails(AError,
                     Loc::FormatBoth("ServerCheck.CliNotInstalled",
                                     "InksealConfigCLI is not installed on this machine. Install the Kelm Inkseal "
                                     "Buildhost with its own setup."));
    // A tool that is registered but not found gets its own message, because the remedy is a repair
    // and not a first installation.
    const auto located = LocateTool(tool);
    if (!located)
        return Fails(AError, Loc::FormatBoth("ServerCheck.CliMissing",
                                             "The InksealConfigCLI registered by the Kelm Inkseal Buildhost was not "
                                             "found: %s - repair or reinstall the Buildhost setup.",
                                             tool));
    std::string server, alias, thumbprint;
    if (!Quoted(Trim(ASettings.InksealServerUrl), server, AError))
        return false;
    auto line = "\"" + *located + "\" " + (ACommand == sccCheck ? "check" : "certificates") + " --server " + server;
    // The probe signature needs a certificate to sign with, so without an alias ASignTest has no
    // effect. With the alias "build" and the test wanted, the line goes on as --certificate
    // "build" --sign-test.
    if (ACommand == sccCheck && !Trim(ASettings.InksealServerAlias).empty()) {
        if (!Quoted(Trim(ASettings.InksealServerAlias), alias, AError))
            return false;
        line += " --certificate " + alias;
        if (ASignTest)
            line += " --sign-test";
    }
    // Only two kinds of login change the call. A client certificate is named on the line; for a
    // stored token its variable is listed for removal, so that the tool does not inherit a value
    // from this process.
    TServerLoginKind kind = slkNone;
    if (!ServerLogin(ASettings, kind, AError))
        return false;
    if (kind == slkClientCertificate) {
        if (!Quoted(Trim(ASettings.InksealServerClientCert), thumbprint, AError))
            return false;
        line += " --client-certificate " + thumbprint;
    } else if (kind == slkTokenStored) {
        ARemovedVariables = {std::string(TokenVariable)};
    }
    // Assigned only after the last check that can refuse. This is the time-out of a request, 120
    // when none is set; the whole run is allowed ServerCliTimeout, which is then 120 * 5 + 30 =
    // 630 seconds.
    ACommandLine = line + " --timeout " + std::to_string(ASettings.EffectiveServerTimeout()) + " --json";
    return true;
}

// True means that a report was read, not that the server passed: failed stages also return true
// and are found in AReport. The exit code matters only when there is no report.
bool ParseServerCheckReport(const std::string& AOutput, int AExitCode, TServerCheckReport& AReport,
                            Loc::TBilingual& AError)
{
    AReport = {};
    AError = {};
    const auto json = TJson::TryParse(ReportLine(AOutput));
    if (!json || !json->IsObject()) {
        const auto output = Trim(AOutput);
        // Has to come before the general case for exit code 2, which would otherwise report an
        // outdated tool as a rejected call.
        if (AExitCode == 2 && output.starts_with("Usage:")) {
            const auto version = ServerSetupVersion();
            return Fails(AError, Loc::FormatBoth("ServerCheck.CliTooOld",
                                                 "The InksealConfigCLI on this machine does not know this command yet "
                                                 "(Kelm Inkseal Buildhost %s). Update the Buildhost setup.",
                                                 version.empty()
                                                     ? Loc::FormatBoth("ServerCheck.VersionUnknown", "version unknown")
                                                     : Loc::Untranslated(version)));
        }
        if (AExitCode == 2)
            return Fails(AError,
                         Loc::FormatBoth("ServerCheck.CliRejected", "InksealConfigCLI rejected the call: %s", output));
        return Fails(AError,
                     Loc::FormatBoth("ServerCheck.NoReport", "InksealConfigCLI returned no report (exit code %d): %s",
                                     AExitCode, output));
    }
    if (const auto* stages = json->Find("stages"); stages && stages->IsArray())
        for (const auto& item : stages->Items()) {
            if (!item.IsObject())
                continue;
            TServerStage stage{MemberText(item, "stage"),
                               StatusOf(MemberText(item, "status")),
                               MemberText(item, "message"),
                               {},
                               MemberText(item, "hint")};
            // Values that are not strings are kept as text through ToString; MemberText would turn
            // a number or a flag into nothing.
            if (const auto* details = item.Find("details"); details && details->IsObject())
                for (const auto& detail : details->Members())
                    stage.Details.push_back(
                        {detail.Name, detail.Value.IsString() ? detail.Value.AsString() : detail.Value.ToString()});
            // One stage with a warning is enough, and later stages cannot clear the flag.
            AReport.HasWarnings |= stage.Status == sssWarning;
            AReport.Stages.push_back(std::move(stage));
        }
    if (const auto* certificates = json->Find("certificates"); certificates && certificates->IsArray())
        for (const auto& item : certificates->Items())
            if (item.IsObject())
                AReport.Certificates.push_back({MemberText(item, "alias"), MemberText(item, "subject"),
                                                MemberText(item, "issuer"), MemberText(item, "sha1"),
                                                MemberText(item, "validTo"), MemberText(item, "keyType")});
    AReport.FailedStage = MemberText(*json, "failedStage");
    return true;
}

std::string StageDisplayName(const std::string& AStageWord)
{
    constexpr std::tuple<std::string_view, std::string_view, std::string_view> names[] = {
        {"address", "ServerCheck.StageAddress", "Address"},
        {"dns", "ServerCheck.StageDns", "Name resolution"},
        {"tcp", "ServerCheck.StageTcp", "Connection"},
        {"tls", "ServerCheck.StageTls", "TLS"},
        {"api", "ServerCheck.StageApi", "Build API"},
        {"clock", "ServerCheck.StageClock", "Clock"},
        {"login", "ServerCheck.StageLogin", "Login"},
        {"list", "ServerCheck.StageList", "Certificates"},
        {"certificate", "ServerCheck.StageCertificate", "Alias and right"},
        {"sign-test", "ServerCheck.StageSignTest", "Probe signature"},
        {"error", "ServerCheck.StageError", "Error"},
    };
    for (const auto& [word, key, text] : names)
        if (SameText(AStageWord, word))
            return Loc::Text(key, text);
    // A stage without an entry is shown by the tool's own word rather than left out.
    return AStageWord;
}

std::string StageStatusText(TServerStageStatus AStatus)
{
    switch (AStatus) {
    case sssOk:
        return Loc::Text("ServerCheck.StatusOk", "OK");
    case sssWarning:
        return Loc::Text("ServerCheck.StatusWarning", "Warning");
    case sssSkipped:
        return Loc::Text("ServerCheck.StatusSkipped", "Skipped");
    // Covers sssFailed and any value outside the enumeration.
    default:
        return Loc::Text("ServerCheck.StatusFailed", "Failed");
    }
}

std::string ValidToText(std::string_view AValidTo)
{
    // The offset is subtracted to reach UTC before the local day is taken: 01:00 at +02:00 is
    // 23:00 UTC of the day before. Text that is no ISO 8601 time comes back untrimmed, as it was
    // given.
    const auto time = ParseIso8601(Trim(AValidTo));
    if (!time)
        return std::string(AValidTo);
    // A time with its zone falls on the local day of that moment; one without is taken as local already.
    const auto local = time->Offset ? ToLocal(FromUtc(time->Time) - *time->Offset) : time->Time;
    return Loc::ShortDate(local);
}

} // namespace Kelm::Inkseal
