/*
 * Turns `:name` markers into those an engine understands, and holds what the drivers share for
 * values, result rows and time limits. BindStatement yields the text and its values in marker
 * order; a driver's Run sends them and passes the columns and rows to a TResultSink. The sink
 * counts rows against its limit before it hands them on. SetFields has to come before AddRow,
 * which asks for one value per known field.
 */
#include "platform/db/drivers/Driver.h"

#include "platform/db/ErrorTexts.h"
#include <fmt/format.h>

#include <cmath>
#include <set>

namespace Kelm {

namespace {

/// The name after the colon at that offset; empty where the colon is part of a cast, a slice or a label.
std::string_view MarkerNameAt(std::string_view ACode, size_t AColon)
{
    // In "a::b" the first colon follows a word character and the second a colon, so neither starts
    // a name.
    if (AColon > 0 && (ACode[AColon - 1] == ':' || IsSqlWordChar(ACode[AColon - 1])))
        return {};
    size_t end = AColon + 1;
    while (end < ACode.size() && (IsSqlWordChar(ACode[end]) || static_cast<unsigned char>(ACode[end]) >= 0x80))
        ++end;
    return ACode.substr(AColon + 1, end - AColon - 1);
}

} // namespace

TBoundStatement BindStatement(std::string_view ASql, const TDbParams& AParams, TSqlDialectFlags ADialect,
                              TMarkerStyle AStyle)
{
    // The client libraries would take it for the end, and run less than the caller has checked.
    if (ASql.find('\0') != std::string_view::npos)
        throw DbErrors::Error(DbErrors::NulInStatement);

    // Markers are sought in this copy but cut out of ASql at the same offsets, so both must have
    // the same length.
    const std::string code = BlankSql(ASql, {ADialect});
    TBoundStatement statement{.Verb = FirstWord(code)};
    std::map<std::string_view, size_t> numbers;
    size_t copied = 0;
    for (size_t colon = code.find(':'); colon != std::string::npos; colon = code.find(':', colon + 1)) {
        const auto param = AParams.find(MarkerNameAt(code, colon));
        // A colon whose name has no value stays in the text. Without the second test, a value
        // named "" would match the colons of casts.
        if (param == AParams.end() || param->first.empty())
            continue;
        const auto [number, isNew] = numbers.emplace(param->first, numbers.size() + 1);
        // "a = :x OR b = :x" becomes "a = ? OR b = ?" with two values, or "a = $1 OR b = $1" with
        // one.
        if (isNew || AStyle == TMarkerStyle::QuestionMark)
            statement.Values.push_back(param->second);
        statement.Sql += ASql.substr(copied, colon - copied);
        statement.Sql += AStyle == TMarkerStyle::QuestionMark ? "?" : fmt::format("${}", number->second);
        copied = colon + 1 + param->first.size();
    }
    statement.Sql += ASql.substr(copied);
    return statement;
}

void RequireAllMarkersBound(const TBoundStatement& AStatement, size_t AMarkerCount)
{
    if (AMarkerCount != AStatement.Values.size())
        throw DbErrors::Error(DbErrors::NoParameterValue);
}

std::string_view BytesOf(const TDbParam& AValue)
{
    if (const auto* text = std::get_if<std::string>(&AValue))
        return *text;
    if (const auto* decimal = std::get_if<TDbDecimal>(&AValue))
        return decimal->Text;
    // A string must not get this far: it would give the bytes of its object, not its characters.
    // The view points into AValue and is valid no longer than that.
    return std::visit(
        [](const auto& ANumber) { return std::string_view(reinterpret_cast<const char*>(&ANumber), sizeof ANumber); },
        AValue);
}

TDbValue FloatValue(double ANumber)
{
    return std::isfinite(ANumber) ? TDbValue(ANumber) : TDbValue(ValueText(ANumber));
}

void TResultSink::SetFields(TFields AFields)
{
    std::set<std::string, TTextLess> taken;
    for (auto& field : AFields) {
        // Suffixes go onto the original name, so three columns "ID" become "ID", "ID_1" and
        // "ID_2".
        const std::string name = field.Name.empty() ? "Column" : field.Name;
        field.Name = name;
        for (int suffix = 1; !taken.insert(field.Name).second; ++suffix)
            field.Name = fmt::format("{}_{}", name, suffix);
    }
    Result.Fields = std::move(AFields);
}

void TResultSink::AddRow(const std::function<TDbValue(size_t)>& AValueAt)
{
    // The first row beyond the limit sets the mark, so a result of exactly MaxRows rows does not
    // count as truncated.
    if (++FRowCount > FLimit.MaxRows) {
        Result.Truncated = true;
        return;
    }
    // One buffer serves all rows, so a handler that keeps a row has to copy it, as CollectRows
    // does.
    FRow.clear();
    for (size_t column = 0; column < Fields().size(); ++column)
        FRow.push_back(AValueAt(column));
    FOnRow(Fields(), FRow);
}

std::optional<size_t> TResultSink::RowsNeeded() const
{
    if (FLimit.MustComplete || FLimit.MaxRows >= INT32_MAX)
        return std::nullopt;
    // The extra row lets AddRow notice that there were more.
    return FLimit.MaxRows + 1;
}

TDataSet CollectRows(const std::function<void(TResultSink&)>& AProduce)
{
    TDataSet data;
    TResultSink sink([&](const TFields&, const TDbRow& ARow) { data.Rows.push_back(ARow); }, {});
    AProduce(sink);
    data.Fields = sink.Fields();
    return data;
}

TBoundStatement TDbDriver::Bind(std::string_view ASql, const TDbParams& AParams) const
{
    return BindStatement(ASql, AParams, Dialect(), TMarkerStyle::QuestionMark);
}

TDataSet TDbDriver::QueryCatalog(std::string_view ASql, const std::string& ASchema, const std::string& ATable)
{
    return CollectRows([&](TResultSink& ASink) { Run(Bind(ASql, {{"s", ASchema}, {"t", ATable}}), ASink); });
}

TAnswerLimit TAnswerLimit::Of(const TConnectionParams& AParams, const char* AParam, const TTimeLimit& ADefault)
{
    // Zero, a negative number and text that is no number all lead to the default.
    const int seconds = StrToIntDef(AParams.Get(AParam), 0);
    return {seconds > 0 ? std::chrono::seconds(seconds) : ADefault.Value()};
}

int TAnswerLimit::Seconds() const
{
    // A span of 1,500 ms gives 2, and a span of 0 gives 1.
    return static_cast<int>(std::max<std::int64_t>(1, std::chrono::ceil<std::chrono::seconds>(Span).count()));
}

void TAnswerLimit::ThrowForStatement() const
{
    throw DbErrors::Error(DbErrors::NoAnswer, SecondsText(Span));
}

void TAnswerLimit::ThrowForLogin() const
{
    throw DbErrors::Error(DbErrors::NoLogin, SecondsText(Span));
}

void* RequireFunction(const TModule& ALibrary, const char* AName)
{
    if (void* address = ALibrary.FindAddress(AName))
        return address;
    throw DbErrors::Error(DbErrors::NotAClientLibrary, ALibrary.Path(), AName);
}

} // namespace Kelm
