// What went wrong while one binary was read. Every problem is logged; the first is the reason for refusing the SBOM.
// One thread at a time.
#pragma once

#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <string>

namespace Kelm::Sbom {

struct TImportProblems
{
    std::string_view Prefix;
    std::string File;
    TLogLevel Level;
    std::string First;

    void Log(std::string_view AText, TLogLevel ALevel) const
    {
        LOG.Log(Format(LogLines::ImportProblem.English, Prefix, AText, File), ALevel);
    }

    /// Always false, so that a check can end with `return Add(...)`.
    bool Add(const std::string& AProblem)
    {
        Log(AProblem, Level);
        if (First.empty())
            First = AProblem;
        return false;
    }
};

} // namespace Kelm::Sbom
