#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormDocument.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm {
namespace {

using testing::HasSubstr;

/// Form.bin was made from Form.dfm by another implementation of the format; Dialog.dfm is an inherited form with an
/// embedded frame and a class that nothing here registers; Long.dfm holds texts that go on over several lines;
/// Tiles.fmx holds collections, nested ones among them, in classes and properties that nothing here knows. Each of
/// the others holds one way of writing a form that a save must keep: quotes and characters beyond ASCII spelt as
/// they are, numbers, names, sets and binary data spelt otherwise than a writer would, lines that end in LF alone,
/// a byte-order mark, Windows-1252, empty values, and a data module.
const char* const SpeltFixtures[] = {"Quotes.dfm", "Spellings.dfm", "Unix.dfm", "Bom.fmx",
                                     "Ansi.dfm",   "Empty.dfm",     "Store.dfm"};

std::string Fixture(const std::string& AName)
{
    return Testing::ReadBytes(Testing::SourcePath("platform/ui/core/tests/fixtures/" + AName));
}

TEST(FormDocument, WritesWhatItReadToTheSameBytesInEitherFormat)
{
    for (const auto name : {"Form.dfm", "Dialog.dfm", "Long.dfm"}) {
        const auto text = Fixture(name);
        EXPECT_EQ(WriteFormText(ReadFormText(text)), text) << name;
        EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text) << name;
    }
    // Binary holds an FMX number as an Extended, so only the text keeps how "8.0" was spelt.
    for (const auto name : {"Phone.fmx", "Tiles.fmx"}) {
        const auto text = Fixture(name);
        EXPECT_EQ(WriteFormText(ReadFormText(text)), text) << name;
        const auto binary = ObjectTextToBinary(text);
        EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary)), binary) << name;
    }
    const auto binary = Fixture("Form.bin");
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary)), binary);
    EXPECT_EQ(ObjectTextToBinary(Fixture("Form.dfm")), binary);
    for (const auto* name : SpeltFixtures) {
        const auto bytes = Fixture(name);
        EXPECT_EQ(WriteForm(ReadForm(bytes)), bytes) << name;
    }
}

TEST(FormDocument, KeepsTheLinesOfItsTextFile)
{
    const auto layoutOf = [](const char* AName) { return ReadForm(Fixture(AName)).Layout; };
    EXPECT_EQ(layoutOf("Unix.dfm").LineBreak, "\n");
    EXPECT_FALSE(layoutOf("Unix.dfm").EndsWithLineBreak);
    EXPECT_TRUE(layoutOf("Bom.fmx").Utf8Bom);
    EXPECT_TRUE(layoutOf("Ansi.dfm").Ansi);
    const auto plain = layoutOf("Form.dfm");
    EXPECT_EQ(plain.LineBreak, "\r\n");
    EXPECT_TRUE(plain.EndsWithLineBreak);
    EXPECT_FALSE(plain.Utf8Bom || plain.Ansi);

    // A property added to an LF form gets LF, and a changed value of a Windows-1252 form stays Windows-1252.
    auto unix = ReadForm(Fixture("Unix.dfm"));
    unix.Root.Properties.push_back({"Hint", TFormValue::OfString("new")});
    EXPECT_THAT(WriteForm(unix), HasSubstr("ClientWidth = 240\n  Hint = 'new'\n  object Go"));
    auto ansi = ReadForm(Fixture("Ansi.dfm"));
    ansi.Root.Properties[0].Value = TFormValue::OfString("K\u00F6ln");
    EXPECT_THAT(WriteForm(ansi), HasSubstr("Caption = 'K'#246'ln'\r\n"));

    // Indented with tabs by a person's editor, it keeps them, also where a save adds a line; one odd line among the
    // IDE's two blanks changes no other.
    const std::string tabbed = "object F: TF\n\tCaption = 'x'\n\tobject B: TButton\n\t\tLeft = 8\n\tend\nend\n";
    auto form = ReadForm(tabbed);
    EXPECT_EQ(form.Layout.Indent, "\t");
    EXPECT_EQ(WriteForm(form), tabbed);
    form.Root.Children[0].Properties.push_back({"Top", TFormValue::OfInteger(4)});
    EXPECT_THAT(WriteForm(form), HasSubstr("\n\t\tLeft = 8\n\t\tTop = 4\n\tend\n"));
    EXPECT_EQ(ReadForm("object F: TF\n   Caption = 'x'\n  Left = 1\n  object B: TButton\n    Left = 8\n  end\nend\n")
                  .Layout.Indent,
              "  ");

    // Line breaks that a person's editors left mixed stay on the lines a save keeps, a changed line keeps its own,
    // and an added line takes the first line's.
    const std::string mixed =
        "object F: TF\r\n  Caption = 'x'\n  Left = 1\r\n  object B: TButton\n    Left = 8\n  end\r\nend\n";
    auto edited = ReadForm(mixed);
    EXPECT_EQ(WriteForm(edited), mixed);
    edited.Root.Properties[0].Value = TFormValue::OfString("y");
    edited.Root.Children[0].Properties.push_back({"Top", TFormValue::OfInteger(4)});
    EXPECT_EQ(WriteForm(edited), "object F: TF\r\n  Caption = 'y'\n  Left = 1\r\n  object B: TButton\n    Left = 8\n"
                                 "    Top = 4\r\n  end\r\nend\n");
    edited.Root.Properties.erase(edited.Root.Properties.begin() + 1);
    EXPECT_EQ(WriteForm(edited), "object F: TF\r\n  Caption = 'y'\n  object B: TButton\n    Left = 8\n"
                                 "    Top = 4\r\n  end\r\nend\n");
}

