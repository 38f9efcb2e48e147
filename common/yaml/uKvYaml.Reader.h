// The character level of the YAML parser: position, indentation, comments and the text of scalars. Private to the
// library. It keeps a view, so the text must outlive it.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Yaml {

class TkvYamlReader
{
public:
    explicit TkvYamlReader(std::string_view AYaml) : FYaml(AYaml) {}

    std::size_t Position() const { return FPos; }
    bool IsAtEnd() const { return FPos >= FYaml.size(); }
    bool IsAtLineEnd() const { return PeekChar() == '\r' || PeekChar() == '\n'; }
    bool IsAtQuote() const { return PeekChar() == '\'' || PeekChar() == '"'; }
    // At AChar followed by a space or a line end.
    bool IsAtIndicator(char AChar) const;
    bool IsAtLastChar(char AChar) const { return FYaml.substr(FPos) == std::string_view(&AChar, 1); }
    // Counted from 0. Only an LF starts a line.
    int Column() const { return static_cast<int>(FPos - LineStart()); }
    int GetCurrentIndent() const;

    // 0 beyond the end.
    char PeekChar(std::size_t AAhead = 0) const { return FPos + AAhead < FYaml.size() ? FYaml[FPos + AAhead] : '\0'; }
    char GetChar();
    // Advances when AChar stands here.
    bool Take(char AChar);
    std::string_view TakeUntil(std::string_view AStops);

    void SkipWhitespace();
    void SkipComment();
    void SkipWhitespaceAndComments();
    void SkipDocumentMarker();
    bool LineHoldsMappingIndicator() const;

    std::string ParseQuotedString();
    std::string ParseBlockScalar(int AMinIndent);
    std::string ParsePlainScalar(bool AInFlow);

    [[noreturn]] void Fail(std::string_view AExpected, std::string_view AMsg = {}) const;

private:
    struct TBlockHeader
    {
        bool Folded = false;
        char Chomping = '\0';
        int Indent = 0;
    };

    std::size_t LineStart() const;
    std::size_t EndOfQuoted() const;
    bool TakeLineBreak();
    void AppendEscape(std::string& AText);
    char16_t TakeHexCode(std::size_t ADigits);
    TBlockHeader ParseBlockHeader();
    std::string SkipBlankLines(int AIndent);
    int DetectBlockIndent(std::string& ALeading);

    std::string_view FYaml;
    std::size_t FPos = 0;
    // The last answer of LineStart, which keeps very long lines linear.
    mutable std::size_t FScannedTo = 0;
    mutable std::size_t FLineStart = 0;
};

} // namespace Kelm::Yaml
