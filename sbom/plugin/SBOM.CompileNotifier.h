// Runs on every build in the IDE: before a project is compiled it makes the build write the MAP file that the SBOM
// engine needs; after a successful compile of an enabled configuration it has the engine write the project's SBOM.
// Every decision is logged, and a failure is kept per project, platform and configuration.
//
// The IDE calls both events on its main thread, and generation runs there synchronously: its caller, be it the menu
// or an MCP tool, finds the SBOM written when the build returns.
//
// Other plug-ins change the program in their own handlers of a finished compile (the signing plug-in replaces it by
// its signed copy), and those run in the order the plug-ins were loaded. So where the IDE also takes the object as an
// IDE notifier, generation waits for the project's AfterCompile, which the IDE announces after every compile
// notifier has returned, and the SBOM hashes the program as it is shipped.
#pragma once

#include "platform/ide/Compile.h"
#include "platform/ide/IdeNotifier.h"
#include "platform/ide/Project.h"
#include "platform/runtime/MainThread.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"
#include "sbom/plugin/SBOM.DLLClient.h"

namespace Kelm::Sbom {

class TSBOMCompileNotifier
    : public TInterfacedObject<IOTACompileNotifier, IOTAIDENotifier80, IOTAIDENotifier50, IOTAIDENotifier>
{
public:
    using TEngineSource = TSBOMEngine& (*)();
    /// The engine is asked for when a generation is due, so that a plug-in that builds nothing loads none.
    explicit TSBOMCompileNotifier(TEngineSource AEngine = &GetEngine) : FEngine(AEngine) {}

    void ProjectCompileStarted(IOTAProject& AProject, TOTACompileMode AMode) override;
    void ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult) override;
    void AfterCompile(IOTAProject& AProject, bool ASucceeded, bool AIsCodeInsight) override;
    /// Whether the IDE announces AfterCompile to this object; until then it generates in ProjectCompileFinished.
    void SetHearsAfterCompile(bool AValue) { FHearsAfterCompile = AValue; }

private:
    void Generate(IOTAProject& AProject, TOTACompileResult AResult);
    void GenerateAfterBuild(IOTAProject& AProject, TOTACompileResult AResult, std::string& AConfigName,
                            std::string& APlatform);
    void QueueOpenFile(const std::string& APath);

    // Reopening waits until the compile event has returned; it is dropped when the notifier goes first.
    TQueuedCalls FQueued;
    TEngineSource FEngine;
    bool FHearsAfterCompile = false;
    /// The compile that finished and waits for its AfterCompile.
    TRef<IOTAProject> FFinished;
    TOTACompileResult FFinishedResult = crOTAFailed;
};

/// Where the plug-in expects the project's SBOM: the settings' folder, else the build's output folder.
std::string SbomFileFor(const IOTAProject& AProject, const TSBOMGenerationSettings& ASettings,
                        const std::string& APlatform, const std::string& AConfig);
/// "failed", "succeeded" or "background".
std::string_view CompileResultName(TOTACompileResult AResult);

} // namespace Kelm::Sbom
