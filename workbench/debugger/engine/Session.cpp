#include "workbench/debugger/engine/Session.h"

#include "platform/runtime/MainThread.h"
#include "workbench/debugger/engine/Engine.h"
#include "workbench/debugger/engine/Launcher.h"
#include "workbench/debugger/engine/Terminal.h"

#include <condition_variable>
#include <deque>
#include <future>

namespace Kelm::Debug {

namespace {

class TJobQueue
{
public:
    void Post(TProc AJob)
    {
        const std::lock_guard lock(FLock);
        if (!FClosed)
            FJobs.push_back(std::move(AJob));
        FChanged.notify_one();
    }

    /// Drops what waits, now and later.
    void Close()
    {
        const std::lock_guard lock(FLock);
        FClosed = true;
        FJobs.clear();
        FChanged.notify_one();
    }

    /// Empty once closed.
    TProc Take()
    {
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [this] { return FClosed || !FJobs.empty(); });
        if (FClosed)
            return {};
        auto job = std::move(FJobs.front());
        FJobs.pop_front();
        return job;
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TProc> FJobs;
    bool FClosed = false;
};

/// True if stopped before the time is up.
bool SleepUnlessStopped(const std::stop_token& AStop, std::chrono::milliseconds ATime)
{
    std::mutex lock;
    std::unique_lock held(lock);
    std::condition_variable_any never;
    never.wait_for(held, AStop, ATime, [] { return false; });
    return AStop.stop_requested();
}

} // namespace

class TSession::TImpl
{
public:
    TImpl(const TLaunch& ALaunch, TSessionEvents AEvents)
        : FEvents(std::move(AEvents)), FLauncher(ALaunch),
          FTerminal([this] { FCalls.Queue([this] { PassOutput(); }); }),
          FGdb(FLauncher.GdbProcess(), ALaunch.AnswerLimit, GdbHandlers()),
          Engine(FGdb, Launch(), ALaunch.CallLimit, EngineEvents())
    {
        for (const auto& breakpoint : ALaunch.Breakpoints)
            Engine.Breakpoints().Set(breakpoint);
        PublishBreakpoints();
        FWorker = std::jthread([this] { Work(); });
        FWatcher = std::jthread([this](std::stop_token AStop) { WatchProcess(AStop); });
    }

    ~TImpl()
    {
        FJobs.Close();
        FGdb.Kill();
    }

    void Post(TProc AJob) { FJobs.Post(std::move(AJob)); }

    /// The program is to run on, which it cannot while the session's thread waits for a call to return. That thread
    /// interrupts the call and then goes on to what was posted after it; the caller does not wait until the program
    /// takes the interruption, which one that holds off SIGINT may do for a while.
    void TakeBackCall()
    {
        if (RunsCode)
            TakeBack.request_stop();
    }

    /// False if the job was dropped, failed or is taking too long; in the last case it still runs.
    bool PostAndWait(TProc AJob)
    {
        auto done = std::make_shared<std::promise<bool>>();
        auto future = done->get_future();
        Post([job = std::move(AJob), done = std::move(done)] {
            job();
            done->set_value(true);
        });
        try {
            return future.wait_for(TimeLimits::Debugger::SessionWork.Value()) == std::future_status::ready &&
                   future.get();
        } catch (const std::future_error&) {
            return false;
        }
    }

    /// The handler is copied into the call, because it may destroy us.
    template <typename... TArguments>
    std::function<void(TArguments...)> Queued(std::function<void(TArguments...)> AHandler)
    {
        return [this, AHandler](TArguments... AArguments) { FCalls.Queue([=] { AHandler(AArguments...); }); };
    }

    void PublishBreakpoints()
    {
        const auto valid = Engine.Breakpoints().ValidIds();
        const std::lock_guard lock(FValidLock);
        if (std::exchange(FValid, valid) != valid)
            Queued(FEvents.OnBreakpointsChanged)();
    }

    std::vector<std::string> TakeOutput() { return FTerminal.TakeLines(true); }

    bool IsValid(int AId) const
    {
        const std::lock_guard lock(FValidLock);
        return FValid.contains(AId);
    }

private:
    TGdbHandlers GdbHandlers()
    {
        return {.OnRecord =
                    [this](TMiRecord ARecord) { Post([this, record = std::move(ARecord)] { Engine.Handle(record); }); },
                .OnClosed = [this] { Post([this] { End({.Failure = GdbEndedText}); }); }};
    }

    TEngineEvents EngineEvents()
    {
        return {Queued(FEvents.OnThreadStarted), Queued(FEvents.OnThreadEnded),
                Queued(FEvents.OnModuleLoaded),  Queued(FEvents.OnModuleUnloaded),
                Queued(FEvents.OnHalted),        [this](TSessionEnd AEnd) { End(std::move(AEnd)); }};
    }

    int Launch()
    {
        FLauncher.Prepare(FGdb, FTerminal.DeviceName());
        return FLauncher.Run(FGdb);
    }

