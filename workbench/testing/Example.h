// A private copy of `examples/` for a test to open and change.
#pragma once

#include "tests/support/TestSupport.h"

namespace Kelm::Testing {

class TExample : public TScratchFolder
{
public:
    TExample();

    std::string Group() const { return Path("Examples.groupproj"); }
    std::string Project() const { return Path("Invoice/Invoice.dproj"); }
    std::string Program() const { return Path("Invoice/Invoice.dpr"); }
    std::string Unit() const { return Path("Invoice/InvoiceModel.pas"); }
    std::string SecondProject() const { return Path("InvoiceTests/InvoiceTests.dproj"); }
};

/// The form files of the tests' fixtures, with the units, the ancestor and the frame that they need, in a folder
/// of their own.
void CopyFormFixtures(const std::string& AFolder);
/// Writes each form file of the folder in the other format: text as binary, binary as text.
void SwapFormFormats(const std::string& AFolder);
/// The text of a form stored in any format, as bytes or in its file.
std::string FormText(std::string_view AForm);
std::string FormFileText(const std::string& APath);
/// The lines of two texts that differ, as "before => after", where the texts have as many lines.
std::vector<std::string> ChangedLines(const std::string& ABefore, const std::string& AAfter);

} // namespace Kelm::Testing
