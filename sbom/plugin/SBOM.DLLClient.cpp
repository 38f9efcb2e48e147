#include "sbom/plugin/SBOM.DLLClient.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/plugin/SBOM.EngineLog.h"

#include <fmt/core.h>

#include <array>
#include <memory>

namespace Kelm::Sbom {

namespace {

constexpr std::int32_t VersionCapacity = 64;

// Reads up to the first NUL, so the buffer must hold one; callers zero it first.
template <std::size_t ACapacity>
std::string TextUpToNul(const std::array<char16_t, ACapacity>& ABuffer)
{
    return ToUtf8(std::u16string_view(ABuffer.data()));
}

std::string EngineModuleName()
{
    return "Kelm_SBOM_Engine" + std::string(ModuleExtension);
}

} // namespace

std::string EngineDllPath()
{
    return CombinePath(ExtractFileDir(OwnModulePath()), EngineModuleName());
}

// The callback is set before `Load`, so that the first engine loaded here already gets it.
TSBOMEngine::TSBOMEngine(std::string ADllPath) : FDllPath(std::move(ADllPath)), FStickyCallback(&RelayEngineLog)
{
    Load();
}

void TSBOMEngine::Load()
{
    if (FModule)
        return;
    if (!FileExists(FDllPath)) {
        ReportLoadProblem(Loc::FormatBoth("Log.EngineMissing", "SBOM Engine DLL not found: %s", FDllPath));
        return;
    }
    try {
        FModule = TModule(FDllPath);
    } catch (const std::exception& error) {
        ReportLoadProblem(
            Loc::FormatBoth("Log.EngineLoadFailed", "LoadLibrary failed for %s: %s", FDllPath, EngineErrorText(error)));
        return;
    }
    // The contract is checked before any other export is looked up, since a different interface
    // could give the same names other parameters. A missing version export is passed on as "not
    // found" with 0.
    const auto contractVersion = FModule.Find<std::int32_t()>("SBOM_GetContractVersion");
    const auto problem = EngineContractProblem(contractVersion != nullptr, contractVersion ? contractVersion() : 0);
    if (!problem.empty()) {
        ReportLoadProblem(
            Loc::FormatBoth("Log.EngineNotUsed", "SBOM Engine DLL NOT used: %s (%s)", EngineText(problem), FDllPath));
        FModule.Unload();
        return;
    }
    FGenerate = FModule.Find<TGenerate>("SBOM_GenerateFromProject");
    FReport = FModule.Find<TReport>("SBOM_GenerateReport");
    FSpdx = FModule.Find<TSpdx>("SBOM_ExportSpdx");
    FSetLog = FModule.Find<TSetLog>("SBOM_SetLogCallback");
    FVersion = FModule.Find<TVersion>("SBOM_GetVersion");
    if (!FGenerate || !FReport || !FSpdx || !FSetLog || !FVersion) {
        ReportLoadProblem(
            Loc::FormatBoth("Log.EngineExportsMissing", "SBOM Engine DLL is missing exports: %s", FDllPath));
        Unload();
        return;
    }
    // Forgetting the last problem lets the same one be logged again if it returns after a good
    // load.
    FLastLoadProblem.clear();
    // `GetVersion` asks `IsLoaded`, which would call `Load` again if `FGenerate` were still null;
    // so this line must follow the lookups.
    LOG.Log(Loc::FormatBoth("Log.EngineLoaded", "SBOM Engine DLL loaded: %s (version %s, interface %d)", FDllPath,
                            GetVersion(), EngineContractVersion));
    if (FStickyCallback)
        FSetLog(FStickyCallback);
}

void TSBOMEngine::Unload() noexcept
{
    // The pointers lead into the module, so they are cleared before it goes.
    FGenerate = nullptr;
    FReport = nullptr;
    FSpdx = nullptr;
    FSetLog = nullptr;
    FVersion = nullptr;
    FModule.Unload();
}

void TSBOMEngine::ReportLoadProblem(const Loc::TBilingual& AProblem)
{
    // Loading is retried at every call, so a lasting problem would fill the log. With the DLL
    // missing, ten builds in a row give one line.
    if (AProblem.English == FLastLoadProblem)
        return;
    FLastLoadProblem = AProblem.English;
    LOG.Log(AProblem, llError);
}

bool TSBOMEngine::IsLoaded()
{
    if (!FModule)
        Load();
    return FModule && FGenerate;
}

void TSBOMEngine::SetLogCallback(TSBOMLogCallback ACallback)
{
    // Kept even when no engine is loaded; `Load` hands it to the next one.
    FStickyCallback = ACallback;
    if (FModule && FSetLog)
        FSetLog(ACallback);
}

std::string TSBOMEngine::GetVersion()
{
    if (!IsLoaded())
        return {};
    std::array<char16_t, VersionCapacity> buffer{};
    FVersion(buffer.data(), VersionCapacity);
    return TextUpToNul(buffer);
}

template <typename TCall>
std::int32_t TSBOMEngine::CallOnce(TCall&& ACall)
{
    if (!IsLoaded())
        return EngineNotLoaded;
    // The guard exists only once the engine is loaded. It runs after the result has been copied
    // out, so nothing a call returns may point into the module.
    const TScopeGuard unload([this] { Unload(); });
    return ACall();
}

std::int32_t TSBOMEngine::GenerateFromProject(const std::string& AProjectFile, const std::string& APlatform,
                                              const std::string& AConfig, std::string& ASbomPath)
{
    // Cleared first, so a failed call leaves no path of an earlier SBOM behind.
    ASbomPath.clear();
    return CallOnce([&] {
        std::u16string buffer(SbomPathCapacity, u'\0');
        // The converted texts are temporaries that live until the call returns; the engine may not
        // keep their pointers.
        const auto result = FGenerate(ToUtf16(AProjectFile).c_str(), ToUtf16(APlatform).c_str(),
                                      ToUtf16(AConfig).c_str(), buffer.data(), SbomPathCapacity, nullptr, 0, nullptr);
        if (result == erDone)
            ASbomPath = ToUtf8(buffer.c_str());
        return result;
    });
}

std::int32_t TSBOMEngine::GenerateReport(const std::string& ASbomFile, const std::string& AOutputFile,
                                         const std::string& ABuildDataFile, const std::string& AProfile)
{
    return CallOnce([&] {
        // The export takes the profile before the build data, unlike this method. All four are
        // plain text pointers, so the compiler would not notice a swap.
        return FReport(ToUtf16(ASbomFile).c_str(), ToUtf16(AOutputFile).c_str(), ToUtf16(AProfile).c_str(),
                       ToUtf16(ABuildDataFile).c_str());
    });
}

std::int32_t TSBOMEngine::ExportSpdx(const std::string& ASbomFile, const std::string& AOutputFile)
{
    return CallOnce([&] { return FSpdx(ToUtf16(ASbomFile).c_str(), ToUtf16(AOutputFile).c_str()); });
}

namespace {

// Freed when the plug-in is unloaded, which unloads an engine that is still loaded.
std::unique_ptr<TSBOMEngine> Engine;

} // namespace

TSBOMEngine& GetEngine()
{
    // Creating the object already loads the engine, which then stays loaded until the first call
    // through `CallOnce` ends.
    if (!Engine)
        Engine = std::make_unique<TSBOMEngine>();
    return *Engine;
}

void RelayEngineLog(std::int32_t ALevel, const char16_t* AText)
{
    // A level outside the known range is logged as information, and a null text as an empty line.
    LOG.Log(AText ? ToUtf8(AText) : std::string(), static_cast<TLogLevel>(ClampLogLevel(ALevel)));
}

bool EditorReportHook(const std::string& ASbomFile, const std::string& ABuildDataFile, const std::string& AProfile,
                      TSBOMEngine& AEngine)
{
    auto& engine = AEngine;
    // Returns without a line of its own, as `Load` has reported the reason. The engine loaded here
    // also serves the call below, which then unloads it.
    if (!engine.IsLoaded())
        return false;
    const auto result = engine.GenerateReport(ASbomFile, "", ABuildDataFile, AProfile);
    if (result != erDone)
        LOG.Log(Loc::FormatBoth("Log.ReportNotGenerated", "SBOM report NOT generated (code %d): %s", result, ASbomFile),
                llError);
    return result == erDone;
}

bool EditorSpdxHook(const std::string& ASbomFile, TSBOMEngine& AEngine)
{
    auto& engine = AEngine;
    // Logged at each attempt, since `ReportLoadProblem` stays silent when the reason has not
    // changed.
    if (!engine.IsLoaded()) {
        LOG.Log(Loc::FormatBoth(
                    "Log.SpdxNoEngine",
                    "SPDX NOT written: the SBOM engine %s is not loaded - see the earlier lines of this log: %s",
                    engine.DllPath(), ASbomFile),
                llError);
        return false;
    }
    const auto result = engine.ExportSpdx(ASbomFile, "");
    if (result == erDone)
        return true;
    LOG.Log(Loc::FormatBoth("Log.SpdxFailed2", "SPDX NOT written (code %d, %s): %s", result,
                            EngineResultCaption(result), ASbomFile),
            llError);
    return false;
}

} // namespace Kelm::Sbom
