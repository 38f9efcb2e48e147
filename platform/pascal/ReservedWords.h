// The words that the language keeps for itself. Any thread.
#pragma once

#include <array>
#include <string_view>

namespace Kelm::Pascal {

/// In lower case and sorted. Nothing can be named by one of them; directives such as `override` or `name` are no
/// such words.
inline constexpr auto ReservedWords = std::to_array<std::string_view>({"and",
                                                                       "array",
                                                                       "as",
                                                                       "asm",
                                                                       "begin",
                                                                       "case",
                                                                       "class",
                                                                       "const",
                                                                       "constructor",
                                                                       "destructor",
                                                                       "dispinterface",
                                                                       "div",
                                                                       "do",
                                                                       "downto",
                                                                       "else",
                                                                       "end",
                                                                       "except",
                                                                       "exports",
                                                                       "file",
                                                                       "finalization",
                                                                       "finally",
                                                                       "for",
                                                                       "function",
                                                                       "goto",
                                                                       "if",
                                                                       "implementation",
                                                                       "in",
                                                                       "inherited",
                                                                       "initialization",
                                                                       "inline",
                                                                       "interface",
                                                                       "is",
                                                                       "label",
                                                                       "library",
                                                                       "mod",
                                                                       "nil",
                                                                       "not",
                                                                       "object",
                                                                       "of",
                                                                       "or",
                                                                       "out",
                                                                       "packed",
                                                                       "procedure",
                                                                       "program",
                                                                       "property",
                                                                       "raise",
                                                                       "record",
                                                                       "repeat",
                                                                       "resourcestring",
                                                                       "set",
                                                                       "shl",
                                                                       "shr",
                                                                       "string",
                                                                       "then",
                                                                       "threadvar",
                                                                       "to",
                                                                       "try",
                                                                       "type",
                                                                       "unit",
                                                                       "until",
                                                                       "uses",
                                                                       "var",
                                                                       "while",
                                                                       "with",
                                                                       "xor"});

/// Letter case is ignored.
bool IsReservedWord(std::string_view AWord);

} // namespace Kelm::Pascal
