// A fixture program, compiled for real and run in a session whose events are recorded.
#pragma once

#include "tests/support/TestSupport.h"
#include "workbench/debugger/engine/Session.h"

namespace Kelm::Debug {

class TDebuggedProgram
{
public:
    /// The program lies in AFolder below a scratch folder; ASwitches choose how the compiler optimises it.
    explicit TDebuggedProgram(const std::string& AFixture, const std::string& AFolder = "src",
                              const std::string& ASwitches = "-O-");
    /// Copies the files into one folder, as Free Pascal's own examples lie, and compiles the first of them.
    explicit TDebuggedProgram(const std::vector<std::string>& AFiles);

    /// The number of the line that ends in that comment.
    int Line(const std::string& AComment) const;
    TBreakpointSpec BreakpointAt(const std::string& AComment, std::string ACondition = {});

    void Start();
    /// Throw if the session does the other thing, or nothing.
    const THalt& WaitForHalt();
    const TSessionEnd& WaitForEnd();
    /// Starts with one breakpoint and waits for it.
    void RunTo(const std::string& AComment);
    /// Returns the line at the next halt.
    int Step(TOTARunMode AMode);
    const std::vector<TOTACallFrame>& Frames() const;
    /// The program's first thread sleeps: it has finished writing what it wrote before. Output that has reached us
    /// may still wait in its buffer, where a call cut off there, or a call made there, would write it again.
    bool IsAsleep() const;

    /// The value; "error: ..." for a failure; "deferred: " in front if code had to run.
    std::string Evaluate(TEvaluationRequest ARequest);
    std::string Read(const std::string& AExpression) { return Evaluate({.Expression = AExpression}); }

    const Testing::TScratchFolder Folder;
    const std::string Source;
    TLaunch Launch;
    std::vector<std::string> Output;
    std::vector<int> Threads;
    THalt Halt;
    std::unique_ptr<TSession> Session;

private:
    void Compile(const std::string& ASwitches);

    int FLastBreakpointId = 0;
    bool FNewHalt = false;
    std::optional<TSessionEnd> FEnd;
};

} // namespace Kelm::Debug
