/*
 * Runs SQL statements on an open connection and carries parameters and results between JSON and
 * the database types. A single statement goes either through `Execute`, which yields a count of
 * affected rows, or through `Query`, whose rows are converted as they arrive. A script sends its
 * statements down the same path one by one and gathers a report on each, with an optional
 * transaction around them. A database error leaves a single statement as an exception, but in a
 * script it becomes part of the report.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Statements.h"

#include "platform/runtime/Encoding.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Counted in raw bytes: 65536 of them become 87384 characters of Base64.
constexpr size_t LargestShownBinary = 65536;

// The JSON kind picks the parameter's type; an array or object is passed as its JSON text.
TDbParam ParamFromJson(const TJson& AValue)
{
    switch (AValue.Kind()) {
    case jkNull:
        return {};
    case jkBool:
        return AValue.AsBool();
    case jkNumber:
        // Only plain digits become an integer: 42 does, while 1.0 and 1e3 stay decimals as written
        // although their values are whole.
        if (AValue.Text().find_first_of(".eE") == std::string::npos)
            if (const auto whole = AValue.ToInt64())
                return *whole;
        // As written: a double would alter 0.1 and any number of more than 15 digits, as it would one beyond int64.
        return TDbDecimal{AValue.Text()};
    case jkString:
        return AValue.Text();
    default:
        return AValue.ToString();
    }
}

// Visitor for `std::visit`. The overloads for a named type win over the generic one, which passes
// a value to TJson as it is.
struct TJsonWriter
{
    TJson operator()(std::monostate) const { return {}; }
    TJson operator()(const TDbMoment& AValue) const { return ValueText(AValue); }
    TJson operator()(const auto& AValue) const { return AValue; }

    TJson operator()(const TDbBytes& AValue) const
    {
        const size_t size = AValue.Bytes.size();
        return size <= LargestShownBinary ? Base64Encode(AValue.Bytes) : fmt::format("<binary {} bytes>", size);
    }
};

TJson ColumnJson(const TField& AField)
{
    return TJson::Object({{"name", AField.Name}, {"type", FieldTypeName(AField.Type)}});
}

TJson CommandAnswer(int64_t AAffectedRows)
{
    auto answer = TJson::Object();
    // A negative count means that none is known, so the member is left out; 0 is reported.
    if (AAffectedRows >= 0)
        answer.Add("affectedRows", AAffectedRows);
    answer.Add("ok", true);
    return answer;
}

// Serves one run only: the counters are not reset and `Answer` moves the reports out. The
// connection and the options are held by reference and must outlive it.
class TScriptRun
{
public:
    TScriptRun(TFDConnection& AConnection, const TSqlOptions& AOptions) : FConnection(AConnection), FOptions(AOptions)
    {}

    TJson Run(const std::vector<TSqlStatement>& AStatements)
    {
        // Outside the `try`, since there is nothing to roll back if the start itself fails.
        if (FOptions.Transaction)
            FConnection.StartTransaction();
        try {
            for (auto next = AStatements.begin(); next != AStatements.end() && !Stopped(); ++next)
                RunOne(*next);
            // One failure forfeits the commit, even when StopOnError is off and the later
            // statements succeeded.
            if (FOptions.Transaction && FFailed == 0)
                FConnection.Commit();
        } catch (...) {
            RollBackWhatIsOpen();
            throw;
        }
        RollBackWhatIsOpen();
        return Answer();
    }

private:
    // A lost connection stops the script even without StopOnError, since no later statement could
    // succeed on it.
    bool Stopped() const { return FFailed > 0 && (FOptions.StopOnError || !FConnection.Connected()); }

    void RollBackWhatIsOpen()
    {
        if (FOptions.Transaction && FConnection.InTransaction())
            FConnection.Rollback();
    }

    void RunOne(const TSqlStatement& AStatement)
    {
        const size_t index = FReports.Count() + 1;
        // The report enters the array before the statement runs, so a failing one still has its
        // index and category. The reference holds because nothing else is appended until the next
        // call.
        TJson& report = FReports.EditItems().emplace_back(
            TJson::Object({{"index", index}, {"category", SqlCategoryName(AStatement.Category)}}));
        try {
            const TJson result = ExecuteSqlStatement(FConnection, AStatement, FOptions);
            for (const auto& [name, value] : result.Members())
                report.Add(name, value);
        } catch (const EDatabaseError& error) {
            // Other exceptions are not caught here; they end the script through the rollback in
            // `Run`.
            report.Add("error", error.Message());
            ++FFailed;
        }
        // COMMIT ends the transaction, and so does MySQL's DDL, even when it fails. The rest gets a new one.
        if (FOptions.Transaction && FConnection.Connected() && !FConnection.InTransaction()) {
            // With INSERT, CREATE TABLE and a failing INSERT on MySQL, this becomes 2: the new
            // transaction begins after the second statement, and the rollback undoes nothing
            // before it.
            FLastEnding = index;
            FConnection.StartTransaction();
        }
    }

    TJson Answer()
    {
        // Taken before the reports are moved away. Five reports with two failures give 3;
        // statements that were never reached count in neither number.
        const size_t executed = FReports.Count() - FFailed;
        auto answer = TJson::Object();
        answer.Add("statements", std::move(FReports));
        answer.Add("executed", executed);
        answer.Add("failed", FFailed);
        if (Stopped())
            answer.Add("stopped", true);
        // Follows from the commit condition in `Run`; the two must change together.
        const bool rolledBack = FOptions.Transaction && FFailed > 0;
        answer.Add("rolledBack", rolledBack);
        if (rolledBack && FLastEnding > 0)
            answer.Add("warning", fmt::format("Statement {} ended the transaction, so the rollback reached only the "
                                              "statements after it. Check what the earlier ones have left.",
                                              FLastEnding));
        return answer;
    }

    TFDConnection& FConnection;
    const TSqlOptions& FOptions;
    TJson FReports = TJson::Array();
    size_t FFailed = 0;
    // 0 means that no statement ended the transaction, since indexes start at 1.
    size_t FLastEnding = 0;
};

} // namespace

TDbParams ParamsFromJson(const TJson& AObject)
{
    TDbParams params;
    for (const auto& [name, value] : AObject.Members())
        params[name] = ParamFromJson(value);
    return params;
}

TJson FieldToJson(const TDbValue& AValue)
{
    return std::visit(TJsonWriter(), AValue);
}

TJson ColumnToJson(const TField& AField, const TDbValue& AValue)
{
    // A decimal arrives as text and is parsed as JSON to keep its digits, so "0.10" is not
    // shortened. Text that is no JSON number, such as "NaN", stays a string.
    const auto* text = std::get_if<std::string>(&AValue);
    if (auto number = AField.Type == ftFMTBcd && text ? TJson::TryParse(*text) : std::nullopt;
        number && number->IsNumber())
        return std::move(*number);
    return FieldToJson(AValue);
}

// Values are matched to fields by position, so the row needs at least as many values as there are
// fields.
TJson RowToJson(const TFields& AFields, const TDbRow& ARow, TJson (*AConvert)(const TField&, const TDbValue&))
{
    auto object = TJson::Object();
    for (size_t column = 0; column < AFields.size(); ++column)
        object.Add(AFields[column].Name, AConvert(AFields[column], ARow[column]));
    return object;
}

TJson ExecuteSqlStatement(TFDConnection& AConnection, const TSqlStatement& AStatement, const TSqlOptions& AOptions)
{
    // A CALL goes to `Query` as well, because `Execute` would give only a count and lose any rows
    // it selects.
    if (!ReturnsRows(AStatement.Text) && !MayReturnRows(AStatement.Text))
        return CommandAnswer(AConnection.Execute(AStatement.Text, AOptions.Params));

    auto rows = TJson::Array();
    const auto addRow = [&](const TFields& AFields, const TDbRow& ARow) { rows.Append(RowToJson(AFields, ARow)); };
    // The category counts beside MayWrite, so that the row limit does not cut short a statement
    // that is more than a read.
    const TStatementResult result = AConnection.Query(
        AStatement.Text, AOptions.Params, addRow,
        {.MaxRows = AOptions.MaxRows, .MustComplete = AOptions.MayWrite || AStatement.Category != scRead});
    // A statement that might have returned rows but had no result set, such as a CALL that selects
    // nothing, is answered like a command.
    if (result.Fields.empty())
        return CommandAnswer(result.RowsAffected);

    // Counted before `rows` is moved into the answer.
    const size_t rowCount = rows.Count();
    auto answer = TJson::Object({{"columns", TJson::ArrayOf(result.Fields, ColumnJson)}});
    answer.Add("rows", std::move(rows));
    answer.Add("rowCount", rowCount);
    answer.Add("truncated", result.Truncated);
    if (result.MoreResultSets > 0) {
        answer.Add("moreResultSets", result.MoreResultSets);
        answer.Add("note", fmt::format("The statement returned {} more result set(s) after this one, which ran to "
                                       "their end but are not shown. Run each of their queries on its own to see "
                                       "its rows.",
                                       result.MoreResultSets));
    }
    return answer;
}

TJson ExecuteSqlScript(TFDConnection& AConnection, const std::vector<TSqlStatement>& AStatements,
                       const TSqlOptions& AOptions)
{
    return TScriptRun(AConnection, AOptions).Run(AStatements);
}

} // namespace Kelm::Mcp