    void Work()
    {
        while (const auto job = FJobs.Take()) {
            try {
                job();
                PublishBreakpoints();
            } catch (const std::exception& error) {
                Failed(error);
            }
        }
    }

    void WatchProcess(std::stop_token AStop)
    {
        const TProcessHandle process(Engine.ProcessId());
        while (!process.WaitForEnd(std::chrono::milliseconds(100)))
            if (AStop.stop_requested())
                return;
        // Read at once: gdb collects the process soon, and its exit code with it.
        const auto ending = process.Ending();
        Post([this, ending] { Engine.ProcessEnded(ending, false); });
        if (!SleepUnlessStopped(AStop, TimeLimits::Debugger::ExitReport.Value()))
            Post([this, ending] { Engine.ProcessEnded(ending, true); });
    }

    void Failed(const std::exception& AError)
    {
        // gdb refuses commands once the process is gone; the report of that is on its way.
        if (dynamic_cast<const EGdbError*>(&AError) && !IsProcessAlive(Engine.ProcessId()))
            return;
        End({.Failure = AError.what()});
    }

    void End(TSessionEnd AEnd)
    {
        FJobs.Close();
        FGdb.Kill();
        FCalls.Queue([this] { PassOutput(true); });
        Queued(FEvents.OnEnded)(std::move(AEnd));
    }

    void PassOutput(bool AToTheEnd = false)
    {
        if (auto lines = FTerminal.TakeLines(AToTheEnd); !lines.empty())
            std::function(FEvents.OnOutput)(std::move(lines));
    }

    // Each of the threads below uses only what stands above it.
    const TSessionEvents FEvents;
    TQueuedCalls FCalls;
    TJobQueue FJobs;
    mutable std::mutex FValidLock;
    std::set<int> FValid;
    const TLauncher FLauncher;
    TTerminal FTerminal;
    TGdb FGdb;

public:
    TEngine Engine;
    /// A deferred evaluation has not completed. Main thread only, as is the next.
    bool RunsCode = false;
    std::stop_source TakeBack;

private:
    std::jthread FWorker;
    std::jthread FWatcher;
};

TSession::TSession(const TLaunch& ALaunch, TSessionEvents AEvents)
    : FImpl(std::make_unique<TImpl>(ALaunch, std::move(AEvents)))
{}

TSession::~TSession() = default;

int TSession::ProcessId() const
{
    return FImpl->Engine.ProcessId();
}

void TSession::SetBreakpoint(const TBreakpointSpec& ASpec)
{
    const auto job = [impl = FImpl.get(), ASpec] {
        impl->Engine.Breakpoints().Set(ASpec);
        impl->PublishBreakpoints();
    };
    // Waiting lets the caller ask at once whether it is valid.
    if (FImpl->RunsCode)
        FImpl->Post(job);
    else
        FImpl->PostAndWait(job);
}

void TSession::RemoveBreakpoint(int AId)
{
    FImpl->Post([&engine = FImpl->Engine, AId] { engine.Breakpoints().Remove(AId); });
}

bool TSession::IsBreakpointValid(int AId) const
{
    return FImpl->IsValid(AId);
}

void TSession::Resume(TOTARunMode AMode, int AThreadId)
{
    FImpl->TakeBackCall();
    FImpl->Post([&engine = FImpl->Engine, AMode, AThreadId] { engine.Resume(AMode, AThreadId); });
}

void TSession::PassException()
{
    FImpl->TakeBackCall();
    FImpl->Post([&engine = FImpl->Engine] { engine.PassException(); });
}

void TSession::Pause()
{
    FImpl->Post([&engine = FImpl->Engine] { engine.Pause(); });
}

std::vector<std::string> TSession::TakeOutput()
{
    return FImpl->TakeOutput();
}

TOTAEvaluation TSession::Evaluate(const TEvaluationRequest& ARequest, std::function<void(TOTAEvaluation)> AOnComplete)
{
    if (FImpl->RunsCode)
        return {erBusy};
    TImpl* impl = FImpl.get();
    const auto direct = std::make_shared<TOTAEvaluation>();
    if (!impl->PostAndWait([=] { *direct = impl->Engine.Evaluate(ARequest, false); }))
        return {
            .Outcome = erError, .Text = "The debugger does not answer", .GermanText = "Der Debugger antwortet nicht"};
    if (direct->Outcome != erDeferred)
        return *direct;

    impl->RunsCode = true;
    impl->TakeBack = {};
    const auto complete = impl->Queued(std::function([=](TOTAEvaluation AResult) {
        impl->RunsCode = false;
        AOnComplete(std::move(AResult));
    }));
    impl->Post(
        [=, takeBack = impl->TakeBack.get_token()] { complete(impl->Engine.Evaluate(ARequest, true, takeBack)); });
    return {erDeferred};
}

} // namespace Kelm::Debug
