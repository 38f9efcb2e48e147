// What the workbench reads of a unit and of a property group's condition, for the targets that the SBOM engine's
// readers share.
#include "fuzz/Targets.h"
#include "workbench/configurations/Condition.h"
#include "workbench/projects/ProgramSource.h"
#include "workbench/text/PascalLexer.h"

namespace Kelm::Fuzz {

void ReadPascalAsTheWorkbench(std::string_view AInput)
{
    Workbench::ReadUnitEntries(AInput);
    auto state = Workbench::TLexState::lsCode;
    for (const auto& token : Workbench::ScanPascal(AInput, state))
        Require(AInput.substr(token.Offset, token.Text.size()) == token.Text, "a token is not where it says");
}

void EvaluateConditionAsTheWorkbench(std::string_view AInput)
{
    Workbench::EvaluateCondition(AInput, {.Expand = [](std::string_view AText) { return std::string(AText); }});
}

} // namespace Kelm::Fuzz