TEST(FormDocument, IsWrittenInTheFormatItWasReadIn)
{
    const auto binary = Fixture("Form.bin");
    const auto fromBinary = ReadForm(binary);
    EXPECT_EQ(fromBinary.Format, ffBinary);
    EXPECT_EQ(WriteForm(fromBinary), binary);

    // A binary form file as the IDE saves it: the stream behind a resource header that bears the class name, whose
    // size the IDE reads past and a save writes anew.
    const auto header = [](std::string_view AName, uint32_t ASize) {
        using namespace std::string_literals;
        return "\xFF\x0A\0"s + std::string(AName) + "\0\x30\x10"s +
               std::string(reinterpret_cast<const char*>(&ASize), sizeof ASize);
    };
    const auto resource = header("TFORM1", binary.size()) + binary;
    const auto fromResource = ReadForm(resource);
    EXPECT_EQ(fromResource.Format, ffResource);
    EXPECT_EQ(WriteForm(fromResource), resource);
    EXPECT_EQ(WriteFormText(ReadForm(header("T", 0) + binary).Root), WriteFormText(fromBinary.Root));
    EXPECT_THROW(ReadForm(resource.substr(0, 12)), EConvertError);

    const auto text = Fixture("Dialog.dfm");
    const auto fromText = ReadForm("\xEF\xBB\xBF" + text);
    EXPECT_EQ(fromText.Format, ffText);
    EXPECT_EQ(WriteForm(fromText), "\xEF\xBB\xBF" + text);
}

