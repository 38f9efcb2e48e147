// Turns the lines that Free Pascal prints, with message numbers switched on, into a build's output. One thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

class TCompilerOutput
{
public:
    /// Hints and warnings about files below AForeignFolder are dropped: the user cannot mend the compiler's own units.
    TCompilerOutput(std::string AWorkingFolder, std::string AForeignFolder,
                    std::function<void(const TBuildOutput&)> AReport);

    void ReadLine(std::string_view ALine);
    bool HasErrors() const { return FHasErrors; }

private:
    void ReadMessage(TBuildOutput AMessage, int ANumber);
    void ReadInformation(int ANumber, const std::string& AText);
    std::string Resolve(std::string_view AFileName) const;

    std::string FWorkingFolder;
    std::string FForeignFolder;
    std::function<void(const TBuildOutput&)> FReport;
    bool FHasErrors = false;
};

} // namespace Kelm::Workbench
