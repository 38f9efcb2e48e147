/*
 * Turns one HTTP request into one MCP answer. A POST body is parsed, given a context with its
 * session and protocol version, and passed on as a stateless call, a call in a session or a batch;
 * all three run their methods through Execute. GET opens a stream for an existing session and
 * DELETE ends that session. An ERpcError from a running method becomes an answer with the error in
 * its body, while one thrown around it ends in Refusal with an HTTP error status.
 */
#include "platform/mcp/Endpoint.h"

#include "platform/mcp/JsonRpc.h"
#include "platform/mcp/Methods.h"
#include "platform/mcp/Versions.h"
#include "platform/mcp/http/MediaTypes.h"
#include "platform/mcp/http/RequestReader.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::McpServing {
namespace {

// For what is wrong with a request before any method is looked up.
TResponse Refusal(const TJson& AId, const ERpcError& AError)
{
    // Only an unknown session gives 404. A body that does not parse, an unsupported version or a
    // malformed batch gives 400.
    return JsonResponse(AError.Code == rpcSessionNotFound ? 404 : 400, ErrorText(AId, AError));
}

TResponse MethodNotAllowed(const char* AAllowed)
{
    auto response = PlainResponse(405);
    response.Headers.emplace_back("Allow", AAllowed);
    return response;
}

TResponse Accepted()
{
    return {.Status = 202};
}

// Before anything runs: a body that is not JSON, or a client that can read neither kind of answer.
std::optional<int> MediaRefusal(const TMcpHttpRequest& ARequest)
{
    const auto* contentType = ARequest.Header("Content-Type");
    if (!contentType || !IsJsonMediaType(*contentType))
        return 415;
    const auto* accept = ARequest.Header("Accept");
    // A missing Accept header is no obstacle, unlike a missing Content-Type, and one of the two
    // types is enough.
    if (accept && !AcceptsMediaType(*accept, "application/json") && !AcceptsMediaType(*accept, "text/event-stream"))
        return 406;
    return std::nullopt;
}

bool IsInitialize(const TJson& AMessage)
{
    // A message that names this method but is no request does not count, so it begins no session.
    return AMessage["method"].AsString() == "initialize" && IsRequest(AMessage);
}

/// Refuses the message at APlace ("" for a lone one, "[2]" in a batch) when one of its strings held an unpaired
/// surrogate: the parser put U+FFFD in its place, and the call would run with a text that nobody sent.
void RefuseLoneSurrogates(const std::vector<std::string>& APaths, std::string_view APlace)
{
    for (const auto& path : APaths) {
        if (!path.starts_with(APlace))
            continue;
        auto where = std::string_view(path).substr(APlace.size());
        if (!APlace.empty() && !where.empty() && where.front() != '.' && where.front() != '[')
            continue; // "[1]" is no start of "[12]".
        if (where.starts_with('.'))
            where.remove_prefix(1);
        // For the place "[2]", the path "[2].params.name" has become "params.name" here and is
        // reported as "name"; "params[0]" is reported as "[0]". The length check leaves "params"
        // itself whole and keeps where[6] within the text.
        const bool inParams = where == "params" || where.starts_with("params.") || where.starts_with("params[");
        if (inParams && where.size() > 7)
            where.remove_prefix(where[6] == '.' ? 7 : 6);
        const auto text = fmt::format("\"{}\" holds an unpaired surrogate, an escape from \\ud800 to \\udfff without "
                                      "its partner, which no text can hold - nothing was executed",
                                      where.empty() ? "message" : where);
        // The first matching path ends the search. A bad string outside params, such as in the
        // method's name, makes the whole request invalid rather than its parameters.
        throw inParams ? ERpcError(rpcInvalidParams, "Invalid params: " + text)
                       : ERpcError(rpcInvalidRequest, "Invalid request: " + text);
    }
}

} // namespace

// ACore has been moved from when the limits are needed, so they are read through FCore, which must
// be declared before FStreams and FSessions.
TEndpoint::TEndpoint(std::shared_ptr<const TServerCore> ACore, std::string APath)
    : FCore(std::move(ACore)), FPath(std::move(APath)), FStreams(FCore->Options.Limits),
      FSessions(FCore->Options.Limits.Sessions, FCore->Options.Limits.UnsubscribedResources)
{}

// A large body takes a while to arrive; its session is in use meanwhile, and no burst of new ones may end it.
std::shared_ptr<const void> TEndpoint::Arriving(const TMcpHttpRequest& AHeader)
{
    // Access is decided before the session is marked as in use, so a refused request cannot keep a
    // session alive.
    if (FCore->Options.OnAccess && !FCore->Options.OnAccess(AHeader))
        throw EHttpRefusal{403};
    const auto* session = AHeader.Header(McpHeader::SessionId);
    // The session counts as in use for as long as the caller holds this pointer. It is null when
    // the request names no session.
    return session ? std::make_shared<const TSessions::TUse>(FSessions, *session) : nullptr;
}

