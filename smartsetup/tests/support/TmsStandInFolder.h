// A TMS SmartSetup folder of a test's own, with the stand-in for tms in it. The test writes the stand-in's state and
// faults and reads back each run it recorded. Any thread may read the runs; the rest is for the test's thread.
#pragma once

#include "platform/runtime/Json.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace Kelm::SmartSetup::Testing {

struct TRecordedRun
{
    std::vector<std::string> Args;
    std::string WorkingFolder;
    std::string Input; ///< "null" for the null device, "terminal" or "other"
    std::string InputRead;
};

class TTmsStandInFolder
{
public:
    /// AProgramName "tms.exe" or "tms".
    explicit TTmsStandInFolder(std::string_view AProgramName = "tms.exe");

    const std::string& Path() const { return FScratch.Path(); }
    std::string Path(std::string_view ARelative) const { return FScratch.Path(ARelative); }
    std::string ProgramPath() const { return FScratch.Path(FProgramName); }
    const Kelm::Testing::TScratchFolder& Scratch() const { return FScratch; }

    /// Adds a product that the servers offer: version, name, server and the rest as given, over defaults.
    void AddRemote(std::string_view AId, TJson AFields = TJson::Object());
    /// Adds an installed product: version, pinned and the rest as given.
    void AddInstalled(std::string_view AId, TJson AFields = TJson::Object());
    void AddServer(std::string_view AName, std::string_view AType, std::string_view AUrl, bool AEnabled);
    void SetCredentials(std::string_view AServer, std::string_view AEmail, std::string_view ACode);
    TJson State() const;

    /// Each an object with "command" and any of "print", "output", "exit", "hang", "ignoreTerm", "grandchild",
    /// "bytes", "lines" (of "print": "numbered"), "times".
    void SetFaults(const TJson& AFaults);
    void AddFault(TJson AFault);

    std::vector<TRecordedRun> Runs() const;
    /// The copies of this folder's stand-in that run now.
    int RunningCopies() const;
    /// The argument vectors of the runs, each joined with blanks.
    std::vector<std::string> RunLines() const;

private:
    void Edit(std::string_view APart, std::string_view AName, TJson AValue);

    Kelm::Testing::TScratchFolder FScratch;
    std::string FProgramName;
    TJson FFaults = TJson::Array();
};

/// The built stand-in.
std::string TmsStandInProgram();

} // namespace Kelm::SmartSetup::Testing
