/*
 * Finds the sign token for a server and sends it single HTTP requests; each function trims the
 * address and strips its closing slashes itself, so callers may pass it as typed.
 */
#include "signing/testing/Brassquill.Client.h"

#include "platform/http/HttpClient.h"
#include "platform/os/Credentials.h"
#include "platform/os/Environment.h"
#include "platform/runtime/Text.h"

namespace Kelm::Brassquill {

std::optional<std::string> FindToken(const std::string& AServer)
{
    auto address = Trim(AServer);
    while (address.ends_with('/'))
        address.pop_back();
    if (auto stored = ReadCredential("KelmInkseal:" + address))
        return stored;
    return FindEnvironmentVariable("KELM_INKSEAL_TOKEN");
}

TServerReply CallServer(const std::string& AServer, const std::string& AMethod, const std::string& APath,
                        const std::optional<std::string>& AToken, const std::string& ABody, int ATimeoutSeconds)
{
    auto address = Trim(AServer);
    while (address.ends_with('/'))
        address.pop_back();
    // APath has to begin with a slash, as the address has none left at its end.
    THttpRequest request{.Url = address + APath, .Method = AMethod};
    if (AToken)
        request.Headers.push_back({"Authorization", "Bearer " + *AToken});
    if (AMethod == "POST") {
        request.Body = ABody;
        request.ContentType = "application/octet-stream";
    }
    // Zero or less gives 120 seconds.
    request.ResponseTimeout = std::chrono::seconds(ATimeoutSeconds > 0 ? ATimeoutSeconds : 120);
    const auto response = SendHttpRequest(request);
    return {response.StatusCode, response.Body};
}

} // namespace Kelm::Brassquill
