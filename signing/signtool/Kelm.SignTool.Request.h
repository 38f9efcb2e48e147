// What one call of our signtool asks for, read from its arguments as Windows' signtool takes them.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelm::SignTool {

/// A refusal, printed after "SignTool Error: ".
struct ESignToolError : Exception
{
    using Exception::Exception;
};

struct TSignRequest
{
    std::string Digest = "sha256";
    std::string TimestampUrl;
    std::string TimestampDigest;
    std::string Sha1;
    std::string CertificateFile;
    std::string Provider;
    std::string Container; ///< Without the PIN.
    std::optional<std::string> Pin;
    std::optional<std::string> Password;
    std::string Library;
    std::string LibraryMetadata;
    std::string Description;
    std::string Url;
    std::vector<std::string> Files;
};

struct TVerifyRequest
{
    bool DefaultAuthenticodePolicy = false; ///< "/pa"
    bool RequireTimestamp = false;          ///< "/tw"
    std::vector<std::string> Files;
};

/// AArguments follow the command word. Throws ESignToolError.
TSignRequest ReadSignRequest(const std::vector<std::string>& AArguments);
TVerifyRequest ReadVerifyRequest(const std::vector<std::string>& AArguments);

/// "[{{PIN}}]=container" gives the PIN and the container; any other text is the container alone. The PIN ends at the
/// last "}}]=", so a PIN may hold that text itself.
std::pair<std::optional<std::string>, std::string> SplitContainer(const std::string& AValue);

} // namespace Kelm::SignTool
