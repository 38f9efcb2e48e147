// The stand-in for the configuration tool of the signing server's client: "check" walks the way to the server stage by
// stage, "certificates" lists what the login sees. With --json the report is one line of JSON.
#include "platform/http/HttpClient.h"
#include "platform/os/Environment.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/testing/Brassquill.Client.h"

#include <netdb.h>

#include <cstdio>
#include <map>

namespace Kelm::Brassquill {
namespace {

struct TOptions
{
    std::string Command;
    std::string Server;
    std::string Certificate;
    bool SignTest = false;
    std::string ClientCertificate;
    int Timeout = 120;
};

// Gives nothing for an unknown command, an unknown option or a missing server, which main answers
// with the usage text.
std::optional<TOptions> ReadOptions(const std::vector<std::string>& AArguments)
{
    TOptions options;
    if (AArguments.empty() || !MatchText(AArguments[0], {"check", "certificates"}))
        return std::nullopt;
    options.Command = AArguments[0];
    for (std::size_t index = 1; index < AArguments.size(); ++index) {
        const auto& name = AArguments[index];
        const auto value = [&]() -> std::string { return index + 1 < AArguments.size() ? AArguments[++index] : ""; };
        if (name == "--server")
            options.Server = value();
        else if (name == "--certificate")
            options.Certificate = value();
        else if (name == "--sign-test")
            options.SignTest = true;
        else if (name == "--client-certificate")
            options.ClientCertificate = value();
        else if (name == "--timeout")
            options.Timeout = StrToIntDef(value(), 120);
        else if (name != "--json")
            return std::nullopt;
    }
    return options.Server.empty() ? std::nullopt : std::optional(options);
}

// Gathers the stages in the order of the walk. Nothing is printed before Print, so an exception on
// the way does not cost the stages already gathered.
class TReport
{
public:
    /// False for a stage that failed, which ends the walk.
    bool Stage(const std::string& AName, const std::string& AStatus, const std::string& AMessage,
               const std::string& AHint = {}, TJson ADetails = TJson::Object())
    {
        auto stage = TJson::Object({{"stage", AName}, {"status", AStatus}, {"message", AMessage}});
        if (ADetails.Count() > 0)
            stage.Add("details", std::move(ADetails));
        if (!AHint.empty())
            stage.Add("hint", AHint);
        FStages.Append(std::move(stage));
        // The first failure keeps its place as "failedStage"; a later one would only add its
        // stage.
        if (AStatus == "failed" && FFailed.empty())
            FFailed = AName;
        // "warning" and "skipped" let the walk go on just as "ok" does.
        return AStatus != "failed";
    }

    // Stays an empty array when the walk ends before the list, so the report has the key in either
    // case.
    TJson Certificates = TJson::Array();

