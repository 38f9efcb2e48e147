// The tile's content. Main thread only.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/Images.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Timer.h"
#include "smartsetup/plugin/Kelm.SmartSetup.WelcomePage.h"

namespace Kelm::SmartSetup {

// The frame shown inside the welcome page's tile. It is ready once constructed, and RefreshSummary
// may then be called as often as wanted, as it reads everything anew.
class TfrmSmartSetupWelcome : public TFrame
{
public:
    explicit TfrmSmartSetupWelcome(TComponent* AOwner);
    ~TfrmSmartSetupWelcome() override;

    void RefreshSummary();

    // The controls are made in the member initialisers, so all of them exist when the
    // constructor's body sets their layout.
    TPanel& pnlAccent = Make<TPanel>("pnlAccent");
    TPanel& pnlBody = Make<TPanel>("pnlBody");
    TLabel& lblHeadline = Make<TLabel>("lblHeadline");
    TLabel& lblCounts = Make<TLabel>("lblCounts");
    TPanel& pnlRestart = Make<TPanel>("pnlRestart");
    TImageCollection& icSymbols = Make<TImageCollection>("icSymbols");
    TImage& imgRestart = Make<TImage>("imgRestart");
    TLabel& lblRestart = Make<TLabel>("lblRestart");
    TPanel& pnlActions = Make<TPanel>("pnlActions");
    TButton& btnOpen = Make<TButton>("btnOpen", "Open products...");
    TButton& btnRefresh = Make<TButton>("btnRefresh", "Reload list");
    TLabel& lblAsOf = Make<TLabel>("lblAsOf");
    TTimer& tmrPulse = Make<TTimer>("tmrPulse");

private:
    void ApplyColors();
    void SetPulse(bool AOn);
    void PulseTick();

    // Runs from 0 to 15: 0 is the idle colour, 8 the full accent.
    int FPulseStep = 0;
    // These colours hold only until the constructor calls ApplyColors, which replaces them with
    // those of the IDE's style.
    TColor FIdleColor = clWindow;
    TColor FAccentColor = clRed;
    /// The accent as text on the tile, moved as far as it needs to read there.
    TColor FAccentText = clRed;
};

} // namespace Kelm::SmartSetup
