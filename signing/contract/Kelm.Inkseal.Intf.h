// The code-signing services, as other plug-ins get them from the host. Declarations only. Modules are built apart, so
// the order of the operations, of their parameters and of the outcomes is fixed.
//
// One object answers all three interfaces. Main thread only unless noted. A signing operation returns when the run has
// ended and its outcome has been published.
#pragma once

#include "platform/runtime/Interface.h"

#include <cstdint>
#include <string>

namespace Kelm::Inkseal {

enum TInksealOutcome : uint8_t {
    isoSigned,        ///< The file has been replaced by its signed copy.
    isoSkipped,       ///< Signing after a build is off for the project or its configuration.
    isoNotConfigured, ///< The machine's settings or the certificate are not ready.
    isoTargetMissing,
    isoCancelled,
    isoFailed ///< The file is unchanged.
};

/// Published on the main thread at the end of a signing run; after a build, before `BuildProject` returns.
struct IInksealOutcomeEvent : virtual IInterface
{
    static constexpr TGuid Iid{"{4CB9B324-9AF3-4428-85DC-4AE2F3B5C764}"};

    /// As it was requested; the full path for a project's output.
    virtual std::string GetFileName() const = 0;
    /// A project's name without extension, or the name of a single file with it.
    virtual std::string GetRunName() const = 0;
    virtual TInksealOutcome GetOutcome() const = 0;
    /// Empty for `isoSigned`.
    virtual std::string GetReason() const = 0;
    /// The run was started by a tool.
    virtual bool GetUnattended() const = 0;
};

struct IInksealService : virtual IInterface
{
    static constexpr TGuid Iid{"{3D42F58B-66C1-4A48-BDAA-1A5E1F650BDA}"};

    /// Whether this machine can sign now; AReason is empty if it can. Any thread.
    virtual bool IsConfigured(std::string& AReason) = 0;
    /// For a person: the progress dialog stays open after a failure.
    virtual TInksealOutcome SignFile(const std::string& AFileName, const std::string& ADescription,
                                     const std::string& AUrl) = 0;
};

struct IInksealUnattended : virtual IInterface
{
    static constexpr TGuid Iid{"{9729B6D7-D2F7-4B97-A6FC-6063957BC529}"};

    /// The progress dialog closes itself after a failure, which AReason then explains.
    virtual TInksealOutcome SignFileUnattended(const std::string& AFileName, const std::string& ADescription,
                                               const std::string& AUrl, std::string& AReason) = 0;
};

/// AProject names a project of the open group. Each reply holds one JSON object; a failure is its member "error".
struct IInksealProjectConfig : virtual IInterface
{
    static constexpr TGuid Iid{"{8899A6FF-57E7-406A-BD76-13BF5C0AF694}"};

    virtual std::string GetConfig(const std::string& AProject) = 0;
    /// AChanges is the text of a JSON object.
    virtual std::string SetConfig(const std::string& AProject, const std::string& AChanges) = 0;
};

} // namespace Kelm::Inkseal