    void Print() const
    {
        auto report = TJson::Object({{"stages", FStages}, {"certificates", Certificates}});
        if (!FFailed.empty())
            report.Add("failedStage", FFailed);
        std::printf("%s\n", report.ToString().c_str());
    }

private:
    TJson FStages = TJson::Array();
    std::string FFailed;
};

std::string HostOf(const std::string& AServer)
{
    auto rest = AServer.substr(AServer.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.starts_with("["))
        return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

bool Resolves(const std::string& AHost)
{
    addrinfo* found = nullptr;
    const bool resolved = getaddrinfo(AHost.c_str(), nullptr, nullptr, &found) == 0;
    // getaddrinfo hands over a list that the caller must free; after a failure found is still
    // null.
    if (found)
        freeaddrinfo(found);
    return resolved;
}

// Walks from the address to the clock without a token. The result tells Check whether the login
// may be tried.
bool Reach(const TOptions& AOptions, TReport& AReport)
{
    const bool secure = StartsWithText(AOptions.Server, "https://");
    if (!secure && !StartsWithText(AOptions.Server, "http://"))
        return AReport.Stage("address", "failed", "The address is no http:// or https:// address.");
    if (!AReport.Stage("address", "ok", AOptions.Server))
        return false;
    const auto host = HostOf(AOptions.Server);
    if (!AReport.Stage("dns", Resolves(host) ? "ok" : "failed", host, "Check the host name of the address."))
        return false;
    TServerReply info;
    try {
        // Sent without a token, so that a bad login cannot be mistaken for a server out of reach.
        info = CallServer(AOptions.Server, "GET", "/api/v1/info", std::nullopt, {}, AOptions.Timeout);
    } catch (const EHttpClientError& error) {
        // Whatever kept the answer from coming is reported under "tcp", with the client's own
        // message.
        return AReport.Stage("tcp", "failed", error.what(), "Is the server running, and is the port open?");
    }
    // The one request above stands for this stage and the next. Neither can be "failed" here, so
    // their results are not looked at.
    AReport.Stage("tcp", "ok", "Connected.");
    AReport.Stage("tls", secure ? "ok" : "skipped", secure ? "The server certificate is trusted." : "Plain HTTP.");
    const auto json = TJson::TryParse(info.Body);
    if (!AReport.Stage("api", info.Status == 200 && json ? "ok" : "failed", Format("HTTP %d", info.Status),
                       "The address does not lead to the build API of a Kelm Inkseal Server."))
        return false;
    // The "api" stage has let only a reply with parsed JSON through, so json holds a value.
    const auto serverTime = ParseIso8601((*json)["time"].IsString() ? (*json)["time"].AsString() : "");
    // Without a readable time the difference counts as 0 s, and the stage is "ok".
    const auto skew = serverTime ? std::chrono::abs(std::chrono::duration_cast<std::chrono::seconds>(
                                       FromUtc(serverTime->Time) - CurrentTime()))
                                 : std::chrono::seconds(0);
    // 299 s apart is still "ok", 300 s is a "warning"; the walk goes on after both.
    return AReport.Stage("clock", skew < std::chrono::minutes(5) ? "ok" : "warning",
                         Format("%d s apart", static_cast<int64_t>(skew.count())));
}

void Check(const TOptions& AOptions, TReport& AReport)
{
    if (!Reach(AOptions, AReport))
        return;
    // Asked only after Reach, so the report shows the way to the server even when this login is
    // refused.
    if (!AOptions.ClientCertificate.empty()) {
        AReport.Stage("login", "failed", "The login with a client certificate is not available in this client.");
        return;
    }
    const auto token = FindToken(AOptions.Server);
    if (!token) {
        AReport.Stage("login", "failed", "There is no sign token.",
                      "Store one under Tools > Options > Kelm > Inkseal, or set KELM_INKSEAL_TOKEN.");
        return;
    }
    const auto list = CallServer(AOptions.Server, "GET", "/api/v1/certificates", token, {}, AOptions.Timeout);
    if (!AReport.Stage("login", list.Status == 200 ? "ok" : "failed", Format("HTTP %d", list.Status),
                       "The token is not valid on this server; ask its administrator for a new one."))
        return;
    const auto certificates = TJson::TryParse(list.Body).value_or(TJson::Object())["certificates"];
    // Anything but an array becomes an empty list, which the next stage reports as 0 certificates.
    AReport.Certificates = certificates.IsArray() ? certificates : TJson::Array();
    AReport.Stage("list", "ok", Format("%d certificate(s)", AReport.Certificates.Count()));
    // "certificates" is done here, and so is "check" without an alias; a sign test therefore needs
    // --certificate.
    if (AOptions.Command != "check" || AOptions.Certificate.empty())
        return;
    const TJson* chosen = nullptr;
    // There is no break: should two entries match the alias, the last one counts.
    for (const auto& certificate : AReport.Certificates.Items())
        if (SameText(certificate["alias"].AsString(), AOptions.Certificate))
            chosen = &certificate;
    // The quotes belong to the search: in the JSON text of the rights "sign" is found, while
    // "sign-test" alone would not match.
    const bool canSign = chosen && Contains((*chosen)["rights"].ToString(), "\"sign\"");
    if (!AReport.Stage("certificate", canSign ? "ok" : "failed",
                       chosen ? (canSign ? "The login may sign." : "The login has no right to sign.")
                              : "The alias is not known to this login.",
                       "Ask the administrator for the right sign on the alias."))
        return;
    if (AOptions.SignTest) {
        const auto probe = CallServer(AOptions.Server, "POST", "/api/v1/sign-test?certificate=" + AOptions.Certificate,
                                      token, "probe", AOptions.Timeout);
        AReport.Stage("sign-test", probe.Status == 200 ? "ok" : "failed", Format("HTTP %d", probe.Status));
    }
}

} // namespace
} // namespace Kelm::Brassquill

int main()
{
    using namespace Kelm;
    const auto options = Brassquill::ReadOptions(ProgramArguments());
    if (!options) {
        std::printf("Usage: InksealConfigCLI check|certificates --server <address> [--certificate <alias>] "
                    "[--sign-test] [--client-certificate <thumbprint>] [--timeout <seconds>] [--json]\n");
        // 2 is kept for a wrong command line; a walk that failed still returns 0 and tells its
        // outcome in the report.
        return 2;
    }
    Brassquill::TReport report;
    try {
        Brassquill::Check(*options, report);
    } catch (const std::exception& error) {
        // Takes what Reach does not catch, such as a token store that cannot be read or a server
        // that falls silent after the first request. The stages before it passed, so "error"
        // becomes the failed stage.
        report.Stage("error", "failed", error.what());
    }
    report.Print();
    return 0;
}
