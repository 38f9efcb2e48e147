/*
 * Runs one statement through the client library's descriptor areas, in which each column or
 * parameter has a type, a length and a pointer to its value. TStatement prepares the text, binds
 * the parameters, gives the output columns their memory, executes, and then reads row after row
 * from that memory into the sink. TVariables owns both the descriptors and the memory, so it has
 * to outlive the calls that use them. Long values travel as blobs, with just an id in the
 * descriptor, and need the session's transaction to be open. The calls share the session's status
 * array, which the next call overwrites, so a result is checked at once.
 */
#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Firebird.Api.h"
#include "platform/runtime/ScopeGuard.h"

#include <fmt/format.h>

#include <cstring>

namespace Kelm {

namespace {

// The fetch call returns this at the end of the rows. It is no error, so it must not reach Check,
// which throws for whatever is not 0.
constexpr ISC_STATUS NoMoreRows = 100;
constexpr short OctetsCharset = 1;
constexpr short ConnectionCharset = 127;
// The segment calls take lengths as unsigned short, so a segment has to stay below 65,536 bytes.
constexpr size_t LongestSegment = 32'000;

constexpr std::pair<int, TFieldType> FieldTypes[] = {
    {SQL_SHORT, ftSmallint}, {SQL_LONG, ftInteger},       {SQL_INT64, ftLargeint},
    {SQL_FLOAT, ftFloat},    {SQL_DOUBLE, ftFloat},       {SQL_TYPE_DATE, ftDate},
    {SQL_TYPE_TIME, ftTime}, {SQL_TIMESTAMP, ftDateTime}, {SQL_BOOLEAN, ftBoolean}};

/// The lowest bit only tells whether there can be a NULL.
int SqlTypeOf(const XSQLVAR& AVariable)
{
    return AVariable.sqltype & ~1;
}

TFieldType TypeOf(const XSQLVAR& AVariable)
{
    const int sqlType = SqlTypeOf(AVariable);
    if (sqlType == SQL_BLOB)
        return AVariable.sqlsubtype == isc_blob_text ? ftWideString : ftBlob;
    // The low byte of a text's subtype is its character set. The byte above it holds the
    // collation, which must not disturb the comparison.
    if (sqlType == SQL_TEXT || sqlType == SQL_VARYING)
        return (AVariable.sqlsubtype & 0xFF) == OctetsCharset ? ftBlob : ftWideString;
    const TFieldType type = FieldTypeOf(FieldTypes, sqlType);
    const bool isInteger = type == ftSmallint || type == ftInteger || type == ftLargeint;
    // NUMERIC and DECIMAL columns arrive as integers with a scale: 12.50 in a NUMERIC(9,2) is 1250
    // with a scale of -2.
    return isInteger && AVariable.sqlscale != 0 ? ftFMTBcd : type;
}

template <typename T>
T Read(const XSQLVAR& AVariable)
{
    // Copied, because sqldata is a plain char pointer that need not be aligned for T.
    T value;
    std::memcpy(&value, AVariable.sqldata, sizeof value);
    return value;
}

/// A scaled integer as the decimal that it stands for, with as many digits after the point as the scale says.
std::string DecimalText(int64_t AUnscaled, int AScale)
{
    const bool negative = AUnscaled < 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    std::string digits = std::to_string(negative ? 0 - static_cast<uint64_t>(AUnscaled) : AUnscaled);
    if (AScale >= 0)
        digits.append(AScale, '0');
    else {
        const size_t fraction = -AScale;
        // Zeros are put in front until one digit is left before the point: -5 with a scale of -2
        // goes from "5" to "005", then "0.05" and at last "-0.05".
        if (digits.size() <= fraction)
            digits.insert(0, fraction + 1 - digits.size(), '0');
        digits.insert(digits.size() - fraction, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

TDbValue ScaledValue(int64_t AUnscaled, int AScale)
{
    return AScale == 0 ? TDbValue(AUnscaled) : ParseValue(ftFMTBcd, DecimalText(AUnscaled, AScale));
}

/// The library's description of a statement's columns or parameters, with the memory of their values.
class TVariables
{
public:
    explicit TVariables(const std::function<void(XSQLDA*)>& ADescribe)
    {
        // The first answer tells how many there are.
        for (short room = 1; FMemory.empty() || Area()->sqld > Area()->sqln; room = Area()->sqld) {
            // With five columns, the first round has room for one and learns from sqld that five
            // are needed; the second describes them all. One round is enough for none or one.
            FMemory.assign(XSQLDA_LENGTH(room), 0);
            Area()->version = SQLDA_VERSION1;
            Area()->sqln = room;
            ADescribe(Area());
        }
        // Attach hands out pointers to the indicators in these elements, so the vector must not be
        // resized afterwards.
        FValues.resize(Count());
    }

    XSQLDA* Area() { return reinterpret_cast<XSQLDA*>(FMemory.data()); }
    size_t Count() { return Area()->sqld; }
    XSQLVAR& operator[](size_t AIndex)
    {
        // Reached from the whole buffer, because XSQLDA declares sqlvar with a single element
        // although more follow it.
        return reinterpret_cast<XSQLVAR*>(&FMemory[offsetof(XSQLDA, sqlvar)])[AIndex];
    }

    // Copies the bytes, so a caller may pass a temporary. The descriptor's pointers hold until the
    // next Attach for the same index or the end of this object.
    void Attach(size_t AIndex, std::string_view ABytes, bool AIsNull = false)
    {
        TValue& value = FValues[AIndex];
        value.Bytes.assign(ABytes.begin(), ABytes.end());
        // Keeps the buffer from being empty, so that sqldata points to memory even for an empty
        // text. The byte is not counted in sqllen.
        value.Bytes.push_back('\0');
        value.Indicator = AIsNull ? -1 : 0;
        XSQLVAR& variable = (*this)[AIndex];
        // Marks the variable as nullable, without which the library need not heed the indicator.
        variable.sqltype |= 1;
        variable.sqldata = value.Bytes.data();
        variable.sqlind = &value.Indicator;
    }

private:
    struct TValue
    {
        std::vector<char> Bytes;
        short Indicator = 0;
    };

    std::vector<char> FMemory;
    std::vector<TValue> FValues;
};

class TStatement
{
public:
    explicit TStatement(TFirebirdSession& ASession) : FSession(ASession)
    {
        FSession.Check(FApi.isc_dsql_allocate_statement(FStatus, &FSession.Database, &FHandle));
    }

    // The result is ignored because a destructor must not throw. Overwriting the status does no
    // harm during an exception, as Check has already copied the message.
    ~TStatement() { FApi.isc_dsql_free_statement(FStatus, &FHandle, DSQL_drop); }

    void Run(const TBoundStatement& AStatement, TResultSink& ASink)
    {
        FSession.Check(FApi.isc_dsql_prepare(FStatus, &FSession.Transaction, &FHandle, 0, AStatement.Sql.c_str(),
                                             SQL_DIALECT_V6, nullptr));
        TVariables inputs = Describe(FApi.isc_dsql_describe_bind);
        // The loop below takes one value per described parameter and would run past the end of
        // Values if there were fewer.
        RequireAllMarkersBound(AStatement, inputs.Count());
        for (size_t index = 0; index < inputs.Count(); ++index)
            BindValue(inputs, index, AStatement.Values[index]);
        // The output memory has to be in place before execution, which already writes the row of a
        // statement without a cursor.
        TVariables outputs = Describe(FApi.isc_dsql_describe);
        ASink.SetFields(PrepareOutputs(outputs));

        const int kind = NumberAt(Info(isc_info_sql_stmt_type), 0);
        const bool hasCursor = kind == isc_info_sql_stmt_select || kind == isc_info_sql_stmt_select_for_upd;
        // A statement such as EXECUTE PROCEDURE returns its row from the execute call itself.
        // There is nothing to fetch then, and the loop below ends after one pass.
        const bool hasOneRow = !hasCursor && outputs.Count() > 0;
        FSession.Check(FApi.isc_dsql_execute2(FStatus, &FSession.Transaction, &FHandle, SQLDA_VERSION1, inputs.Area(),
                                              hasOneRow ? outputs.Area() : nullptr));
        // HasEnough is asked before the next fetch. It turns true with the first row beyond the
        // limit, so no more than one surplus row is fetched.
        for (bool more = hasCursor ? Fetch(outputs) : hasOneRow; more;
             more = hasCursor && !ASink.HasEnough() && Fetch(outputs))
            ASink.AddRow([&](size_t AColumn) { return ValueOf(outputs[AColumn]); });
        ASink.Result.RowsAffected = RowsAffected();
    }

private:
    TVariables Describe(decltype(&isc_dsql_describe) ADescribe)
    {
        return TVariables([&](XSQLDA* AArea) { FSession.Check(ADescribe(FStatus, &FHandle, SQLDA_VERSION1, AArea)); });
    }

    bool Fetch(TVariables& AOutputs)
    {
        const ISC_STATUS result = FApi.isc_dsql_fetch(FStatus, &FHandle, SQLDA_VERSION1, AOutputs.Area());
        if (result != NoMoreRows)
            FSession.Check(result);
        return result != NoMoreRows;
    }

    /// The answer is made of items: a tag, two bytes of length, and that many bytes.
    std::string Info(char AItem)
    {
        std::string answer(64, '\0');
        FSession.Check(FApi.isc_dsql_sql_info(FStatus, &FHandle, 1, &AItem, answer.size(), answer.data()));
        return answer;
    }

    int LengthAt(const std::string& AInfo, size_t AItem) const { return FApi.isc_vax_integer(&AInfo[AItem + 1], 2); }
    int NumberAt(const std::string& AInfo, size_t AItem) const
    {
        // The library's function reads the lowest byte first, whatever the machine's own order.
        // After a tag, the bytes 4, 0, 3, 0, 0, 0 are a length of 4 and the number 3.
        return FApi.isc_vax_integer(&AInfo[AItem + 3], LengthAt(AInfo, AItem));
    }

    int64_t RowsAffected()
    {
        const std::string info = Info(isc_info_sql_records);
        if (info[0] != isc_info_sql_records)
            return -1;
        int64_t count = 0;
        // The counts are nested in the outer item, whose tag and length take the first 3 bytes.
        // With four-byte numbers they start at 3, 10, 17 and so on, and the bound keeps a whole
        // one within the answer. Rows merely read are left out: 3 updated and 2 deleted rows make
        // 5, however many were selected.
        for (size_t item = 3; item + 7 < info.size() && info[item] != isc_info_end; item += 3 + LengthAt(info, item))
            if (info[item] != isc_info_req_select_count)
                count += NumberAt(info, item);
        return count;
    }

    /// The server converts from the type that we name.
    void BindValue(TVariables& AInputs, size_t AIndex, const TDbParam& AValue)
    {
        XSQLVAR& variable = AInputs[AIndex];
        // A NULL keeps the type that the server described, with memory to match. The two extra
        // bytes are for the length at the start of a VARYING.
        if (std::holds_alternative<std::monostate>(AValue))
            return AInputs.Attach(AIndex, std::string(variable.sqllen + sizeof(short), '\0'), true);
        // The parameter in "? IS NULL" has no type of its own. All that counts is the indicator,
        // which says here that there is a value.
        if (SqlTypeOf(variable) == SQL_NULL)
            return AInputs.Attach(AIndex, "");
        // For a flag kept in a number column, true goes as 1 and false as 0.
        if (const auto* flag = std::get_if<bool>(&AValue); flag && SqlTypeOf(variable) != SQL_BOOLEAN)
            return BindValue(AInputs, AIndex, int64_t{*flag});

        // A decimal goes as its text, which the server reads into the parameter's own type without rounding.
        constexpr short typeOfAlternative[] = {SQL_NULL, SQL_BOOLEAN, SQL_INT64, SQL_DOUBLE, SQL_TEXT, SQL_TEXT};
        const std::string_view bytes = BytesOf(AValue);
        // sqllen is a short, so 32,767 bytes is the most that a descriptor can announce. Anything
        // longer is written as a blob first, and its id is bound under the described blob type.
        if (bytes.size() > SHRT_MAX) {
            if (SqlTypeOf(variable) != SQL_BLOB)
                throw DbErrors::Error(DbErrors::BlobOnly);
            const ISC_QUAD id = WriteBlob(bytes);
            return AInputs.Attach(AIndex, {reinterpret_cast<const char*>(&id), sizeof id});
        }
        // The table follows the order of the alternatives in TDbParam, so a change to the variant
        // needs the same change there.
        variable.sqltype = typeOfAlternative[AValue.index()];
        variable.sqlsubtype = variable.sqltype == SQL_TEXT ? ConnectionCharset : 0;
        // The described scale must not remain: with -2 the integer 5 would arrive as 0.05.
        variable.sqlscale = 0;
        variable.sqllen = static_cast<short>(bytes.size());
        AInputs.Attach(AIndex, bytes);
    }

    static TFields PrepareOutputs(TVariables& AOutputs)
    {
        TFields fields;
        for (size_t index = 0; index < AOutputs.Count(); ++index) {
            XSQLVAR& variable = AOutputs[index];
            const int type = SqlTypeOf(variable);
            // The server can write the types of its later versions as text.
            if (TypeOf(variable) == ftWideString && type != SQL_TEXT && type != SQL_VARYING && type != SQL_BLOB &&
                type != SQL_ARRAY) {
                // The library converts each value to the type it finds here. Subtype 0 keeps
                // TypeOf from taking the text for bytes.
                variable.sqltype = SQL_VARYING;
                variable.sqlsubtype = variable.sqlscale = 0;
                variable.sqllen = 128;
            }
            // Sized from sqllen, so this has to follow the change of type above: 128 characters
            // and a two-byte length make 130 bytes.
            AOutputs.Attach(index, std::string(variable.sqllen + sizeof(short), '\0'));
            fields.push_back({std::string(variable.aliasname, variable.aliasname_length), TypeOf(variable)});
        }
        return fields;
    }

    TDbValue ValueOf(const XSQLVAR& AVariable)
    {
        if (*AVariable.sqlind < 0)
            return {};
        const TFieldType type = TypeOf(AVariable);
        switch (SqlTypeOf(AVariable)) {
        case SQL_TEXT: {
            const std::string_view padded(AVariable.sqldata, AVariable.sqllen);
            // A CHAR comes padded with spaces to its full length, and they are cut off; a text of
            // spaces alone becomes empty. In a column of bytes a space may be data, so all are
            // kept.
            return ParseValue(type, type == ftBlob ? padded : padded.substr(0, padded.find_last_not_of(' ') + 1));
        }
        case SQL_VARYING:
            return ParseValue(type, {AVariable.sqldata + sizeof(uint16_t), Read<uint16_t>(AVariable)});
        case SQL_BLOB:
            // The row holds just the blob's id; the contents take calls of their own while the row
            // is being read.
            return ParseValue(type, ReadBlob(Read<ISC_QUAD>(AVariable)));
        case SQL_SHORT:
            return ScaledValue(Read<int16_t>(AVariable), AVariable.sqlscale);
        case SQL_LONG:
            return ScaledValue(Read<int32_t>(AVariable), AVariable.sqlscale);
        case SQL_INT64:
            return ScaledValue(Read<int64_t>(AVariable), AVariable.sqlscale);
        case SQL_FLOAT:
            // By way of its shortest text, so that 0.1 does not become 0.10000000149.
            return ParseValue(type, fmt::format("{}", Read<float>(AVariable)));
        case SQL_DOUBLE:
            return FloatValue(Read<double>(AVariable));
        case SQL_BOOLEAN:
            return Read<char>(AVariable) != 0;
        case SQL_TYPE_DATE:
            return MomentOf(type, {Read<ISC_DATE>(AVariable), 0});
        case SQL_TYPE_TIME:
            return MomentOf(type, {0, Read<ISC_TIME>(AVariable)});
        case SQL_TIMESTAMP:
            return MomentOf(type, Read<ISC_TIMESTAMP>(AVariable));
        default:
            return std::string("<array>");
        }
    }

    TDbMoment MomentOf(TFieldType AType, ISC_TIMESTAMP AStamp) const
    {
        std::tm time{};
        FApi.isc_decode_timestamp(&AStamp, &time);
        // Tenths of a millisecond, which the fraction keeps.
        const int fraction = AStamp.timestamp_time % ISC_TIME_SECONDS_PRECISION;
        // A remainder of 50 is 5 milliseconds and the fraction "0050". Without the leading zeros,
        // "50" would read as half a second.
        const int milliseconds = fraction * 1000 / ISC_TIME_SECONDS_PRECISION;
        return {
            AType,
            {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, milliseconds},
            fmt::format("{:04}", fraction)};
    }

    std::string ReadBlob(ISC_QUAD AId)
    {
        isc_blob_handle blob = 0;
        FSession.Check(
            FApi.isc_open_blob2(FStatus, &FSession.Database, &FSession.Transaction, &blob, &AId, 0, nullptr));
        // Closes the blob on the return inside the loop as well as on an exception.
        const TScopeGuard close([&] { FApi.isc_close_blob(FStatus, &blob); });
        std::string bytes;
        for (std::array<char, LongestSegment> segment;;) {
            unsigned short length = 0;
            const ISC_STATUS result = FApi.isc_get_segment(FStatus, &blob, &length, segment.size(), segment.data());
            if (result == isc_segstr_eof)
                return bytes;
            // isc_segment means that the buffer is full and the rest of the segment comes with the
            // next call, so its bytes are kept like those of a complete segment.
            if (result != isc_segment)
                FSession.Check(result);
            bytes.append(segment.data(), length);
        }
    }

    ISC_QUAD WriteBlob(std::string_view ABytes)
    {
        ISC_QUAD id{};
        isc_blob_handle blob = 0;
        FSession.Check(
            FApi.isc_create_blob2(FStatus, &FSession.Database, &FSession.Transaction, &blob, &id, 0, nullptr));
        // 70,000 bytes go as segments of 32,000, 32,000 and 6,000.
        for (size_t at = 0; at < ABytes.size(); at += LongestSegment) {
            const std::string_view segment = ABytes.substr(at, LongestSegment);
            FSession.Check(FApi.isc_put_segment(FStatus, &blob, segment.size(), segment.data()));
        }
        // Closing completes the blob, so a failure here counts, unlike after reading.
        FSession.Check(FApi.isc_close_blob(FStatus, &blob));
        return id;
    }

    // Declared first, because the initialisers of FApi and FStatus read it.
    TFirebirdSession& FSession;
    const TFirebirdApi& FApi = FSession.Api;
    ISC_STATUS* const FStatus = FSession.Status;
    isc_stmt_handle FHandle = 0;
};

} // namespace

void RunFirebirdStatement(TFirebirdSession& ASession, const TBoundStatement& AStatement, TResultSink& ASink)
{
    // The temporary frees its statement handle at the end of this line, also when Run throws.
    TStatement(ASession).Run(AStatement, ASink);
}

} // namespace Kelm
