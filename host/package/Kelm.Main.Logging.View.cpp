/*
 * Turns log lines into message objects that the IDE's message view measures and draws through
 * their interfaces. A line that comes from a program's output gets a richer object, which also
 * tells the output's name and the line's number in it. All go into one message group, found by its
 * name, and clearing that group takes them away again.
 */
#include "host/package/Kelm.Main.Logging.View.h"

#include "common/ide/Kelm.Main.Theming.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/ui/Canvas.h"

namespace Kelm {
namespace {

constexpr char GroupName[] = "Kelm";

TColor LevelColor(TKelmLogLevel ALevel)
{
    using enum TKelmLogLevel;
    if (ALevel == llWarning || ALevel == llError) {
        // Without the theming service, warnings and errors fall through to the ordinary text
        // colour below.
        if (const auto ui = IdeService<INTAIDEUIServices>())
            return ui->GetThemeAwareColor(ALevel == llError ? itcRed : itcOrange);
    }
    return KelmThemeColor(ALevel == llDebug ? clGrayText : clWindowText);
}

// Keeps its own text and level, both constant, so it does not depend on the log line after
// construction.
class TKelmLogMessage : public TInterfacedObject<INTACustomDrawMessage, INTADebugMessage>
{
public:
    explicit TKelmLogMessage(const TKelmLogLine& ALine) : FText(ALine.Text()), FLevel(ALine.Level) {}

    std::string GetLineText() const override { return FText; }
    // An empty name and zeros for line and column: a log line points to no place in a source file.
    std::string GetFileName() const override { return {}; }
    int GetLineNumber() const override { return 0; }
    int GetColumnNumber() const override { return 0; }
    bool IsDebug() const override { return FLevel == TKelmLogLevel::llDebug; }
    TRect CalcRect(TCanvas& ACanvas) const override
    {
        // The height is measured on a fixed text with a capital and a descender, so all lines are
        // equally high whatever they contain.
        return {0, 0, ACanvas.TextWidth(FText), ACanvas.TextHeight("Wp")};
    }

    void Draw(TCanvas& ACanvas, const TRect& ARect) const override
    {
        // Style and colour are both set on every draw, so nothing is left over from what the
        // canvas drew before.
        ACanvas.Font.Style = {};
        ACanvas.Font.Color = LevelColor(FLevel);
        ACanvas.TextOut(ARect.Left, ARect.Top, FText);
    }

private:
    const std::string FText;
    const TKelmLogLevel FLevel;
};

class TKelmOutputMessage : public TKelmLogMessage, public virtual INTAOutputMessage
{
public:
    TKelmOutputMessage(const TKelmLogLine& ALine, TOutputPlace APlace)
        : TKelmLogMessage(ALine), FPlace(std::move(APlace))
    {}

    std::string GetOutputName() const override { return FPlace.Output; }
    std::size_t GetOutputLineNumber() const override { return FPlace.Number; }

private:
    const TOutputPlace FPlace;
};

TRef<IOTACustomMessage> NewLogMessage(const TKelmLogLine& ALine)
{
    if (ALine.Output)
        return MakeRef<TKelmOutputMessage>(ALine, *ALine.Output);
    return MakeRef<TKelmLogMessage>(ALine);
}

} // namespace

void ShowLogLines(const std::vector<TKelmLogLine>& ALines)
{
    const auto messages = IdeService<IOTAMessageServices>();
    if (!messages)
        return;
    const auto group = messages->AddMessageGroup(GroupName);
    for (const auto& line : ALines)
        messages->AddCustomMessage(NewLogMessage(line), group);
}

void ClearLogLines()
{
    const auto messages = IdeService<IOTAMessageServices>();
    // Looks the group up instead of adding it; when there is none, nothing needs clearing.
    if (const auto group = messages ? messages->GetGroup(GroupName) : nullptr)
        messages->ClearMessageGroup(group);
}

} // namespace Kelm
