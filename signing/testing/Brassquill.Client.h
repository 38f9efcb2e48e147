// What the stand-in for the signing server's client shares between its library and its configuration tool: the
// token lookup and the requests to the server. The real client comes with the Buildhost setup, which is not ours;
// this one speaks to the test service of tests/support/SigningFixtures.h. Any thread.
#pragma once

#include <optional>
#include <string>

namespace Kelm::Brassquill {

struct TServerReply
{
    int Status = 0;
    std::string Body;
};

/// The stored entry for the address wins over the variable KELM_INKSEAL_TOKEN. Throws when the store cannot be read.
std::optional<std::string> FindToken(const std::string& AServer);

/// Throws EHttpClientError when no answer comes.
TServerReply CallServer(const std::string& AServer, const std::string& AMethod, const std::string& APath,
                        const std::optional<std::string>& AToken, const std::string& ABody, int ATimeoutSeconds);

} // namespace Kelm::Brassquill
