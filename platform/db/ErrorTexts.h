// The errors that this layer words itself, beside the messages that the client libraries give. They stay English,
// since agents read them in answers and logs; a window finds the wording of a message by its pattern and shows it in
// its own language under the key. Patterns know only "%s" (see ReadFormatted). Any thread.
#pragma once

#include "platform/db/Values.h"
#include "platform/runtime/Format.h"

namespace Kelm::DbErrors {

// Ties a translation key to the English pattern that becomes the message of an exception. Both
// members are views, so they must point at text that lives as long as the constant does, as the
// string literals below do. Error fills in a pattern, and All gathers the constants so that a
// finished message can be matched back to its key.
struct TErrorText
{
    std::string_view Key;
    std::string_view English;
};

inline constexpr TErrorText NoDriver{"DbError.NoDriver", R"(There is no driver "%s".)"};
// The first "%s" takes the driver's name. The second stands alone behind the last full stop, so
// its value has to read as a sentence of its own.
inline constexpr TErrorText NoClientLibrary{
    "DbError.NoClientLibrary",
    R"(Cannot load the client library of driver "%s". Install it, or name its file in the connection. %s)"};
// The file comes first, the function it lacks second. Swapped values would still format, and only
// the message would be wrong.
inline constexpr TErrorText NotAClientLibrary{"DbError.NotAClientLibrary",
                                              R"("%s" is no client library for this driver: it has no function %s.)"};
inline constexpr TErrorText UnsupportedOption{"DbError.UnsupportedOption",
                                              R"(The client library does not support "%s".)"};
inline constexpr TErrorText ConnectionLost{"DbError.ConnectionLost", "The connection to the database server is lost."};
inline constexpr TErrorText ReadOnly{"DbError.ReadOnly", "The connection is read-only."};
// Word for word the message that SQLite gives for SQLITE_READONLY, hence the small first letter
// and the absent full stop. Reworded, the pattern would no longer match the library's own text.
inline constexpr TErrorText ReadOnlyDatabase{"DbError.ReadOnlyDatabase", "attempt to write a readonly database"};
inline constexpr TErrorText TransactionActive{"DbError.TransactionActive",
                                              "A transaction is already active. Commit it or roll it back first."};
inline constexpr TErrorText NoDatabaseFile{"DbError.NoDatabaseFile", R"(The database file "%s" does not exist.)"};
inline constexpr TErrorText NeedsDatabase{"DbError.NeedsDatabase", "This driver cannot connect without a database."};
inline constexpr TErrorText ValueTooLong{"DbError.ValueTooLong", R"(The value of "%s" is too long.)"};
// The value is a bare number of seconds, since the pattern brings the unit: 15 gives "within 15
// s."
inline constexpr TErrorText NoLogin{"DbError.NoLogin", "The server did not take the login within %s s."};
// The two literals are joined as they stand, so the blank at the end of the first one separates
// the words.
inline constexpr TErrorText NoAnswer{"DbError.NoAnswer",
                                     "The server did not answer within %s s. The connection was closed; the statement "
                                     "may or may not have taken effect."};
inline constexpr TErrorText StatementStopped{"DbError.StatementStopped",
                                             "The statement did not end within %s s and was stopped."};
inline constexpr TErrorText NotOneStatement{"DbError.NotOneStatement", "The text must hold exactly one statement."};
inline constexpr TErrorText NulInStatement{"DbError.NulInStatement", "The statement contains a NUL character."};
inline constexpr TErrorText NoParameterValue{"DbError.NoParameterValue", "A parameter of the statement has no value."};
inline constexpr TErrorText BlobOnly{"DbError.BlobOnly",
                                     "The text of a parameter is too long for anything but a BLOB."};
inline constexpr TErrorText NulInText{"DbError.NulInText",
                                      "PostgreSQL cannot store a text that contains a NUL character."};
inline constexpr TErrorText NoCopy{"DbError.NoCopy",
                                   "COPY from or to the client is not supported; the connection was closed."};
inline constexpr TErrorText RolledBack{"DbError.RolledBack",
                                       "The transaction was rolled back, because one of its statements had failed."};
inline constexpr TErrorText NoOdbcHandle{"DbError.NoOdbcHandle", "The ODBC driver manager cannot allocate a handle."};
inline constexpr TErrorText OdbcSilent{"DbError.OdbcSilent", "The ODBC driver failed without a message."};

// A new constant does not get in here by itself. Left out, it still formats, but a search through
// this list cannot find its key.
inline constexpr TErrorText All[] = {NoDriver,         NoClientLibrary,  NotAClientLibrary, UnsupportedOption,
                                     ConnectionLost,   ReadOnly,         ReadOnlyDatabase,  TransactionActive,
                                     NoDatabaseFile,   NeedsDatabase,    ValueTooLong,      NoLogin,
                                     NoAnswer,         StatementStopped, NotOneStatement,   NulInStatement,
                                     NoParameterValue, BlobOnly,         NulInText,         NoCopy,
                                     RolledBack,       NoOdbcHandle,     OdbcSilent};

/// The error worded so, with its values.
template <typename... TArguments>
EDatabaseError Error(TPatternFor<TArguments...> AText, const TArguments&... AArguments)
{
    // The exception is returned, not thrown, so the caller has to write the throw. It is given the
    // formatted text and not the key, which is why the key must be recovered by pattern.
    return EDatabaseError(Format(AText, AArguments...));
}

} // namespace Kelm::DbErrors
