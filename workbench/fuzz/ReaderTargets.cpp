// What the workbench reads of a unit and of a property group's condition, for the targets that the SBOM engine's
// readers share.
#include "fuzz/Targets.h"
#include "platform/pascal/Lexer.h"
#include "platform/pascal/UnitScanner.h"
#include "workbench/configurations/Condition.h"
#include "workbench/projects/ProgramSource.h"

namespace Kelm::Fuzz {

void ReadPascalAsTheWorkbench(std::string_view AInput)
{
    Workbench::ReadUnitEntries(AInput);
    auto state = Pascal::TLexState::lsCode;
    // A token that starts beyond the input makes substr throw, and one that runs over its end
    // yields a shorter piece that cannot match, so both are caught here.
    for (const auto& token : Pascal::ScanPascal(AInput, state))
        Require(AInput.substr(token.Offset, token.Text.size()) == token.Text, "a token is not where it says");

    const Pascal::TUnitScanner scanner(AInput);
    // Offsets may equal the size: in a text of five bytes the empty span 5 to 5 passes, while 6 to
    // 6 fails.
    const auto inside = [&](Pascal::TSpan ASpan) { return ASpan.Begin <= ASpan.End && ASpan.End <= AInput.size(); };
    if (const auto form = scanner.FindClass("TForm1"))
        Require(inside(form->Heading) && inside(form->End) && form->MethodInsertPoint() <= AInput.size(),
                "a class lies outside the text");
    for (const auto& routine : scanner.Routines())
        Require(inside(routine.Span) && inside(routine.Block), "a routine lies outside the text");
}

void EvaluateConditionAsTheWorkbench(std::string_view AInput)
{
    // The expander hands its text back unchanged, so evaluating needs no project or properties.
    // The result is dropped.
    Workbench::EvaluateCondition(AInput, {.Expand = [](std::string_view AText) { return std::string(AText); }});
}

} // namespace Kelm::Fuzz
