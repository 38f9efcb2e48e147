/*
 * Checks the access rules and the client probe by direct calls, without a server or a socket. Both
 * report through a TTransportLog whose sinks append to one list of lines, so a test compares the
 * returned value and then the exact lines in their order. The probe tests feed raw JSON text
 * through Observe, which parses it and hands it to a probe that remembers names by session. Each
 * test gets a fresh log and probe, so what one test sends is unknown to the next.
 */
#include "mcp/transport/Kelm.MCP.DLL.Access.h"
#include "mcp/transport/Kelm.MCP.DLL.Probe.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class TLoggingFixture : public testing::Test
{
protected:
    TLoggingFixture()
    {
        const auto record = [this](const std::string& ALine) { FLines.push_back(ALine); };
        // The four sinks are the same recorder, so these tests see the text and order of the lines
        // but not their level.
        FLog->SetSinks({record, record, record, record});
    }

    // Declared before FLog and so destroyed after it, because the sinks in the log write into this
    // list.
    std::vector<std::string> FLines;
    std::shared_ptr<TTransportLog> FLog = std::make_shared<TTransportLog>();
};

using AccessCheck = TLoggingFixture;

TEST_F(AccessCheck, AdmitsOnlyLoopbackPeers)
{
    // Accepted are the whole 127.x.x.x range, surrounding blanks, brackets, the long form of ::1,
    // a zone suffix such as %3, and IPv4 mapped into IPv6 in either case.
    for (auto peer : {"127.0.0.1", " 127.255.255.254 ", "::1", "[::1]", "::FFFF:127.0.0.1", "0:0:0:0:0:0:0:1", "::1%3"})
        EXPECT_TRUE(IsLoopbackAddress(peer)) << peer;
    // Near misses: too few or too many parts, a part above 255, a stray letter, and "::", which is
    // the unspecified address and not loopback.
    for (auto peer : {"10.0.0.1", "128.0.0.1", "127.0.0", "127.0.0.1.5", "127.0.0.256", "127.0.0.x1", "::", "[", ""})
        EXPECT_FALSE(IsLoopbackAddress(peer)) << peer;

    for (auto peer : {"10.0.0.1", "0.0.0.0"})
        EXPECT_FALSE(CheckAccess({peer, "POST", "/mcp", {{"Host", "localhost"}}, ""}, *FLog));
    EXPECT_THAT(FLines,
                ElementsAre("Access denied (not local): 10.0.0.1 /mcp", "Access denied (not local): <unknown> /mcp"));
}

TEST_F(AccessCheck, RefusesWebPagesFromElsewhere)
{
    // The peer is loopback in each call, which leaves Host and Origin to decide.
    const auto admits = [&](const std::string& AHost, const std::string& AOrigin) {
        return CheckAccess({"127.0.0.1", "POST", "/mcp", {{"host", AHost}, {"origin", AOrigin}}, ""}, *FLog);
    };
    for (const std::string host : {"localhost", "LocalHost:8080", "127.0.0.1:8080", "[::1]", "[::1]:8080"})
        EXPECT_TRUE(admits(host, "http://" + host)) << host;
    // These names begin with a local name, hide it before an "@" as user information, or use an
    // encoded dot. Comparing only the start of the name would let them in.
    for (const std::string host : {"evil.example", "localhost.evil.example", "127.0.0.1.evil.example:80", "",
                                   "localhost:80@evil.example", "127.0.0.1%2eevil.example"}) {
        // Each name is tried as Host beside a good Origin and then as Origin beside a good Host,
        // so either header has to refuse on its own.
        EXPECT_FALSE(admits(host, "http://localhost")) << host;
        EXPECT_FALSE(admits("localhost", "https://" + host)) << host;
    }
    // Browsers send the word null as Origin for pages without a proper one, such as sandboxed
    // frames.
    EXPECT_FALSE(admits("localhost", "null"));
    EXPECT_FALSE(CheckAccess({"127.0.0.1", "POST", "/mcp", {}, ""}, *FLog));
}

class ClientProbe : public TLoggingFixture
{
protected:
    std::string Observe(const std::string& ASession, std::string_view AText)
    {
        return FProbe.Observe(ASession, TMcpMessage::Parse(AText));
    }

    TClientProbe FProbe{FLog};
};

TEST_F(ClientProbe, LogsTheFirstMessageAndFirstCallOnceAndRemembersTheName)
{
    // The returned name is trimmed, while the log shows it as sent: " x" gives "client= x/?", with
    // "?" for the missing version.
    EXPECT_EQ(Observe("s", R"({"method":"initialize","params":{"protocolVersion":"V","clientInfo":{"name":" x"},)"
                           R"("capabilities":{}}})"),
              "x");
    // None of these messages carries a client name, so "x" comes from the session. "Tools/Call"
    // counts as the first call despite its case, and the later "tools/call" logs nothing: four
    // messages, two lines.
    for (auto text : {R"({"method":"ping"})", R"({"method":"Tools/Call","params":{"name":"t","task":{}}})",
                      R"({"method":"tools/call"})"})
        EXPECT_EQ(Observe("s", text), "x");
    EXPECT_THAT(FLines, ElementsAre("client probe [s] first message: method=initialize protocol=V client= x/? "
                                    "extensions=none meta=none",
                                    "client probe [s] tools/call: tool=t progressToken=absent task=present meta=none"));
}

