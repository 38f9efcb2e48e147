// The plug-in's way to the SBOM engine: the engine module beside the plug-in is loaded for each call and unloaded
// right after it, so that a rebuilt engine is used at the next build and no engine state outlives a call.
// Main thread only: the engine keeps process-wide state without locks, so calls must not overlap.
#pragma once

#include "platform/os/Module.h"
#include "sbom/engine/log/SbomLog.h"

#include <cstdint>
#include <string>

namespace Kelm::Sbom {

/// What a call returns when the engine could not be loaded or failed its checks; the export was not called.
inline constexpr std::int32_t EngineNotLoaded = -100;

/// Where the engine module is looked for: the folder of the plug-in's own module.
std::string EngineDllPath();

class TSBOMEngine
{
public:
    /// Tries a first load already.
    explicit TSBOMEngine(std::string ADllPath = EngineDllPath());
    ~TSBOMEngine() { Unload(); }
    TSBOMEngine(const TSBOMEngine&) = delete;
    TSBOMEngine& operator=(const TSBOMEngine&) = delete;

    const std::string& DllPath() const { return FDllPath; }
    /// Loads the engine when none is loaded.
    bool IsLoaded();
    /// Handed to every freshly loaded engine.
    void SetLogCallback(TSBOMLogCallback ACallback);
    /// Leaves the engine loaded.
    std::string GetVersion();

    // Each of these unloads the engine after its call, also when the call threw.
    std::int32_t GenerateFromProject(const std::string& AProjectFile, const std::string& APlatform,
                                     const std::string& AConfig, std::string& ASbomPath);
    std::int32_t GenerateReport(const std::string& ASbomFile, const std::string& AOutputFile,
                                const std::string& ABuildDataFile, const std::string& AProfile);
    std::int32_t ExportSpdx(const std::string& ASbomFile, const std::string& AOutputFile);

private:
    using TGenerate = std::int32_t(const char16_t*, const char16_t*, const char16_t*, char16_t*, std::int32_t,
                                   char16_t*, std::int32_t, std::int32_t*);
    using TReport = std::int32_t(const char16_t*, const char16_t*, const char16_t*, const char16_t*);
    using TSpdx = std::int32_t(const char16_t*, const char16_t*);
    using TSetLog = void(TSBOMLogCallback);
    using TVersion = std::int32_t(char16_t*, std::int32_t);

    void Load();
    void Unload() noexcept;
    void ReportLoadProblem(const Loc::TBilingual& AProblem);
    template <typename TCall>
    std::int32_t CallOnce(TCall&& ACall);

    TModule FModule;
    std::string FDllPath;
    std::string FLastLoadProblem;
    TSBOMLogCallback FStickyCallback = nullptr;
    TGenerate* FGenerate = nullptr;
    TReport* FReport = nullptr;
    TSpdx* FSpdx = nullptr;
    TSetLog* FSetLog = nullptr;
    TVersion* FVersion = nullptr;
};

/// The process-wide binding, made at first use; it goes when the plug-in is unloaded.
TSBOMEngine& GetEngine();

/// The engine's lines, into the plug-in's log.
void RelayEngineLog(std::int32_t ALevel, const char16_t* AText);

/// For the SBOM editor: a PDF report beside the SBOM. True when it was written, so that the editor can tell.
bool EditorReportHook(const std::string& ASbomFile, const std::string& ABuildDataFile, const std::string& AProfile,
                      TSBOMEngine& AEngine = GetEngine());
/// For the SBOM editor: an SPDX export beside the SBOM. True when it was written.
bool EditorSpdxHook(const std::string& ASbomFile, TSBOMEngine& AEngine = GetEngine());

} // namespace Kelm::Sbom
