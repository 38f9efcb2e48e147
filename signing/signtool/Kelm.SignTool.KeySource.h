// Where the key of a sign call lies, as osslsigncode is told: a PKCS#12 file, a key file of the store folder, or a key
// on a token through the PKCS#11 engine.
#pragma once

#include "platform/os/TempFolder.h"
#include "signing/signtool/Kelm.SignTool.Request.h"

namespace Kelm::SignTool {

struct TKeyArguments
{
    std::vector<std::string> Arguments;
    std::optional<std::string> Secret; ///< The PIN or password, for "-readpass".
};

/// Files the key needs are written to AScratch. Throws ESignToolError.
TKeyArguments ResolveKey(const TSignRequest& ARequest, const TTempFolder& AScratch);

} // namespace Kelm::SignTool
