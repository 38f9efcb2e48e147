/*
 * Decides whether an HTTP request comes from this machine. CheckAccess asks ForeignPart for the
 * first thing about the request that is not local: the peer address first, then the Host and
 * Origin headers. Whatever is found is logged with the request's target, and the request is
 * refused. No state is kept between calls.
 */
#include "mcp/transport/Kelm.MCP.DLL.Access.h"

#include "platform/runtime/Text.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Mcp {
namespace {

bool IsDecimal(std::string_view AText)
{
    return !AText.empty() && std::ranges::all_of(AText, IsAsciiDigit);
}

bool IsOctet(std::string_view AText)
{
    // The default of 256 lies just outside the range, so digits that do not convert are refused
    // like "256" itself.
    return IsDecimal(AText) && StrToIntDef(AText, 256) <= 255;
}

// A name or address, with or without a port.
bool IsLoopbackHost(std::string_view AHost)
{
    // Only digits after the last colon count as a port: "localhost:8080" becomes "localhost" and
    // "[::1]:80" becomes "[::1]", while "[::1]" stays whole because "1]" is no number.
    if (const auto colon = AHost.rfind(':'); colon != std::string_view::npos && IsDecimal(AHost.substr(colon + 1)))
        AHost = AHost.substr(0, colon);
    // What follows a "%" would pass for a zone index, as in "127.0.0.1%2eexample.org".
    return SameText(AHost, "localhost") || (!Contains(AHost, "%") && IsLoopbackAddress(AHost));
}

bool IsLoopbackOrigin(std::string_view AOrigin)
{
    // An origin without a scheme, such as the "null" that browsers send for opaque origins, is
    // foreign.
    const auto separator = AOrigin.find("://");
    return separator != std::string_view::npos && IsLoopbackHost(AOrigin.substr(separator + 3));
}

// What makes the request foreign; nothing for a local one.
std::optional<std::string> ForeignPart(const TMcpHttpRequest& ARequest)
{
    const auto& peer = ARequest.RemoteAddress;
    if (peer.empty() || peer == "0.0.0.0" || peer == "::")
        return "<unknown>";
    if (!IsLoopbackAddress(peer))
        return peer;
    if (!ARequest.Header("Host"))
        return "Host=<unknown>";
    // Walks the whole header list, so that a repeated Host or Origin is checked each time. A
    // missing Origin is accepted, a missing Host is not.
    for (const auto& [name, value] : ARequest.Headers) {
        if (SameText(name, "Host") && !IsLoopbackHost(value))
            return "Host=" + value;
        if (SameText(name, "Origin") && !IsLoopbackOrigin(value))
            return "Origin=" + value;
    }
    return std::nullopt;
}

} // namespace

bool IsLoopbackAddress(std::string_view AAddress)
{
    constexpr std::string_view mappedIpv4 = "::ffff:";
    auto address = TrimView(AAddress);
    if (address.starts_with('[') && address.ends_with(']'))
        address = address.substr(1, address.size() - 2);
    address = address.substr(0, address.find('%'));
    if (StartsWithText(address, mappedIpv4) && Contains(address, "."))
        address.remove_prefix(mappedIpv4.size());
    if (address == "::1" || address == "0:0:0:0:0:0:0:1")
        return true;

    const auto octets = Split(address, '.');
    return octets.size() == 4 && octets.front() == "127" && std::ranges::all_of(octets, IsOctet);
}

bool CheckAccess(const TMcpHttpRequest& ARequest, const TTransportLog& ALog)
{
    const auto foreign = ForeignPart(ARequest);
    if (foreign)
        ALog.Warning(fmt::format("Access denied (not local): {} {}", *foreign, ARequest.Target));
    return !foreign;
}

} // namespace Kelm::Mcp
