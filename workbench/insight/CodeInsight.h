// The code insight of Pascal sources. Debian has no Pascal language server, so the compiler itself checks a source
// whenever typing pauses, in the background, and the declarations come from the compiled units' interfaces (ppudump)
// and the source's own text. Main thread only, unless noted.
#pragma once

#include "platform/ide/CodeInsight.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/Timer.h"
#include "workbench/app/Feature.h"
#include "workbench/compiler/SyntaxCheck.h"
#include "workbench/insight/Declarations.h"
#include "workbench/insight/RequestQueue.h"

#include <atomic>
#include <map>
#include <set>

namespace Kelm::Workbench {

class TIdeModule;
class TInsightManager;
class TWorkbench;

class TCodeInsight : public TFeature, public TInterfacedObject<IOTACodeInsightServices>
{
public:
    explicit TCodeInsight(TWorkbench& AWorkbench);
    ~TCodeInsight() override;

    int GetCodeInsightManagerCount() const override { return 1; }
    TRef<IOTACodeInsightManager> GetCodeInsightManager(int AIndex) const override;
    void SetQueryContext(TRef<IOTAEditView> AView, TRef<IOTACodeInsightManager> AManager) override;

    /// What a question about the file needs, copied for another thread.
    TLookupContext LookupContext(const std::string& AFileName) const;
    TRef<IOTAEditView> QueryView() const { return FQueryView; }
    /// What the compiler is given to check the open source; throws when it is not open.
    TSyntaxCheck CheckOf(const std::string& AFileName) const;

private:
    struct TBuildContext;
    TBuildContext BuildContextOf(const std::string& AFileName) const;
    void Changed(TIdeModule& AModule);
    /// Calls off the file's checks, those to come and the one that may run, and drops its findings.
    void Forget(const std::string& AFileName);
    void CheckPending();

    static constexpr char FolderPrefix[] = "kelm-insight";

    TWorkbench& FWorkbench;
    TTempFolder FFolder{FolderPrefix};
    TRef<TInsightManager> FManager;
    TRef<IOTAEditView> FQueryView;
    std::set<std::string> FPending;
    /// By file: the number of the newest check, which alone may store its findings.
    std::shared_ptr<std::map<std::string, int>> FGenerations;
    std::shared_ptr<std::mutex> FGenerationLock;
    int FLastGeneration = 0;
    TTimer FPause;
    std::vector<THook> FHooks;
    /// Declared last: its thread goes first.
    TRequestQueue FChecks;
};

} // namespace Kelm::Workbench
