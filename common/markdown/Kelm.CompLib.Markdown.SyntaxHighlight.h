// Splits source code into tokens for colouring: Pascal, C, JavaScript, Python, SQL and JSON. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

enum class TMdTokenKind { tkDefault, tkKeyword, tkString, tkComment, tkNumber, tkDirective, tkSymbol };

struct TMdToken
{
    TMdTokenKind Kind;
    std::string Text;

    bool operator==(const TMdToken&) const = default;
};

class TMdHighlighter
{
public:
    /// The texts of the tokens make up ACode. A language we do not know yields one default token.
    static std::vector<TMdToken> Tokenize(std::string_view ACode, std::string_view ALanguage);
};

} // namespace Kelm
