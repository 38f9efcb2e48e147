// The client library of Firebird and InterBase, and its way of reporting errors. Private to this library.
#pragma once

#include "platform/db/drivers/Driver.h"

#include <ibase.h>

namespace Kelm {

struct TFirebirdApi
{
    const TModule& Library;
    KELM_DB_IMPORT(isc_attach_database);
    KELM_DB_IMPORT(isc_detach_database);
    KELM_DB_IMPORT(isc_start_transaction);
    KELM_DB_IMPORT(isc_commit_transaction);
    KELM_DB_IMPORT(isc_rollback_transaction);
    KELM_DB_IMPORT(isc_dsql_allocate_statement);
    KELM_DB_IMPORT(isc_dsql_free_statement);
    KELM_DB_IMPORT(isc_dsql_prepare);
    KELM_DB_IMPORT(isc_dsql_describe);
    KELM_DB_IMPORT(isc_dsql_describe_bind);
    KELM_DB_IMPORT(isc_dsql_execute2);
    KELM_DB_IMPORT(isc_dsql_execute_immediate);
    KELM_DB_IMPORT(isc_dsql_fetch);
    KELM_DB_IMPORT(isc_dsql_sql_info);
    KELM_DB_IMPORT(isc_create_blob2);
    KELM_DB_IMPORT(isc_open_blob2);
    KELM_DB_IMPORT(isc_get_segment);
    KELM_DB_IMPORT(isc_put_segment);
    KELM_DB_IMPORT(isc_close_blob);
    KELM_DB_IMPORT(isc_vax_integer);
    KELM_DB_IMPORT(isc_decode_timestamp);
    KELM_DB_IMPORT(fb_interpret);
};

/// An attachment with its one transaction.
struct TFirebirdSession
{
    const TFirebirdApi Api;
    isc_db_handle Database = 0;
    isc_tr_handle Transaction = 0;
    ISC_STATUS_ARRAY Status{};
    bool Lost = false;

    /// Throws what `Status` tells unless the call's result is 0.
    void Check(ISC_STATUS AResult);
};

/// Prepares the statement, and runs it in the session's transaction.
void RunFirebirdStatement(TFirebirdSession& ASession, const TBoundStatement& AStatement, TResultSink& ASink);

} // namespace Kelm
