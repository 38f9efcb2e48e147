#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;

void ExpectCategory(TSqlCategory AExpected, std::initializer_list<const char*> AStatements,
                    decltype(ClassifySql) AClassify = ClassifySql)
{
    for (const char* sql : AStatements)
        EXPECT_EQ(SqlCategoryName(AClassify(sql)), SqlCategoryName(AExpected)) << sql;
}

TEST(SqlClassifier, GoesByTheVerb)
{
    ExpectCategory(scRead,
                   {"select * from t", "(SELECT 1)", "SELECT /*+ NO_ICP(t) */ a FROM t", "USE db", "SELECT 1 INTO @v",
                    "SHOW CREATE TABLE t", "EXPLAIN DELETE FROM t", "EXPLAIN (ANALYZE, FORMAT JSON) SELECT 1",
                    "DESCRIBE `t`", "SELECT 'DELETE', `update`, a[1] FROM t -- drop",
                    "WITH a AS (SELECT t.delete, insert(x, 1, 1, 'y') FROM t FOR UPDATE) SELECT * FROM a"});
    ExpectCategory(scWrite, {"/*!40101 SET NAMES utf8 */", "SET SESSION a = @@global.a, b = f(1, global)",
                             "START TRANSACTION", "LOCK TABLES t READ", "WITH a AS (SELECT 1) DELETE FROM t"});
    ExpectCategory(scDdl,
                   {"/* SELECT */ DROP TABLE t", "RENAME TABLE a TO b", "TRUNCATE t", "COMMENT ON TABLE t IS 'x'",
                    "/*!50003 CREATE*/ /*!50017 DEFINER=`r`@`h`*/ /*!50003 TRIGGER x */"});
    ExpectCategory(scDangerous, {"SELECT 1 INTO OUTFILE 'f'", "SELECT 1e1INTO DUMPFILE 'f'", "SET @@GLOBAL.a = 1",
                                 "SET PERSIST a = 1", "DROP USER u", "CALL p()", "LOAD DATA INFILE 'f' INTO TABLE t"});
    ExpectCategory(scUnknown,
                   {"", " ; ", "VACUUM", "COMMENT", "WITH a AS (SELECT 1)", "WITH a AS (SELECT 1)) SELECT 1"});
}

TEST(SqlClassifier, FindsTheChangeThatHidesInARead)
{
    ExpectCategory(scWrite, {"/*+ SELECT */ DELETE FROM t", "/*!99999 SELECT */ DELETE FROM t",
                             "/*M! DELETE FROM t WHERE 1 IN ( */ SELECT 1 /*M! ) */",
                             "/*!99999 SELECT */ /*!10000 DELETE FROM t WHERE 1 IN ( */ SELECT 1 /*!10000 ) */",
                             "/* /* */ SELECT */ DELETE FROM t", "-- \rSELECT\nDELETE FROM t",
                             "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d",
                             "WITH d AS (INSERT INTO t VALUES (1) RETURNING *) TABLE d",
                             "WITH a AS (SELECT $$'$$), d AS (UPDATE t SET x = $$'$$) SELECT 1",
                             "WITH a AS (SELECT 1 [']) DELETE FROM t WHERE x = (SELECT 1 [']) SELECT",
                             "EXPLAIN ANALYZE DELETE FROM t", "EXPLAIN (\"analyze\") DELETE FROM t",
                             "SELECT GEN_ID(g, 1) FROM RDB$DATABASE", "SELECT NEXT VALUE FOR g"});
    ExpectCategory(scDdl, {"SELECT * INTO newtable FROM t", "SELECT * INTO \"new\" FROM t",
                           "EXPLAIN ANALYZE CREATE TABLE n AS SELECT 1"});
    ExpectCategory(scDangerous,
                   {"SET SESSION a=1, GLOBAL b=2", "SET @a = (1), @@persist.b = 2",
                    "SET STATEMENT a=1 FOR DROP TABLE t", "SET PASSWORD FOR 'root'@'%' = 'x'", "set password = 'x'",
                    "SET DEFAULT ROLE ALL TO u", "START REPLICA", "START SLAVE SQL_THREAD", "START ALL SLAVES",
                    "START GROUP_REPLICATION", "LOCK INSTANCE FOR BACKUP", "UNLOCK INSTANCE"});
    ExpectCategory(scUnknown, {"/*+ SELECT */ VACUUM", "EXPLAIN ANALYZE EXECUTE p",
                               "SELECT /*!1 1*/ /*!2 2*/ /*!3 3*/ /*!4 4*/ /*!5 5*/ /*!6 6*/"});
}

TEST(SqlClassifier, InABatchAVerbCountsAnywhere)
{
    ExpectCategory(scRead, {"SELECT [delete], @update, 1e5, 0x1F FROM t1"}, ClassifySqlBatch);
    ExpectCategory(scWrite, {"SELECT 1 DELETE FROM t COMMIT", "UPDATE t SET a = 1"}, ClassifySqlBatch);
    ExpectCategory(scDangerous, {"SELECT 1 EXEC p"}, ClassifySqlBatch);
    ExpectCategory(scUnknown, {"SELECT 1e1DELETE FROM t", "\"procedure\" show"}, ClassifySqlBatch);
}

TEST(SqlClassifier, NamesTheRulesOnWhichDialectsDisagree)
{
    const std::pair<const char*, TSqlDialectFlags> cases[] = {
        {"SELECT 1 -- note", 0},        {"SELECT '#', 'it''s'", 0},      {"SELECT 'C:\\'", 0},
        {"SELECT 1--1", sdDashComment}, {"SELECT 1 # x", sdHashComment}, {"SELECT 'C:\\', 1", sdBackslashEscape}};
    for (const auto& [sql, flags] : cases)
        EXPECT_EQ(DialectAmbiguity(sql), flags) << sql;
}

TEST(SqlClassifier, SeesASecondStatementInAnyReading)
{
    for (const char* sql : {"SELECT 1;", "SELECT ';' /* ; */; -- end"})
        EXPECT_FALSE(HasSeveralStatements(sql)) << sql;
    for (const char* sql : {";;", "SELECT 1; SELECT 2", "SELECT $a$'$a$; DELETE FROM t; SELECT $a$'$a$",
                            "SELECT 1 [']; DELETE FROM t; SELECT 1 [']", "SELECT 1 /*M! ; DELETE FROM t */",
                            "SELECT 1 /* /* */ ' */; DELETE FROM t -- '", "SELECT q'{'}'; DELETE FROM t -- '"})
        EXPECT_TRUE(HasSeveralStatements(sql)) << sql;
}

TEST(SqlClassifier, SplitsScriptsAndLeavesTheStatementsAsWritten)
{
    EXPECT_THAT(SplitSqlScript("A 'x\ny;\rz' /* ; */;\nB;; -- done\n"), ElementsAre("A 'x\ny;\rz' /* ; */", "B"));
    for (const auto dialect : {MySqlDialect, PostgresDialect})
        EXPECT_THAT(SplitSqlScript("A\r\n delimiter $$\nB; C$$\nDELIMITER\t;\nDELIMITER\nD;", dialect),
                    ElementsAre("A", "B; C", "DELIMITER\nD"));
    EXPECT_THAT(SplitSqlScript("A $f$ x; y $f$; B", PostgresDialect), ElementsAre("A $f$ x; y $f$", "B"));
}

} // namespace
} // namespace Kelm::Mcp
