// The wordings of what the HTTP request tool refuses, and of why the HTTP client refused or gave up a request: answers
// carry the English, and the Kelm tab reads it back in its language through `HttpErrorText`. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/http/HttpClient.Reasons.h"

namespace Kelm::Mcp {

namespace HttpErrors {

/// The limit in MiB.
inline constexpr Loc::TWording BodyTooLarge{"HttpError.BodyTooLarge",
                                            "the response body is larger than the limit of %s; reading stopped there"};
inline constexpr Loc::TWording Method{
    "HttpError.Method",
    "Error: method \"%s\" is not supported - nothing was sent. Valid values: GET, POST, PUT, DELETE"};
inline constexpr Loc::TWording Headers{"HttpError.Headers",
                                       "Error: headers must be a JSON object {\"key\":\"value\"} - nothing was sent"};
/// The header's name.
inline constexpr Loc::TWording HeaderType{
    "HttpError.HeaderType",
    "Error: the value of the header %s must be a text, a number or true or false - nothing was sent"};
inline constexpr Loc::TWording Body{
    "HttpError.Body",
    "Error: a body is only sent with POST or PUT - nothing was sent. Remove \"body\" or use POST/PUT"};
/// The status, the size announced in bytes and in MiB, and the limit in MiB.
inline constexpr Loc::TWording Announced{
    "HttpError.Announced",
    "Error: the response (status %d) announces a body of %d bytes (%s) by Content-Length, larger than the limit of %s "
    "- the body was not fetched"};

// What the HTTP client refuses before the server is asked, or where the request was given up.
inline constexpr Loc::TWording HeaderName{"HttpError.HeaderName", HttpReasons::HeaderName};
inline constexpr Loc::TWording HeaderValue{"HttpError.HeaderValue", HttpReasons::HeaderValue};
inline constexpr Loc::TWording GivenUp{"HttpError.GivenUp", HttpReasons::GivenUp};
inline constexpr Loc::TWording Scheme{"HttpError.Scheme", HttpReasons::Scheme};
inline constexpr Loc::TWording NoMethod{"HttpError.NoMethod", HttpReasons::Method};

inline constexpr Loc::TWording All[] = {BodyTooLarge, Method,      Headers, HeaderType, Body,    Announced,
                                        HeaderName,   HeaderValue, GivenUp, Scheme,     NoMethod};

} // namespace HttpErrors

/// An error of the HTTP request tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual HttpErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