TEST(FormDocument, KeepsInheritedObjectsFramesAndUnknownClasses)
{
    const auto dialog = ReadFormText(Fixture("Dialog.dfm"));
    EXPECT_EQ(dialog.Kind, okInherited);
    EXPECT_EQ(dialog.ClassName, "TAddressDialog");
    EXPECT_EQ(dialog.FindProperty("caption")->Value.Text, "Adresse \u00E4ndern \u2013 Gr\u00F6\u00DFe");
    EXPECT_EQ(dialog.FindProperty("Tag")->Value.Type, TFormValueType::Int64);

    const auto* frame = dialog.FindChild("AddressFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Kind, okInline);
    ASSERT_TRUE(frame->ChildPosition);
    EXPECT_EQ(frame->ChildPosition->Integer, 0);
    EXPECT_EQ(frame->Children.at(0).Kind, okInherited);
    EXPECT_EQ(frame->Children.at(0).FindProperty("Text")->Value.Text, "\U0001F600");

    const auto* gauge = dialog.FindChild("Gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->FindProperty("Needle.Color")->Value.Text, "clRed");
    EXPECT_EQ(gauge->FindProperty("Zones")->Value.Items.size(), 2u);
    EXPECT_EQ(gauge->FindProperty("Price")->Value.Integer, 125000);
    EXPECT_EQ(gauge->FindProperty("Glyph")->Value.Text.size(), 33u);
    EXPECT_EQ(gauge->Children.at(0).Name, "");
    EXPECT_EQ(gauge->Children.at(0).ClassName, "TLegend");
}

TEST(FormDocument, KeepsTheSpellingOfAValueWhileItStandsForItAndWritesItAfreshOtherwise)
{
    const struct
    {
        const char* Value;
        const char* Written;
    } cases[] = {
        {"'It''s'", "'It'#39's'"},
        {"'one' +\n    'two' + #$20AC", "'onetwo'#8364"},
        {"'caf\xC3\xA9'", "'caf'#233"},
        {"$FF", "255"},
        {"-$10", "-16"},
        {"true", "True"},
        {"[ fsBold,fsItalic ]", "[fsBold, fsItalic]"},
        {"{00 ff\n 10}", "{00FF10}"},
    };
    for (const auto& [value, written] : cases) {
        const auto text = Testing::Crlf(std::string("object F: TF\n  X = ") + value + "\nend\n");
        auto form = ReadFormText(text);
        EXPECT_EQ(WriteFormText(form), text) << value;
        // Given to an object one level deeper, the value's lines no longer stand where they were read.
        TFormObject parent{.ClassName = "TP", .Children = {form}};
        EXPECT_EQ(WriteFormText(parent),
                  std::string("object TP\r\n  object F: TF\r\n    X = ") + written + "\r\n  end\r\nend\r\n")
            << value;
        form.Properties[0].Value.Spelling = "garbage";
        EXPECT_EQ(WriteFormText(form), std::string("object F: TF\r\n  X = ") + written + "\r\nend\r\n") << value;
    }
    // Values of a list that touch each other are written on lines of their own, so that a changed one cannot join
    // the next.
    auto list = ReadFormText("object F: TF\r\n  X = (1'a')\r\nend\r\n");
    list.Properties[0].Value.Values[0] = TFormValue::OfString("b");
    EXPECT_EQ(WriteFormText(list), "object F: TF\r\n  X = (\r\n    'b'\r\n    'a')\r\nend\r\n");
    auto form = ReadFormText("object F: TF\r\n  X = 'It''s'\r\n  Y = $FF\r\nend\r\n");
    form.Properties[0].Value.Text = "Its";
    form.Properties[1].Value.Integer = 254;
    EXPECT_EQ(WriteFormText(form), "object F: TF\r\n  X = 'Its'\r\n  Y = 254\r\nend\r\n");
}

TEST(FormDocument, StoresStringsInTheSmallestTypeThatHoldsThem)
{
    const auto typeOf = [](const std::string& AText) {
        return ReadBinaryForm(WriteBinaryForm({.Properties = {{"S", TFormValue::OfString(AText)}}}))
            .Properties[0]
            .Value.Type;
    };
    EXPECT_EQ(typeOf("plain"), TFormValueType::String);
    EXPECT_EQ(typeOf(std::string(300, 'x')), TFormValueType::LString);
    EXPECT_EQ(typeOf("Gr\u00F6\u00DFe"), TFormValueType::WString);

    // An ANSI string that is given a character Windows-1252 lacks becomes UTF-16.
    TFormValue ansi;
    ansi.Type = TFormValueType::String;
    ansi.Text = "\u20AC and \u4E2D";
    const auto read = ReadBinaryForm(WriteBinaryForm({.Properties = {{"S", ansi}}})).Properties[0].Value;
    EXPECT_EQ(read.Type, TFormValueType::WString);
    EXPECT_EQ(read.Text, ansi.Text);
}

TEST(FormDocument, RewritesANumberWhoseValueChanged)
{
    auto form = ReadFormText("object F: TF\r\n  X = 1.50s\r\n  Y = 2.5c\r\nend\r\n");
    EXPECT_THAT(WriteFormText(form), HasSubstr("X = 1.50s"));
    form.Properties[0].Value.Float = 0.25;
    form.Properties[1].Value.Integer = -10001;
    EXPECT_THAT(WriteFormText(form), HasSubstr("X = 0.25s\r\n  Y = -1.0001c"));
}

TEST(FormDocument, WritesAFloatWithEighteenDecimalsOrInExponentFormWhereTheyWouldLoseItOrRunLong)
{
    const struct
    {
        long double Value;
        const char* Text;
    } cases[] = {
        {1.5L, "1.500000000000000000"},
        {-0.5L, "-0.500000000000000000"},
        {0.0L, "0.000000000000000000"},
        {1e-20L, "1E-20"},
        {-2.5e-25L, "-2.5E-25"},
        {2.5e-5L, "0.000025000000000000"},
        {1.2345678901234e-10L, "1.2345678901234E-10"},
        {123456789012345678.0L, "123456789012345678.000000000000000000"},
        {1e300L, "1E+300"},
    };
    for (const auto& [number, text] : cases)
        for (const auto type : {TFormValueType::Extended, TFormValueType::Double}) {
            TFormValue value{.Type = type};
            value.Float = number;
            const auto written = WriteFormText({.ClassName = "TF", .Properties = {{"X", value}}});
            EXPECT_EQ(written, std::string("object TF\r\n  X = ") + text + "\r\nend\r\n");
            EXPECT_EQ(static_cast<double>(ReadFormText(written).Properties[0].Value.Float), static_cast<double>(number))
                << text;
        }
}

TEST(FormDocument, ReadsAmountsToTheLastPlaceUpToTheLimitsOfCurrency)
{
    const struct
    {
        const char* Text;
        std::int64_t Scaled;
    } cases[] = {
        {"922337203685477.5807c", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808c", std::numeric_limits<std::int64_t>::min()},
        {"-0.0001c", -1},
        {"0.00005c", 1},
        {"12.5c", 125000},
        {"1.5E3c", 15000000},
    };
    for (const auto& [text, scaled] : cases) {
        const auto form = ReadFormText(std::string("object F: TF\r\n  X = ") + text + "\r\nend\r\n");
        EXPECT_EQ(form.Properties[0].Value.Integer, scaled) << text;
        // The binary form holds no spelling: the writer's own reads back as the same amount.
        EXPECT_EQ(ReadFormText(ObjectBinaryToText(WriteBinaryForm(form))).Properties[0].Value.Integer, scaled) << text;
    }
    for (const auto* text : {"922337203685477.5808c", "-922337203685477.5809c", "1E15c", "99999999999999999999c"})
        EXPECT_THAT([&] { ReadFormText(std::string("object F: TF\r\n  X = ") + text + "\r\nend\r\n"); },
                    testing::ThrowsMessage<EConvertError>(HasSubstr("an amount out of range")))
            << text;
}

TEST(FormDocument, SaysAtWhichLineDamagedTextStops)
{
    const struct
    {
        const char* Text;
        const char* Where;
    } cases[] = {
        {"object F: TF\n  Caption = 'open\nend\n", "line 2: a string without its closing quote"},
        {"object F: TF\n  Left 3\nend\n", "line 2: \"=\" expected, not \"3\""},
        {"object F: TF\n  Left = 3\n", "line 2: property name expected, not the end of the text"},
        {"object F: TF\n  Caption = \nend\n", "line 2: a value of Caption expected"},
        {"object F: TF\n  Caption =\n    'long' +\n    ' text'\n  Left = \n",
         "line 5: a value expected, not the end of the text"},
        {"object F: TF\n\n  Left = 99999999999999999999\nend\n", "line 3: no integer"},
        {"object F: TF\n  Data = {0F1}\nend\n", "line 2: binary data that is not hexadecimal"},
        {"object F: TF\n  Code = #70000\nend\n", "line 2: no character code"},
        {"object F: TF\n  X = 1\nend\nend\n", "line 4: text after the form's end"},
        {"thing F: TF\nend\n", "line 1: \"object\" expected, not \"thing\""},
        {"object F: TF\n  Items = <\n    object\n  >\nend\n", "line 3: \"item\" expected"},
    };
    for (const auto& [text, where] : cases) {
        try {
            ReadFormText(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_THAT(e.what(), HasSubstr(where)) << text;
        }
    }
    EXPECT_THROW(ReadFormText(std::string(100'000, '(')), EConvertError);
    EXPECT_THROW(ReadFormText("object F: TF\n  X = " + std::string(100'000, '(')), EConvertError);
}

std::string Repeated(std::string_view AText, int ACount)
{
    std::string text;
    for (int i = 0; i < ACount; ++i)
        text += AText;
    return text;
}

TEST(FormDocument, MessagesQuoteLongTextsUpToAWholeCharacter)
{
    EXPECT_THAT([] { ReadFormText("object F: TF\n  Left '" + Repeated("ä", 50) + "'\nend\n"); },
                testing::ThrowsMessage<EConvertError>(HasSubstr("\"=\" expected, not \"'" + Repeated("ä", 39) + "\"")));
    const TFormObject root{.Name = Repeated("ü", 200), .ClassName = "TF"};
    EXPECT_THAT([&] { WriteBinaryForm(root); }, testing::ThrowsMessage<EConvertError>(
                                                    "The name is too long for the binary form: " + Repeated("ü", 64)));
}

TEST(FormDocument, SaysAtWhichOffsetDamagedBinaryStops)
{
    auto binary = Fixture("Form.bin");
    const auto at = binary.find("Width") + 5;
    binary[at] = '\x7F';
    try {
        ReadBinaryForm(binary);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_THAT(e.what(), HasSubstr(fmt::format("offset {}: an unknown type of value", at)));
    }
    EXPECT_THAT([] { ReadBinaryForm("TPF0\x06TForm1"); },
                testing::ThrowsMessage<EConvertError>(HasSubstr("offset 11: the data ends too early")));
}

TEST(FormDocument, RefusesToWriteWhatItsFormatCannotHold)
{
    EXPECT_THROW(WriteBinaryForm({.ClassName = std::string(256, 'T')}), EConvertError);
    TFormValue infinite;
    infinite.Type = TFormValueType::Extended;
    infinite.Float = std::numeric_limits<long double>::infinity();
    EXPECT_THROW(WriteFormText({.Properties = {{"X", infinite}}}), EConvertError);
}

} // namespace
} // namespace Kelm
