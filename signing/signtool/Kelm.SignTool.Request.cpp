/*
 * Reads signtool-style command lines into request structures. Both readers register their options
 * with a TArgumentWalk, whose Run fills the request through the registered callbacks and returns
 * the remaining arguments as files; what depends on several options is checked only after that.
 * Bad input ends in ESignToolError.
 */
#include "signing/signtool/Kelm.SignTool.Request.h"

#include "platform/runtime/Text.h"

#include <functional>
#include <map>

namespace Kelm::SignTool {
namespace {

/// Paths here begin with "/" too: one that holds a further "/" is taken for a file, as no option name does.
bool IsOption(const std::string& AArgument)
{
    // "/fd" is an option, "/home/a.exe" a file; a lone "/" or "-" counts as a file too.
    return AArgument.size() > 1 && (AArgument[0] == '/' || AArgument[0] == '-') &&
           AArgument.find('/', 1) == std::string::npos;
}

/// Walks the arguments: options with a value take the next one, the rest are files.
class TArgumentWalk
{
public:
    using TTaker = std::function<void(const std::string&)>;

    // Names are kept in lower case because Run lowers the argument before it looks it up;
    // registering a name twice keeps the first callback.
    void Value(std::string_view AName, TTaker ATaker) { FValues.emplace(LowerCase(AName), std::move(ATaker)); }
    void Switch(std::string_view AName, std::function<void()> ASetter)
    {
        FSwitches.emplace(LowerCase(AName), std::move(ASetter));
    }

    std::vector<std::string> Run(const std::vector<std::string>& AArguments) const
    {
        std::vector<std::string> files;
        for (std::size_t index = 0; index < AArguments.size(); ++index) {
            const auto& argument = AArguments[index];
            if (!IsOption(argument)) {
                files.push_back(argument);
                continue;
            }
            const auto name = LowerCase(argument.substr(1));
            if (const auto value = FValues.find(name); value != FValues.end()) {
                if (index + 1 >= AArguments.size())
                    throw ESignToolError("Missing parameter for the option " + argument + ".");
                // The next argument is taken unseen, even if it looks like an option, because a
                // value may start with "/" or "-": "/d /v" sets the description to "/v".
                value->second(AArguments[++index]);
            } else if (const auto flag = FSwitches.find(name); flag != FSwitches.end()) {
                flag->second();
            } else {
                throw ESignToolError("Invalid option: " + argument);
            }
        }
        if (files.empty())
            throw ESignToolError("Missing filename.");
        return files;
    }

private:
    std::map<std::string, TTaker> FValues;
    std::map<std::string, std::function<void()>> FSwitches;
};

} // namespace

std::pair<std::optional<std::string>, std::string> SplitContainer(const std::string& AValue)
{
    // Searched from the end, so a PIN may itself hold "}}]=". In "[{{1234}}]=key" it is found at
    // 7: the four characters from 3 are the PIN, the rest from 11 the container. "[{{}}]=key"
    // gives an empty PIN, not a missing one.
    const auto end = AValue.rfind("}}]=");
    if (!AValue.starts_with("[{{") || end == std::string::npos || end < 3)
        return {std::nullopt, AValue};
    return {AValue.substr(3, end - 3), AValue.substr(end + 4)};
}

TSignRequest ReadSignRequest(const std::vector<std::string>& AArguments)
{
    TSignRequest request;
    TArgumentWalk walk;
    // The callbacks hold references into request, so it must outlive their use by the walk. An
    // option given twice keeps its last value.
    const auto into = [](std::string& AField) { return [&AField](const std::string& AValue) { AField = AValue; }; };
    walk.Value("fd", into(request.Digest));
    walk.Value("tr", into(request.TimestampUrl));
    walk.Value("td", into(request.TimestampDigest));
    walk.Value("sha1", into(request.Sha1));
    walk.Value("f", into(request.CertificateFile));
    walk.Value("csp", into(request.Provider));
    walk.Value("kc",
               [&](const std::string& AValue) { std::tie(request.Pin, request.Container) = SplitContainer(AValue); });
    walk.Value("p", [&](const std::string& AValue) { request.Password = AValue; });
    walk.Value("dlib", into(request.Library));
    walk.Value("dmdf", into(request.LibraryMetadata));
    walk.Value("d", into(request.Description));
    walk.Value("du", into(request.Url));
    walk.Switch("v", [] {});
    walk.Switch("debug", [] {});
    request.Files = walk.Run(AArguments);
    if (request.Sha1.empty() && request.CertificateFile.empty() && request.Library.empty())
        throw ESignToolError("No certificates were found that met all the given criteria.");
    // Without /td nothing is compared; with /td but no /fd the empty digest differs and the call
    // is refused.
    if (!request.TimestampDigest.empty() && !SameText(request.TimestampDigest, request.Digest))
        throw ESignToolError("The timestamp digest (/td) must be the file digest (/fd) on this system.");
    return request;
}

TVerifyRequest ReadVerifyRequest(const std::vector<std::string>& AArguments)
{
    TVerifyRequest request;
    TArgumentWalk walk;
    walk.Switch("pa", [&] { request.DefaultAuthenticodePolicy = true; });
    walk.Switch("tw", [&] { request.RequireTimestamp = true; });
    walk.Switch("v", [] {});
    walk.Switch("debug", [] {});
    // Only the four switches above are known here, so a signing option such as "/fd" is refused as
    // invalid.
    request.Files = walk.Run(AArguments);
    return request;
}

} // namespace Kelm::SignTool
