/*
 * Runs a job on the main thread while the caller keeps an object whose atomic flags tell from any
 * thread whether it has started, finished or failed.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.Post.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "platform/ui/Application.h"

namespace Kelm::Mcp {

namespace {

class TPostedJob : public TInterfacedObject<IPostedJob>
{
public:
    bool Started() const override { return FStarted; }
    bool Finished() const override { return FFinished; }
    /// The text is written once, before the flag.
    std::string Error() const override { return FFinished ? FError : ""; }

    void Finish(std::string AError = {})
    {
        FError = std::move(AError);
        FFinished = true;
    }

    void Execute(const TPostedJobProc& AJob)
    {
        try {
            AJob([this] { FStarted = true; });
            Finish();
        } catch (const std::exception& error) {
            // Before the start, the bare message is kept as a refusal; after it, the fuller
            // description is stored and the IDE's handler shows the failure too.
            Finish(FStarted ? DescribeException(error) : error.what());
            if (FStarted)
                Application().HandleException();
        }
    }

private:
    std::atomic<bool> FStarted = false;
    std::atomic<bool> FFinished = false;
    std::string FError;
};

} // namespace

TRef<IPostedJob> PostIdeJob(TPostedJobProc AJob)
{
    const auto posted = MakeRef<TPostedJob>();
    // A job that could not be queued is finished here with an error, otherwise a watcher would
    // wait for it forever.
    if (!QueueOnMainThread([posted, job = std::move(AJob)] { posted->Execute(job); }))
        posted->Finish(std::string(IdeControlErrors::NotHandedOver.English));
    return posted;
}

} // namespace Kelm::Mcp
