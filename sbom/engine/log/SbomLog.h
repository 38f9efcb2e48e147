// The log of the SBOM code. Each module that links it has its own, and whoever loads the module decides where the
// lines go. There is no lock: the engine's callers make one call at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Kelm::Sbom {

// The numbers are part of the engine's contract.
enum TLogLevel : std::int32_t { llInfo = 0, llWarning = 1, llError = 2 };

// The callback of the flat exports. The message is valid only during the call.
using TSBOMLogCallback = void (*)(std::int32_t ALevel, const char16_t* AMessage);
using TLogSink = std::function<void(TLogLevel ALevel, std::string_view AText)>;

class TLog
{
public:
    // Without a receiver a program prints the line and a library drops it.
    void Log(std::string_view AText, TLogLevel ALevel = llInfo) const;

    // Either replaces the receiver; null removes it.
    void SetSink(TLogSink ASink) { FSink = std::move(ASink); }
    void SetCallback(TSBOMLogCallback ACallback);

private:
    TLogSink FSink;
};

extern TLog LOG;

// "Warning: ", "Error: " or nothing.
std::string_view LogLevelPrefix(int ALevel);

} // namespace Kelm::Sbom
