// Main-thread work that acts like a person, such as pressing a button. It may sit in a modal dialog for as long as
// nobody answers, so the tool only posts it and then watches. Any thread.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/MainThread.h"

namespace Kelm::Mcp {

/// The job calls its argument once it has checked what it needs and begins to act.
using TPostedJobProc = std::function<void(const TProc& AMarkStarted)>;

struct IPostedJob : virtual IInterface
{
    static constexpr TGuid Iid{"{4C1F7B62-2E8A-4D3B-9F51-7A6E0C2D8B93}"};

    virtual bool Started() const = 0;
    virtual bool Finished() const = 0;
    /// Empty unless the job has failed.
    virtual std::string Error() const = 0;
};

/// A failure after the start is also shown to the user, as that of the IDE's own command would be.
TRef<IPostedJob> PostIdeJob(TPostedJobProc AJob);

} // namespace Kelm::Mcp
