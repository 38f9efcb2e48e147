// The code-insight manager of Pascal sources: declarations and hints, asked for synchronously on the main thread or
// answered on a thread of its own. Main thread only, unless noted.
#pragma once

#include "platform/ide/CodeInsight.h"
#include "workbench/insight/RequestQueue.h"

namespace Kelm::Workbench {

class TCodeInsight;

class TInsightManager
    : public TInterfacedObject<IOTACodeInsightManager, IOTAAsyncCodeInsightManager, IOTAAsyncCodeInsightManager290>
{
public:
    explicit TInsightManager(TCodeInsight& AOwner) : FOwner(AOwner) {}

    std::string GetName() const override { return "Free Pascal"; }
    std::string GetIDString() const override { return "Kelm.FreePascal"; }
    bool GetEnabled() const override { return true; }
    bool HandlesFile(const std::string& AFileName) const override;
    bool GotoDefinition(std::string& AFileName, int& ALine, int AIndex) override;
    std::string GetHintText(int ALine, int ACol) override;

    bool AsyncEnabled() const override { return true; }
    bool AsyncCanInvoke(int AKind) const override { return AKind == ikBrowse || AKind == ikHint; }
    int AsyncGetHintText(const std::string& AFileName, int ALine, int ACol, TOTAHintTextCallBack ACallBack) override;
    void CancelRequest(int AId) override { FAnswers.Cancel(AId); }
    int AsyncGotoDefinition(const std::string& AFileName, int ALine, int ACharIndex,
                            TOTAGotoDefinitionCallBackEx ACallBack) override;

private:
    TCodeInsight& FOwner;
    TRequestQueue FAnswers;
};

} // namespace Kelm::Workbench