TResponse TEndpoint::Handle(TMcpHttpRequest& ARequest)
{
    // Without a query, find gives npos and the whole target is compared. With the path "/mcp",
    // "/mcp?x=1" matches, but "/mcp/" does not.
    if (ARequest.Target.compare(0, ARequest.Target.find('?'), FPath) != 0)
        return PlainResponse(404);
    if (ARequest.Method == "POST") {
        if (const auto refusal = MediaRefusal(ARequest))
            return PlainResponse(*refusal);
        return HandlePost(ARequest);
    }
    // GET and DELETE act on a session, so without one POST is all that is left.
    if (!ARequest.Header(McpHeader::SessionId))
        return MethodNotAllowed("POST");
    if (ARequest.Method == "GET" || ARequest.Method == "DELETE")
        return HandleSessionRequest(ARequest);
    return MethodNotAllowed("GET, POST, DELETE");
}

void TEndpoint::ConnectionEnded(const std::string& AReason)
{
    if (FCore->Options.OnConnectionEnded)
        FCore->Options.OnConnectionEnded(AReason);
}

void TEndpoint::Failed(const std::string& AMessage)
{
    if (FCore->Options.OnError)
        FCore->Options.OnError(AMessage);
}

// Reaches both kinds of listener: streams attached to sessions, and those opened by a stateless
// "subscriptions/listen".
void TEndpoint::Broadcast(std::string_view AMethod, const TJson& AParams)
{
    FSessions.Broadcast(AMethod, AParams);
    FSubscriptions.Broadcast(AMethod, AParams);
}

void TEndpoint::EndStreams()
{
    // Subscriptions come first, as their final result still needs an open stream.
    FSubscriptions.Finish(Completed(TJson::Object(), *FCore));
    FStreams.CloseAll();
}

TResponse TEndpoint::HandlePost(TMcpHttpRequest& ARequest)
{
    // A body that does not parse is noted in ParseError and reported only further down, so
    // OnMessage sees it too, and an unknown session is refused before a bad body is.
    auto message = TMcpMessage::Parse(ARequest.Body, FCore->Options.Limits.JsonValues);
    const auto& json = message.Json;
    try {
        auto context = ContextFor(ARequest, json);
        // Keeps the session in use until the answer is built, including one that ContextFor has
        // just begun for an initialize.
        const TSessions::TUse use(FSessions, context.SessionId);
        if (FCore->Options.OnMessage)
            FCore->Options.OnMessage(context, message);
        // A large body would be held twice, as text and as parsed, while the call runs.
        message.Text = {};
        // Swapping with a temporary gives the buffer back, where clear() would keep its capacity.
        // The parsed message does not depend on it, but ARequest.Body is empty from here on.
        std::string().swap(ARequest.Body);

        if (!message.ParseError.empty())
            throw ERpcError(rpcParseError, "Parse error: " + message.ParseError);
        if (json.IsArray())
            return AnswerBatch(context, json, message.LoneSurrogates);
        // A notification, for one, is acknowledged with 202 and goes no further than OnMessage.
        if (!IsRequest(json))
            return Accepted();
        // Caught here so that the client gets 200 with the error in the body, as for a failed
        // call; the outer handler would answer 400.
        try {
            RefuseLoneSurrogates(message.LoneSurrogates, "");
        } catch (const ERpcError& error) {
            return JsonResponse(200, ErrorText(IdOf(json), error));
        }
        return context.IsStateless() ? AnswerStateless(context, json) : AnswerInSession(context, json);
    } catch (const ERpcError& error) {
        return Refusal(IdOf(json), error);
    }
}

TResponse TEndpoint::HandleSessionRequest(const TMcpHttpRequest& ARequest)
{
    try {
        // Throws for an unknown session, so neither DELETE nor GET goes on with one.
        const auto session = ContextFromHeaders(ARequest).SessionId;
        if (ARequest.Method == "DELETE") {
            FSessions.End(session);
            return {};
        }
        auto stream = FStreams.Open();
        FSessions.Attach(session, stream);
        return StreamResponse(std::move(stream));
    } catch (const ERpcError& error) {
        return Refusal({}, error);
    }
}

TMcpRequestContext TEndpoint::ContextFor(const TMcpHttpRequest& ARequest, const TJson& AMessage)
{
    // Checked first, so a message that claims to be stateless never begins a session, even if its
    // method is initialize.
    if (ClaimsStateless(ARequest, AMessage))
        return {.Http = ARequest, .ProtocolVersion = std::string(McpStatelessVersion)};
    if (!IsInitialize(AMessage))
        return ContextFromHeaders(ARequest);
    // A session id sent along with initialize is not looked at: each such request begins a new
    // session.
    const auto version = NegotiateVersion(AMessage["params"]["protocolVersion"].AsString());
    return {ARequest, FSessions.Begin(version), std::string(version)};
}

