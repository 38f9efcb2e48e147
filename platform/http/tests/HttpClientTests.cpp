#include "platform/http/HttpClient.h"

#include "platform/mcp/testing/RawConnection.h"
#include "platform/mcp/testing/ServerProcess.h"
#include "platform/runtime/Json.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;

class HttpClient : public testing::Test
{
protected:
    static std::string Script() { return SourcePath("tests/peers/web-server.mjs"); }
    std::string Url(std::string_view APath) const
    {
        return fmt::format("http://127.0.0.1:{}{}", FServer.Port(), APath);
    }
    static TJson Echoed(const THttpRequest& ARequest) { return TJson::Parse(SendHttpRequest(ARequest).Body); }

    static std::string FailureOf(const THttpRequest& ARequest)
    {
        try {
            return "status " + std::to_string(SendHttpRequest(ARequest).StatusCode);
        } catch (const EHttpClientError& error) {
            return error.what();
        }
    }

    TServerProcess FServer{NodeProgram(), {Script()}};
};

TEST_F(HttpClient, SendsMethodHeadersAndBody)
{
    for (const auto* method : {"POST", "PUT"}) {
        const auto seen = Echoed({Url("/echo"), method, {{"X-A", "1"}, {"X-Empty", ""}}, "Grüße", "text/plain"});
        EXPECT_EQ(seen["method"], method);
        EXPECT_EQ(seen["body"], "Grüße");
        EXPECT_EQ(seen["headers"]["x-a"], "1");
        EXPECT_EQ(seen["headers"]["x-empty"], "");
        EXPECT_EQ(seen["headers"]["content-type"], "text/plain");
    }
    EXPECT_EQ(Echoed({Url("/echo"), "DELETE"})["method"], "DELETE");
    EXPECT_FALSE(Echoed({Url("/echo"), "POST", {}, ""})["headers"].Has("content-type"));
    EXPECT_EQ(Echoed({Url("/echo"), "POST", {{"content-type", "a/b"}}, "", "c/d"})["headers"]["content-type"], "a/b");
}

TEST_F(HttpClient, ReturnsTheLastResponseWhateverItsStatus)
{
    const auto response = SendHttpRequest({Url("/redirect?to=/missing")});
    EXPECT_EQ(response.StatusCode, 404);
    EXPECT_EQ(response.StatusText, "Not Here");
    EXPECT_EQ(response.Body, "gone");
    EXPECT_EQ(response.Headers.at(0), (THttpHeader{"X-Twice", "a"}));
    EXPECT_EQ(response.Headers.at(1), (THttpHeader{"X-Twice", "b"}));

    EXPECT_EQ(Echoed({Url("/redirect?to=/echo"), "POST", {}, "x"})["method"], "GET");
    EXPECT_EQ(SendHttpRequest({Url("/redirect?to=/echo"), "DELETE"}).StatusCode, 303);
}

TEST_F(HttpClient, RefusesOtherSchemesAndInjectedLines)
{
    const std::pair<THttpRequest, const char*> cases[] = {
        {{"file:///etc/passwd"}, "only http"},
        {{Url("/redirect?to=file:///etc/passwd")}, "\"file\" not supported"},
        {{Url("/redirect?to=ftp://127.0.0.1/")}, "\"ftp\" not supported"},
        {{Url("/echo"), "GET /x"}, "no HTTP method"},
        {{Url("/echo"), "GET", {{"X\r\nY", "1"}}}, "line break"},
        {{Url("/echo"), "GET", {{"X", "1\nY: 2"}}}, "line break"},
        {{Url("/echo"), "POST", {}, "", "a\r\nY: 2"}, "line break"},
        {{fmt::format("http://127.0.0.1:{}/", FreePort())}, "connect"},
        {{.Url = Url("/announce?length=1"), .ResponseTimeout = std::chrono::milliseconds(50)}, "timed out"},
    };
    for (const auto& [request, failure] : cases)
        EXPECT_THAT(FailureOf(request), HasSubstr(failure)) << request.Url;
}

TEST_F(HttpClient, TheCallerCanEndATransfer)
{
    std::int64_t announced = 0;
    const auto refused =
        SendHttpRequest({.Url = Url("/announce?length=5000000000"), .OnReceive = [&](auto ALength, auto) {
                             announced = ALength;
                             return false;
                         }});
    EXPECT_TRUE(refused.Aborted);
    EXPECT_EQ(refused.StatusCode, 200);
    EXPECT_EQ(announced, 5'000'000'000);

    EXPECT_THROW(SendHttpRequest({.Url = Url("/endless"), .OnBody = [](auto) { throw EAbort("enough"); }}), EAbort);
}

TEST_F(HttpClient, DistrustsASelfSignedCertificate)
{
    const TScratchFolder folder;
    const auto key = folder.Path("key.pem"), certificate = folder.Path("certificate.pem");
    ASSERT_TRUE(RunAndCapture({"openssl",
                               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                                key, "-out", certificate}})
                    .Succeeded());
    const TServerProcess secure(NodeProgram(), {Script(), key, certificate});
    EXPECT_THAT(FailureOf({fmt::format("https://localhost:{}/echo", secure.Port())}), HasSubstr("certificate"));
}

} // namespace
} // namespace Kelm::Testing
