// What the person lets a project do that came from elsewhere. A file beside a project or group can name code for the
// IDE to load, and such a project may be a download or a colleague's checkout; so the IDE asks first. The answer is
// the person's own: no tool can give it.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

enum TTrustAnswer {
    taAllowed,
    taRefused,
    /// There is no person to ask, as in a headless IDE.
    taNobodyToAsk
};

struct IOTATrustServices : virtual IInterface
{
    static constexpr TGuid Iid{"{757AF555-264C-44EF-8C9A-AD64432EB954}"};

    /// Whether the IDE may load the database client library that a connection file beside a project or group names.
    /// Asks the person and waits for the answer; a yes holds for the rest of the run, for this file and this library
    /// path alone. A no is not kept, so the next attempt asks again.
    virtual TTrustAnswer TrustClientLibrary(const std::string& AConnectionFile, const std::string& ALibrary) = 0;
};

} // namespace Kelm