// A request may come without a session; it then has no stream and nothing is remembered for it.
TMcpRequestContext TEndpoint::ContextFromHeaders(const TMcpHttpRequest& ARequest)
{
    // The version starts as the default, gives way to the session's, and that in turn to the one
    // in the request's header. The header counts for this request alone and leaves the session's
    // version as it is.
    TMcpRequestContext context{.Http = ARequest, .ProtocolVersion = std::string(DefaultVersion)};
    if (const auto* id = ARequest.Header(McpHeader::SessionId)) {
        context.SessionId = *id;
        context.ProtocolVersion = FSessions.ProtocolVersion(*id);
        if (context.ProtocolVersion.empty())
            throw ERpcError(rpcSessionNotFound, "Session not found");
    }
    if (const auto* version = ARequest.Header(McpHeader::ProtocolVersion)) {
        if (!IsHandshakeVersion(*version))
            throw UnsupportedVersion(*version);
        context.ProtocolVersion = *version;
    }
    return context;
}

TResponse TEndpoint::AnswerStateless(const TMcpRequestContext& AContext, const TJson& ARequest)
{
    // What this check or Listen throws passes Execute by and reaches HandlePost, which answers
    // with an HTTP error instead of 200.
    CheckStatelessRequest(AContext.Http, ARequest);
    return ARequest["method"].AsString() == "subscriptions/listen" ? Listen(ARequest) : Execute(AContext, ARequest);
}

TResponse TEndpoint::AnswerInSession(const TMcpRequestContext& AContext, const TJson& ARequest)
{
    auto response = Execute(AContext, ARequest);
    // The header is added whether initialize succeeded or failed, and no other method's answer
    // carries it.
    if (IsInitialize(ARequest))
        response.Headers.emplace_back(McpHeader::SessionId, AContext.SessionId);
    return response;
}

TResponse TEndpoint::AnswerBatch(const TMcpRequestContext& AContext, const TJson& ABatch,
                                 const std::vector<std::string>& ALoneSurrogates)
{
    // Errors thrown before the loop refuse the whole batch with 400; those inside it take up one
    // answer each, and the other messages still run.
    if (AContext.ProtocolVersion != DefaultVersion)
        throw ERpcError(rpcInvalidRequest, "Invalid request: protocol " + AContext.ProtocolVersion + " has no batches");
    if (ABatch.Count() == 0 || ABatch.Count() > FCore->Options.Limits.BatchMessages)
        throw ERpcError(rpcInvalidRequest, "Invalid request: the batch is empty or too long");

    TStringArray answers;
    for (size_t index = 0; const auto& message : ABatch.Items()) {
        try {
            // ContextFor begins a session only for a lone initialize, so one inside a batch would
            // have none of its own.
            if (IsInitialize(message))
                throw ERpcError(rpcInvalidRequest, "Invalid request: initialize cannot be part of a batch");
            if (IsRequest(message)) {
                RefuseLoneSurrogates(ALoneSurrogates, fmt::format("[{}]", index));
                // Only the body is kept. The status that Execute chose is dropped, as the batch
                // has a single one.
                answers.push_back(Execute(AContext, message).Body);
            }
        } catch (const ERpcError& error) {
            answers.push_back(ErrorText(IdOf(message), error));
        }
        // Counts messages that get no answer as well, since the paths number them by their place:
        // after one notification, the first request is "[1]".
        ++index;
    }
    // The answers are finished JSON texts, so joining them with commas in brackets gives a valid
    // array. A batch of notifications alone has none and gets 202.
    return answers.empty() ? Accepted() : JsonResponse(200, "[" + Join(answers, ",") + "]");
}

TResponse TEndpoint::Listen(const TJson& ARequest)
{
    const auto& filter = ARequest["params"]["notifications"];
    // A missing filter is refused here as well, before a stream is opened for it.
    if (!filter.IsObject())
        throw ERpcError(rpcInvalidParams, "Invalid params: \"notifications\" must be an object");
    auto stream = FStreams.Open();
    FSubscriptions.Add(ARequest["id"], filter, stream);
    return StreamResponse(std::move(stream));
}

TResponse TEndpoint::Execute(const TMcpRequestContext& AContext, const TJson& ARequest)
{
    try {
        const auto result = Dispatch(ARequest["method"].AsString(), {*FCore, FSessions, AContext, ARequest["params"]});
        return JsonResponse(200, ResultText(ARequest["id"], result));
    } catch (const ERpcError& error) {
        // Inside a session, or without one in a handshake version, an unknown method is still a
        // 200 with the error in the body; only stateless calls turn it into 404. Exceptions other
        // than ERpcError pass through to the caller.
        const bool notFound = AContext.IsStateless() && error.Code == rpcMethodNotFound;
        return JsonResponse(notFound ? 404 : 200, ErrorText(ARequest["id"], error));
    }
}

} // namespace Kelm::McpServing
