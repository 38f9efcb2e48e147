// The stand-in's library, which our signtool loads for "/dlib": it signs the request of one signature through the
// server named in the "/dmdf" file. A failure is explained on one line that begins with "Brassquill:".
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/runtime/Export.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/testing/Brassquill.Client.h"

#include <cstdio>

namespace Kelm::Brassquill {
namespace {

// Returns 1, so that a caller can print the reason and fail in one statement.
int Refuse(const std::string& AReason)
{
    std::printf("Brassquill: %s\n", AReason.c_str());
    // Puts the line out before the 1 reaches the caller, even where stdout is a buffered pipe.
    std::fflush(stdout);
    return 1;
}

int Sign(const std::string& AMetadataFile, const std::string& ARequestFile, const std::string& ASignatureFile)
{
    // A file that cannot be read counts as empty text, and so ends in the same refusal as one
    // without a JSON object.
    const auto metadata = TJson::TryParse(TryReadFileBytes(AMetadataFile).value_or(""));
    if (!metadata || !metadata->IsObject())
        return Refuse("the metadata file cannot be read: " + AMetadataFile);
    const auto server = (*metadata)["Server"].IsString() ? (*metadata)["Server"].AsString() : "";
    const auto alias = (*metadata)["Certificate"].IsString() ? (*metadata)["Certificate"].AsString() : "";
    // Settled before the token lookup, so nothing is sent for such a file.
    if (metadata->Has("ClientCertificate"))
        return Refuse("the login with a client certificate is not available in this client.");
    const auto token = FindToken(server);
    if (!token)
        return Refuse("there is no sign token for " + server + ".");
    // A TimeoutSeconds of 0 or less is turned into 120 by CallServer.
    const auto reply = CallServer(server, "POST", "/api/v1/sign?certificate=" + alias, token,
                                  ReadFileBytes(ARequestFile), (*metadata)["TimeoutSeconds"].AsInt(120));
    if (reply.Status != 200)
        return Refuse(Format("the server refused the signature (HTTP %d): %s", reply.Status, Trim(reply.Body)));
    // Reached with status 200 only: after a refusal the signature file is as it was.
    ReplaceFileBytes(ASignatureFile, reply.Body, TFileAccess::faOwnerOnly);
    return 0;
}

} // namespace
} // namespace Kelm::Brassquill

KELM_EXPORT int BrassquillSign(const char* AMetadataFile, const char* ARequestFile, const char* ASignatureFile)
{
    // FindToken and CallServer can throw, and no such exception may leave through the exported
    // function into the tool.
    try {
        return Kelm::Brassquill::Sign(AMetadataFile, ARequestFile, ASignatureFile);
    } catch (const std::exception& error) {
        return Kelm::Brassquill::Refuse(error.what());
    }
}
