// The compiler's messages as records, which tell more than their lines in the message view do.
#pragma once

#include "platform/ide/Messages.h"

#include <vector>

namespace Kelm {

struct TCompilerMsgLine
{
    TOTAMessageKind Kind = otamkInfo;
    /// The full path; empty for a message about no file, which has neither line nor column.
    std::string FileName;
    int Line = 0;
    int Column = 0;
    /// The message's code, a blank and its text.
    std::string Message;
};

/// Offered by a message group.
struct INTACompilerMessages : virtual IInterface
{
    /// In the order of the group's lines; lines of other origin are left out.
    virtual std::vector<TCompilerMsgLine> GetCompilerMessages() const = 0;
};

} // namespace Kelm
