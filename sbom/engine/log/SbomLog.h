// The log of the SBOM code. Each module that links it has its own, and whoever loads the module decides where the
// lines go. There is no lock: the engine's callers make one call at a time.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Kelm::Sbom {

// The numbers are part of the engine's contract.
enum TLogLevel : std::int32_t { llInfo = 0, llWarning = 1, llError = 2 };

// The callback of the flat exports. The message is valid only during the call.
using TSBOMLogCallback = void (*)(std::int32_t ALevel, const char16_t* AMessage);
using TLogSink = std::function<void(TLogLevel ALevel, std::string_view AText)>;
using TBilingualSink = std::function<void(TLogLevel ALevel, const Loc::TBilingual& AText)>;

class TLog
{
public:
    // An English line, as the engine writes them all. Without a receiver a program prints the line and a library
    // drops it.
    void Log(std::string_view AText, TLogLevel ALevel = llInfo) const;
    // A line of the plug-in's own, which has it in the windows' language too. It goes to the bilingual receiver,
    // else in English where an English line goes.
    void Log(const Loc::TBilingual& AText, TLogLevel ALevel = llInfo) const;

    // Either replaces both receivers; null removes them.
    void SetSink(TLogSink ASink);
    void SetCallback(TSBOMLogCallback ACallback);
    // Needs a receiver of English lines set first.
    void SetBilingualSink(TBilingualSink ASink) { FBilingualSink = std::move(ASink); }

private:
    TLogSink FSink;
    TBilingualSink FBilingualSink;
};

extern TLog LOG;

// "Warning: ", "Error: " or nothing.
std::string_view LogLevelPrefix(int ALevel);

} // namespace Kelm::Sbom