TEST_F(ClientProbe, ReadsStatelessClientsFromMetaAndKeepsThemApart)
{
    // An empty session id marks a stateless client, whose name and version are read from _meta.
    // This message is both a first message and a first call, so it accounts for both expected
    // lines.
    EXPECT_EQ(Observe("", R"({"method":"tools/call","params":{"_meta":{"progressToken":1,)"
                          R"("io.modelcontextprotocol/protocolVersion":"V",)"
                          R"("io.modelcontextprotocol/clientInfo":{"name":"x","version":"2"},)"
                          R"("io.modelcontextprotocol/clientCapabilities":{"extensions":{"a":{},"b":{}}}}}})"),
              "x");
    // Without _meta the name is empty: nothing is carried over from the previous stateless
    // message, which may have come from another client. No further line is logged either.
    EXPECT_EQ(Observe("", R"({"method":"tools/call"})"), "");
    const std::string meta = "meta=progressToken,io.modelcontextprotocol/protocolVersion,"
                             "io.modelcontextprotocol/clientInfo,io.modelcontextprotocol/clientCapabilities";
    EXPECT_THAT(FLines,
                ElementsAre("client probe [stateless] first message: method=tools/call protocol=V client=x/2 "
                            "extensions=a,b " +
                                meta,
                            "client probe [stateless] tools/call: tool=- progressToken=present task=absent " + meta));
}

TEST_F(ClientProbe, QuotesOnlyTheStartOfWhatAClientSends)
{
    // A million characters per field, so that a missing limit shows at once.
    const auto longer = [](char AChar) { return std::string(1'000'000, AChar); };
    auto names = TJson::Object();
    for (int i = 0; i < 1000; ++i)
        names.Add(fmt::format("e{:04}", i), TJson::Object());
    const auto message = TJson::Object(
        {{"method", "initialize"},
         {"params", TJson::Object({{"protocolVersion", longer('p')},
                                   {"clientInfo", TJson::Object({{"name", longer('n')}, {"version", longer('v')}})},
                                   {"capabilities", TJson::Object({{"extensions", names}})},
                                   {"_meta", names}})}});
    // The returned name keeps 200 characters, whereas the log below keeps 100 of each single value
    // and 300 of each list of names.
    EXPECT_EQ(Observe("s", message.ToString()), std::string(200, 'n') + "...");
    const auto joined = [&] {
        TStringArray all;
        for (const auto& member : names.Members())
            all.push_back(member.Name);
        // A name and its comma take 6 characters, so the 300 that are kept hold e0000 to e0049.
        // The same object serves as extensions and as _meta, hence one string for both.
        return Join(all, ",").substr(0, 300) + "...";
    }();
    EXPECT_THAT(FLines, ElementsAre(fmt::format("client probe [s] first message: method=initialize protocol={}... "
                                                "client={}.../{}... extensions={} meta={}",
                                                std::string(100, 'p'), std::string(100, 'n'), std::string(100, 'v'),
                                                joined, joined)));
}

TEST_F(ClientProbe, AnUnreadableMessageIsNotTheFirst)
{
    // This text breaks off in the middle of an object. It leaves no "first message" line, so the
    // next message still gets one.
    Observe("s", R"({"clientInfo")");
    // An array parses but has none of the fields. It still counts as the first message, with "-"
    // or "none" in each place.
    Observe("s", "[]");
    EXPECT_THAT(FLines,
                ElementsAre(StartsWith("client probe failed: "), StartsWith("client name not readable: "),
                            "client probe [s] first message: method=- protocol=- client=- extensions=none meta=none"));
}

TEST_F(ClientProbe, ForgetsTheOldestSessionBeyondItsLimit)
{
    // The loop runs to MaxSessions inclusive, one session more than the limit, so the last one
    // pushes out session 0.
    for (std::size_t i = 0; i <= TClientProbe::MaxSessions; ++i)
        Observe(std::to_string(i), R"({"params":{"clientInfo":{"name":"x"}}})");
    // Session 1 is asked before session 0, because observing the forgotten 0 enters it anew and
    // could push out 1. "{}" brings no name, so the answer can only come from memory.
    EXPECT_EQ(Observe("1", "{}"), "x");
    EXPECT_EQ(Observe("0", "{}"), "");
}

} // namespace
} // namespace Kelm::Mcp
