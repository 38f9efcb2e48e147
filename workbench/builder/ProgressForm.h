// The modal window of a running build. Add-ons know it by its class name and press its button. Main thread only.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "workbench/builder/BuildProgress.h"

namespace Kelm::Workbench {

class TProgressForm : public TForm
{
public:
    TProgressForm(TBuildProgress& AProgress, bool AWait);

private:
    void ShowProgress();
    void ShowResult(bool ASucceeded);

    TBuildProgress& FProgress;
    bool FWait;
    TLabel& FStatus = Make<TLabel>("StatusLabel");
    TProgressBar& FBar = Make<TProgressBar>("ProgressBar");
    TLabel& FFirstError = Make<TLabel>("FirstErrorLabel");
    TLabel& FErrors = Make<TLabel>("ErrorsLabel");
    TLabel& FWarnings = Make<TLabel>("WarningsLabel");
    TLabel& FHints = Make<TLabel>("HintsLabel");
    TButton& FButton = Make<TButton>("CloseButton");
    THook FProgressChanged;
};

} // namespace Kelm::Workbench
