// The syntax of gdb's machine interface: reading its records, and quoting what we send. No state; any thread.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Debug {

struct TMiRecord
{
    /// '^' answers a command, '*' reports running and stopping, '=' any other change.
    char Kind = 0;
    /// "done", "stopped", "thread-created"...
    std::string Class;
    /// Tuples are objects and lists arrays, whose items lose their names. Every plain value is a string.
    TJson Results = TJson::Object();
};

/// Nothing for the prompt, for console text and for a line that is no record.
std::optional<TMiRecord> ParseMiRecord(std::string_view ALine);

/// One parameter on one line, whatever the text holds.
std::string QuoteMi(std::string_view AText);

/// gdb writes numbers as strings, addresses in hexadecimal. 0 if there is none.
uint64_t MiNumber(const TJson& AValue);

} // namespace Kelm::Debug
