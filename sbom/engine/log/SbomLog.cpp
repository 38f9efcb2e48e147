/*
 * Hands a log line to the receiver set on this module's LOG, or prints it if there is none and the
 * module is the running program.
 */
#include "sbom/engine/log/SbomLog.h"

#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Unicode.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

namespace {

bool IsLinkedIntoProgram()
{
    // Compared once, at the first line without a receiver; a loaded library has another path than
    // the program.
    static const bool linked = SameFile(OwnModulePath(), ProgramPath());
    return linked;
}

} // namespace

TLog LOG;

void TLog::Log(std::string_view AText, TLogLevel ALevel) const
{
    if (FSink)
        FSink(ALevel, AText);
    else if (IsLinkedIntoProgram())
        fmt::print("[SBOM] [{}] {}{}\n", FormatDateTime("hh:nn:ss.zzz", Now()), LogLevelPrefix(ALevel), AText);
}

void TLog::Log(const Loc::TBilingual& AText, TLogLevel ALevel) const
{
    if (FBilingualSink)
        FBilingualSink(ALevel, AText);
    else
        Log(AText.English, ALevel);
}

void TLog::SetSink(TLogSink ASink)
{
    FSink = std::move(ASink);
    FBilingualSink = nullptr;
}

void TLog::SetCallback(TSBOMLogCallback ACallback)
{
    // Clears both receivers, so a null callback leaves none and a bilingual one has to be set
    // again afterwards.
    SetSink(nullptr);
    if (ACallback)
        FSink = [ACallback](TLogLevel ALevel, std::string_view AText) { ACallback(ALevel, ToUtf16(AText).c_str()); };
}

std::string_view LogLevelPrefix(int ALevel)
{
    return ALevel == llWarning ? "Warning: " : ALevel == llError ? "Error: " : "";
}

} // namespace Kelm::Sbom
