#include "platform/runtime/Json.h"

#include "platform/runtime/Json.Scan.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <ostream>

namespace Kelm {

namespace {

void AppendEscape(std::string& AOutput, char AByte)
{
    if (const size_t index = std::string_view("\"\\\b\f\n\r\t").find(AByte); index != std::string_view::npos)
        AOutput += {'\\', "\"\\bfnrt"[index]};
    else if (IsBlank(AByte))
        AOutput += fmt::format("\\u{:04X}", static_cast<int>(AByte));
    else
        AppendUtf8(AOutput, ReplacementCharacter);
}

void AppendQuoted(std::string& AOutput, std::string_view AText)
{
    AOutput += '"';
    size_t written = 0;
    for (size_t offset = 0; (offset = SkipPlainAscii(AText, offset)) < AText.size();) {
        if (const size_t length = Utf8SequenceLength(AText, offset); length > 1) {
            offset += length;
            continue;
        }
        AOutput += AText.substr(written, offset - written);
        AppendEscape(AOutput, AText[offset]);
        written = ++offset;
    }
    AOutput += AText.substr(written);
    AOutput += '"';
}

class TJsonWriter
{
public:
    /// Without an indentation it writes the compact form.
    explicit TJsonWriter(std::optional<int> AIndent, const TJsonBlockSink* ASink = nullptr)
        : FIndent(AIndent), FSink(ASink)
    {}

    std::string Text(const TJson& AValue) &&
    {
        Write(AValue, 0);
        return std::move(FOutput);
    }

    void Stream(const TJson& AValue) &&
    {
        Write(AValue, 0);
        Drain();
    }

private:
    void Write(const TJson& AValue, int ALevel)
    {
        if (AValue.IsString())
            AppendQuoted(FOutput, AValue.Text());
        else if (AValue.IsObject())
            WriteList('{', AValue.Members(), '}', ALevel);
        else if (AValue.IsArray())
            WriteList('[', AValue.Items(), ']', ALevel);
        else
            FOutput += AValue.IsNull() ? std::string_view("null") : AValue.Text();
    }

    void Write(const TJsonMember& AMember, int ALevel)
    {
        AppendQuoted(FOutput, AMember.Name);
        FOutput += ':';
        if (FIndent)
            FOutput += ' ';
        Write(AMember.Value, ALevel);
    }

    void WriteList(char AOpen, const auto& AElements, char AClose, int ALevel)
    {
        FOutput += AOpen;
        for (const auto& element : AElements) {
            if (&element != AElements.data())
                FOutput += ',';
            BreakLine(ALevel + 1);
            Write(element, ALevel + 1);
            if (FSink && FOutput.size() >= StreamBlockSize)
                Drain();
        }
        BreakLine(ALevel);
        FOutput += AClose;
    }

    void BreakLine(int ALevel)
    {
        if (FIndent)
            FOutput.append(CrLf).append(static_cast<size_t>(*FIndent * ALevel), ' ');
    }

    void Drain()
    {
        if (!FOutput.empty())
            (*FSink)(FOutput);
        FOutput.clear();
    }

    // Small enough to stay in the cache; a document of hundreds of megabytes is never held whole.
    static constexpr size_t StreamBlockSize = 256 * 1024;

    std::optional<int> FIndent;
    const TJsonBlockSink* FSink;
    std::string FOutput;
};

} // namespace

std::string TJson::ToString() const
{
    return TJsonWriter(std::nullopt).Text(*this);
}

std::string TJson::Format(int AIndent) const
{
    return TJsonWriter(AIndent).Text(*this);
}

void TJson::FormatTo(const TJsonBlockSink& ASink, int AIndent) const
{
    TJsonWriter(AIndent, &ASink).Stream(*this);
}

std::string QuoteJson(std::string_view AText)
{
    std::string quoted;
    AppendQuoted(quoted, AText);
    return quoted;
}

void PrintTo(const TJson& AValue, std::ostream* AStream)
{
    *AStream << AValue.ToString();
}

} // namespace Kelm
