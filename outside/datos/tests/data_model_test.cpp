// The declared schema on both databases: every table and index is there, every field keeps a
// value at its limits, and a database of the previous release takes the new tables and columns
// keeping its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "outside/datos/table.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/statement_listeners.h"
#include "outside/db/connection.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/decimal.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

namespace {

// Folds ASCII letters and leaves other bytes alone, so UTF-8 text passes through unharmed.
// Firebird keeps unquoted names in capitals and SQLite keeps them as written; folding lets one
// comparison serve both.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Collects the first column of the answer; as a set, it drops the order of the rows and any
// repeats.
std::set<std::string> names(db::Connection& c, const std::string& sql) {
    std::set<std::string> out;
    for (auto cur = c.query(sql); cur->next();) out.insert(upper(cur->column(0).text()));
    return out;
}

// The largest value a field holds on the database (an amount keeps at most 18 digits on Firebird,
// 15 on the embedded one), texts at full size with ñ and accents.
rt::Value at_limit(const datos::FieldInfo& f, int max_digits) {
    switch (f.type) {
        case datos::FieldType::Byte: return rt::Value(255LL);
        case datos::FieldType::Short: return rt::Value(-32768LL);
        case datos::FieldType::Long: return rt::Value(2147483647LL);
        case datos::FieldType::Real: return rt::Value(-1.5);
        case datos::FieldType::Decimal: {
            // With 15 digits and scale 2 this gives 13 nines, a point and 2 nines:
            // -9999999999999.99. The scale must not exceed the capped digits, since the difference
            // is cast to an unsigned length.
            const int digits = std::min(f.digits, max_digits);
            std::string nines(static_cast<std::size_t>(digits - f.scale), '9');
            if (f.scale) nines += "." + std::string(static_cast<std::size_t>(f.scale), '9');
            return rt::Value(*rt::Decimal::parse("-" + nines));
        }
        case datos::FieldType::String:
        case datos::FieldType::CString: {
            // The size of a CString counts its terminator, so it holds one character less than a
            // String of the same size.
            const int chars = f.type == datos::FieldType::CString ? f.size - 1 : f.size;
            // Seven letters of two UTF-8 bytes and then a blank of one byte, so character n of the
            // pattern starts at byte 2n. The size of a field counts characters, and a text of this
            // kind takes nearly twice as many bytes, which tells a limit in bytes from one in
            // characters.
            const std::string pattern = "ñÁéíóúÜ ";
            std::string text;
            // Adds one character less than fits, and the final z fills the last place. For 10
            // characters: the seven letters, the blank, ñ again, then z, 18 bytes in all.
            for (int i = 0; i + 1 < chars; ++i) text += pattern.substr(static_cast<std::size_t>(i % 8) * 2, i % 8 == 7 ? 1 : 2);
            return rt::Value(text + "z");   // trailing blanks are no part of a text
        }
        case datos::FieldType::DateTime: return rt::Value(std::string("2999-12-31 23:59:59"));
        case datos::FieldType::Date:
        case datos::FieldType::Time:
        // These get an empty value; the halves of a date-time are checked in a case of their own.
        case datos::FieldType::Group: return {};
        case datos::FieldType::Blob: {
            // Holds each byte value from 0 to 255 once, so a column that stops at a zero byte or
            // insists on valid UTF-8 would change it.
            std::string bytes;
            for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
            return rt::Value(bytes);
        }
    }
    return {};
}

// Files opened for a case and closed after it.
class OpenTables {
public:
    // EXPECT and not ASSERT, because googletest's fatal assertions cannot be used in a
    // constructor. A table that fails to open is reported and the case goes on.
    OpenTables(std::initializer_list<datos::FileManager*> files) : files_(files) {
        for (datos::FileManager* f : files_) EXPECT_EQ(f->Open(), datos::kLevelBenign);
    }
    // Runs also when an ASSERT leaves the case early. Declare the object after the database, so
    // that the tables close while the database is still there.
    ~OpenTables() {
        for (datos::FileManager* f : files_) f->Close();
    }

private:
    // Not owned: the pointers lead to the program's global file managers, which outlive the case.
    std::vector<datos::FileManager*> files_;
};

// db is made with the fixture object, before SetUp, and OnBackends makes the Firebird database in
// SetUp. The cases therefore take db::thread_connection() and not the connection of db.
class Schema : public ::testing::Test {
protected:
    TempDb db{[](db::Connection& c) { datos::create_schema(c); }};
};
using SchemaOn = OnBackends<Schema>;

TEST_P(SchemaOn, EveryDeclaredTableAndIndexExists) {
    db::Connection& c = db::thread_connection();
    const bool firebird = GetParam();
    // The system tables pad names with blanks, hence TRIM, and a system flag of 0 or null marks a
    // user's object, hence COALESCE.
    const std::set<std::string> tables =
        firebird ? names(c, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                 : names(c, "SELECT name FROM sqlite_master WHERE type = 'table'");
    const std::set<std::string> indexes =
        firebird ? names(c, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                 : names(c, "SELECT name FROM sqlite_master WHERE type = 'index'");
    for (const datos::TableDef* t : datos::all_tables()) {
        // An alias is a second declaration over another table and has no table of its own to look
        // for.
        if (t->alias_of()) continue;
        EXPECT_TRUE(tables.contains(upper(t->sql_name()))) << t->name();
        if (firebird) {
            // Each declared index but those on texts too long for a key of this server.
            for (const datos::SchemaObject& o : datos::firebird_schema_objects(*t, datos::kFirebirdPageSize)) {
                // The list holds other schema objects besides indexes. The name is looked up as it
                // comes, so it has to be in capitals already, unlike the names folded with upper
                // below.
                if (o.index) {
                    EXPECT_TRUE(indexes.contains(o.name)) << o.name;
                }
            }
            continue;
        }
        for (const datos::Key* k : t->keys()) {
            // The primary key is part of the table's own declaration, and SQLite gives it no index
            // under the declared name.
            if (!k->primary()) {
                EXPECT_TRUE(indexes.contains(upper(k->index_name()))) << k->label();
            }
        }
    }
}

// Every field of every declared table, written at its limits and read back through its buffer.
TEST_P(SchemaOn, EveryFieldKeepsAValueAtItsLimits) {
    db::Connection& c = db::thread_connection();
    for (const datos::TableDef* t : datos::all_tables()) {
        if (t->alias_of()) continue;
        // The buffer belongs to the table definition and is shared with whatever else uses that
        // table, so it is cleared before the case fills it and again at the end.
        datos::Record& r = t->buffer();
        r.clear();
        std::string columns, marks;
        db::Params params;
        // Columns and marks grow together, so three fields give "A, B, C" and "?, ?, ?". The
        // parameters and the loading below walk stored_fields() in this same order; a different
        // order in one of them would put values in the wrong columns.
        for (int i : t->stored_fields()) {
            datos::Field& f = r.field(i);
            // The cap on amounts follows the database: 18 digits on Firebird, 15 on the embedded
            // one.
            f.set(at_limit(f.info(), GetParam() ? 18 : 15));
            columns += (columns.empty() ? "" : ", ") + f.name();
            marks += marks.empty() ? "?" : ", ?";
        }
        // Taken from the buffer once all fields are set, so the comparison is with the text as the
        // field itself shows it, after its own rounding or formatting, and not with the raw limit.
        std::vector<std::string> written;
        for (const datos::Field* f : r.fields()) written.push_back(f->text());
        for (int i : t->stored_fields()) params.push_back(r.field(i).param());
        ASSERT_NO_THROW(c.execute("INSERT INTO " + t->sql_name() + " (" + columns + ") VALUES (" + marks + ")", params))
            << t->name();
        // Without this, a field that the load failed to touch would still hold the written value
        // and pass.
        r.clear();
        auto cur = c.query("SELECT " + columns + " FROM " + t->sql_name());
        // No WHERE is needed: the schema was just made and this table has had one insert, so the
        // first row is the one written.
        ASSERT_TRUE(cur->next()) << t->name();
        int column = 0;
        for (int i : t->stored_fields()) r.field(i).load(cur->column(column++));
        // Goes through all the fields of the record and not just the stored ones, so those that
        // mirror a stored column are compared too.
        for (std::size_t i = 0; i < r.fields().size(); ++i)
            EXPECT_EQ(r.fields()[i]->text(), written[i]) << t->name() << "." << r.fields()[i]->name();
        r.clear();
    }
}

// The date and time halves of a date-time column are the column's.
TEST_P(SchemaOn, DateAndTimeHalvesReadTheirColumn) {
    const OpenTables open{&Access_Contratos};
    CONT.clear();
    CONT.ID_CONTRATO = 1;
    // The two halves are set apart from each other and FECHA_ALTA itself is not set; the insert
    // has to store both as one date-time.
    CONT.FECHA_ALTA_D = *rt::date_from_iso("2026-03-01");
    CONT.FECHA_ALTA_T = *rt::time_from_iso("10:30:00");
    ASSERT_EQ(Access_Contratos.Insert(), rt::kNoError);
    // Empties the buffer and puts back the key alone, so the texts checked below can come from
    // nowhere but the table.
    CONT.clear();
    CONT.ID_CONTRATO = 1;
    ASSERT_EQ(Access_Contratos.TryFetch(CONT_PORID), rt::kNoError);
    EXPECT_EQ(CONT.FECHA_ALTA.text(), "2026-03-01 10:30:00");
    EXPECT_EQ(CONT.FECHA_ALTA_D.text(), "2026-03-01");
    EXPECT_EQ(CONT.FECHA_ALTA_T.text(), "10:30:00");
}

// Bool() gives false and then true, which backend_name turns into the suffixes Native and
// Firebird.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaOn, ::testing::Bool(), backend_name);

// For queries that answer one row with one number, such as COUNT(*).
long long count(db::Connection& c, const std::string& sql) { return c.first_row(sql).at(0).integer(); }

// Tables as the previous release made them, with a row each.
constexpr const char* kPreviousRelease[] = {
    "CREATE TABLE Contratos (ID_CONTRATO INTEGER DEFAULT 0, ID_CLIENTE INTEGER DEFAULT 0, ACTIVO INTEGER DEFAULT 0, "
    "FECHA_BAJA TEXT, FECHA_HASTA TEXT, ID_MOTIVO_EST INTEGER DEFAULT 0, ID_TIPO_CON INTEGER DEFAULT 0, "
    "FECHA_DESDE TEXT, ID_USUARIO_BAJA INTEGER DEFAULT 0, PRIMARY KEY (ID_CONTRATO))",
    "CREATE INDEX CON_PorCliente ON Contratos (ID_CLIENTE, ID_CONTRATO)",
    "INSERT INTO Contratos VALUES (7, 40, 1, NULL, NULL, 0, 2, '2026-01-01 00:00:00', 0)",
    "CREATE TABLE Cbtes (ID_CBTE INTEGER DEFAULT 0, ID_TRANS INTEGER DEFAULT 0, ID_CLIENTE INTEGER DEFAULT 0, "
    "ID_TIPO_CBTE TEXT COLLATE ES_CI_AS DEFAULT '', COMPROBANTE_NRO INTEGER DEFAULT 0, FECHA TEXT, "
    "ID_ESTADO_CBTE INTEGER DEFAULT 0, EMAIL TEXT COLLATE ES_CI_AS DEFAULT '', CUIT TEXT COLLATE ES_CI_AS DEFAULT '', "
    "PRIMARY KEY (ID_CBTE))",
    "INSERT INTO Cbtes VALUES (1, 11, 40, 'FA', 101, '2026-03-01 00:00:00', 2, 'socio@example.com', '20123456786')",
    "CREATE TABLE Cbtes_Items (ID_TRANS INTEGER DEFAULT 0, ITEM INTEGER DEFAULT 0, ID_CLIENTE INTEGER DEFAULT 0, "
    "ID_PRODUCTO TEXT COLLATE ES_CI_AS DEFAULT '', DESCRIPCION_PRODUCTO TEXT COLLATE ES_CI_AS DEFAULT '', "
    "CANTIDAD NUMERIC(15,2) DEFAULT 0, CANTIDAD_SALDO NUMERIC(15,2) DEFAULT 0, PRECIO NUMERIC(15,2) DEFAULT 0, "
    "PRECIO_GRAV NUMERIC(15,2) DEFAULT 0, BONIF NUMERIC(15,2) DEFAULT 0, IMP_GRAVADO NUMERIC(15,2) DEFAULT 0, "
    "PORC_IVA NUMERIC(15,2) DEFAULT 0, IMP_IVA NUMERIC(15,2) DEFAULT 0, IMP_FINAL NUMERIC(15,2) DEFAULT 0, "
    "FECHA_QA TEXT, FECHA_VENC TEXT, PRIMARY KEY (ID_TRANS, ITEM))",
    "INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, ID_PRODUCTO, CANTIDAD, PRECIO, IMP_FINAL) "
    "VALUES (11, 1, 40, 'CS', 1, 1210.5, 1210.5)",
    "CREATE TABLE CBTES_COND_VTAS (ID_COND_VTA INTEGER DEFAULT 0, DESCRIPCION TEXT COLLATE ES_CI_AS DEFAULT '', "
    "PRIMARY KEY (ID_COND_VTA))",
    "INSERT INTO CBTES_COND_VTAS VALUES (1, 'Contado')",
    "CREATE TABLE PLAN_CTAS_CUENTAS_CONTABLES (ID_PLAN_CTAS INTEGER DEFAULT 0, ID_ALIAS INTEGER DEFAULT 0, "
    "NUMERO TEXT COLLATE ES_CI_AS DEFAULT '', DESCRIPCION TEXT COLLATE ES_CI_AS DEFAULT '', PRIMARY KEY (ID_ALIAS))",
    "INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES VALUES (1, 1101, '1.1.01.001', 'Caja'), (1, 1102, '1.1.01.002', 'Bancos')",
};

// Starts from the older tables alone: the fill does not run the schema step, which the case then
// runs itself. After it, rows are read both with SQL and through the file managers, since those
// name every declared column and would fail on one that was not added.
TEST(SchemaUpgrade, AFileOfThePreviousReleaseGainsTheNewTablesAndColumnsAndKeepsItsRows) {
    TempDb db([](db::Connection& c) {
        for (const char* sql : kPreviousRelease) c.execute(sql);
    });
    db::Connection& c = db.connection();
    if (TempDb::on_firebird()) GTEST_SKIP() << "the previous release's file is an embedded one";
    datos::create_schema(c);
    datos::create_schema(c);   // a second run changes nothing
    // Opened after the schema step, when the tables have their new columns, and declared after db
    // so that they close first.
    const OpenTables open{&Access_Contratos, &Access_Cbtes, &Access_Cbtes_Items};

    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Contratos_Prod"), 0);   // a new table
    // IMP_BONIF and DESCRIPCION are not in the older Contratos, so the query itself would throw if
    // they had not been added.
    EXPECT_EQ(c.first_row("SELECT ID_CLIENTE, ID_TIPO_CON, FECHA_DESDE, IMP_BONIF, DESCRIPCION FROM Contratos").size(), 5u);
    CONT.clear();
    CONT.ID_CONTRATO = 7;
    ASSERT_EQ(Access_Contratos.TryFetch(CONT_PORID), rt::kNoError);
    EXPECT_EQ(CONT.ID_CLIENTE, 40);
    EXPECT_EQ(CONT.FECHA_DESDE_D.text(), "2026-01-01");
    // A kept row has nothing for an added column, and the field reads as blank.
    EXPECT_TRUE(CONT.IMP_BONIF.is_blank());

    CBTI.clear();
    CBTI.ID_TRANS = 11;
    CBTI.ITEM = 1;
    ASSERT_EQ(Access_Cbtes_Items.TryFetch(CBTI_PORID), rt::kNoError);
    // The older column kept two decimals and the field has five: 1210.5 now reads 1210.50000,
    // while IMP_FINAL stays at two.
    EXPECT_EQ(CBTI.PRECIO.text(), "1210.50000");
    EXPECT_EQ(CBTI.IMP_FINAL.text(), "1210.50");
    CBT.clear();
    CBT.ID_TRANS = 11;
    // Found by transaction, although the older table was keyed on ID_CBTE.
    ASSERT_EQ(Access_Cbtes.TryFetch(CBT_PORCOD), rt::kNoError);
    EXPECT_EQ(CBT.EMAIL.text(), "socio@example.com");
    EXPECT_TRUE(CBT.IMP_TOTAL.is_blank());
    // A new row takes every column.
    CBT.clear();
    // ID_CBTE is left blank: the transaction is what identifies the new voucher.
    CBT.ID_TRANS = 12;
    CBT.IMP_TOTAL = *rt::Decimal::parse("99.99");
    ASSERT_EQ(Access_Cbtes.Insert(), rt::kNoError);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Cbtes WHERE IMP_TOTAL = 99.99"), 1);
    // The older table kept the id as an INTEGER and the question is put with the text '1'; the
    // kept row has to answer to it.
    EXPECT_EQ(c.first_row("SELECT DESCRIPCION FROM CBTES_COND_VTAS WHERE ID_COND_VTA = '1'").at(0).text(), "Contado");
    // The accounts gain their id, 0 until the chart gives them one: the kept ones are still found by
    // their alias, a new one by its id too.
    c.execute("INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES (ID_CTA_CONTABLE, ID_PLAN_CTAS, ID_ALIAS, NRO_CTA_CONTABLE, "
              "DESCRIPCION, TIPO) VALUES (106, 1, 2101, '2.1.01.001', 'IVA Débito Fiscal', 'P')");
    // Looks up by alias and leaves the account in the CTACONT buffer, which is what the next line
    // reads.
    CTACONT_BUSCARID("1101", rt::today());
    EXPECT_EQ(std::string(CTACONT.DESCRIPCION), "Caja");
    // For the new account the search by alias 2101 has to return its own id, 106, and not the
    // alias.
    EXPECT_EQ(CTACONT_BUSCARID("2101", rt::today()), 106);
    // Two kept accounts and the one inserted above.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM PLAN_CTAS_CUENTAS_CONTABLES"), 3);
}

// Vouchers as the previous release kept them, keyed on a number of their own: the file's own SQL,
// then the rows, each voucher with its transaction (a second voucher of transaction 12 when asked).
struct PreviousVouchers {
    // Run before the rows, in the order given, since the indexes and triggers name tables made
    // earlier in the list.
    std::vector<std::string> tables;
    std::vector<std::string> rows;
};

PreviousVouchers previous_vouchers(bool firebird, bool shared_transaction) {
    PreviousVouchers v;
    if (firebird) {
        // ID_TRANS allows nulls here, and Firebird takes a primary key only on columns declared
        // NOT NULL, so the upgrade has a step to change that first.
        v.tables = {"CREATE TABLE Cbtes (ID_CBTE INTEGER DEFAULT 0 NOT NULL, ID_TRANS INTEGER DEFAULT 0, "
                    "ID_CLIENTE INTEGER DEFAULT 0, CUIT VARCHAR(20) CHARACTER SET UTF8 DEFAULT '' COLLATE ES_CI_AS, "
                    "PRIMARY KEY (ID_CBTE))",
                    "CREATE INDEX CBT_PorCliente ON Cbtes (ID_CLIENTE, ID_CBTE)",
                    "CREATE INDEX CBT_PorCod ON Cbtes (ID_TRANS, ID_CBTE)"};
    } else {
        // Items_Cuit belongs to Cbtes_Items but writes Cbtes. It stays when Cbtes is dropped and
        // names a table that is absent until the rename, which the rebuild has to cope with.
        v.tables = {"CREATE TABLE Cbtes (ID_CBTE INTEGER DEFAULT 0, ID_TRANS INTEGER DEFAULT 0, ID_CLIENTE INTEGER DEFAULT 0, "
                    "CUIT TEXT COLLATE ES_CI_AS DEFAULT '', PRIMARY KEY (ID_CBTE))",
                    "CREATE INDEX CBT_PorCliente ON Cbtes (ID_CLIENTE, ID_CBTE)",
                    "CREATE INDEX CBT_PorCod ON Cbtes (ID_TRANS, ID_CBTE)",
                    // The installation's own: an index and a trigger of the table, a trigger of
                    // another table that writes it.
                    "CREATE INDEX Cbtes_Por_Cuit ON Cbtes (CUIT)",
                    "CREATE TRIGGER Cbtes_Cuit AFTER UPDATE OF CUIT ON Cbtes BEGIN SELECT 1; END",
                    "CREATE TABLE Cbtes_Items (ID_TRANS INTEGER DEFAULT 0, ITEM INTEGER DEFAULT 0, PRIMARY KEY (ID_TRANS, ITEM))",
                    "CREATE TRIGGER Items_Cuit AFTER INSERT ON Cbtes_Items BEGIN "
                    "UPDATE Cbtes SET CUIT = 'con items' WHERE ID_TRANS = NEW.ID_TRANS; END"};
    }
    v.rows = {"INSERT INTO Cbtes (ID_CBTE, ID_TRANS, ID_CLIENTE, CUIT) VALUES (1, 11, 40, '20123456786')",
              "INSERT INTO Cbtes (ID_CBTE, ID_TRANS, ID_CLIENTE, CUIT) VALUES (2, 12, 40, '')",
              "INSERT INTO Cbtes (ID_CBTE, ID_TRANS, ID_CLIENTE, CUIT) VALUES (3, 13, 41, 'ñandú')"};
    // Voucher 4 takes transaction 12, which voucher 2 already has, so ID_TRANS is no longer
    // unique.
    if (shared_transaction) v.rows.push_back("INSERT INTO Cbtes (ID_CBTE, ID_TRANS, ID_CLIENTE) VALUES (4, 12, 41)");
    return v;
}

// A database of the previous release's vouchers, on the embedded file or the server.
class PreviousVoucherFile : public ::testing::TestWithParam<bool> {
protected:
    // Makes the database in its older shape and does not run the schema step, which is left to the
    // case. On Firebird the case must call MOLTRA_REQUIRE_FIREBIRD first, because nothing here
    // checks that there is a server.
    void make(bool shared_transaction) {
        const PreviousVouchers v = previous_vouchers(firebird(), shared_transaction);
        auto fill = [v](db::Connection& c) {
            for (const std::string& sql : v.tables) c.execute(sql);
            for (const std::string& sql : v.rows) c.execute(sql);
        };
        if (firebird()) {
            fb_.emplace(fill);
        } else {
            file_.emplace(fill);
        }
    }
    bool firebird() const { return GetParam(); }
    db::Connection& c() const { return db::thread_connection(); }
    // Ordered by both ids, so vouchers that share a transaction come out in a fixed order: 12|2
    // before 12|4.
    std::string rows() const { return text("SELECT ID_TRANS, ID_CBTE, ID_CLIENTE, CUIT FROM Cbtes ORDER BY ID_TRANS, ID_CBTE"); }
    // The columns of the key in key order. Firebird gives them through the index behind the
    // constraint; in SQLite, pk is the column's place in the key counted from 1, and 0 for a
    // column outside it.
    std::string primary_key() const {
        return text(firebird() ? "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S "
                                 "ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = 'CBTES' "
                                 "AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION"
                               : "SELECT name FROM pragma_table_info('Cbtes') WHERE pk > 0 ORDER BY pk");
    }
    // The columns of the index in order. Its second one shows whether the index still carries the
    // old key or already follows the new one.
    std::string client_index() const {
        return text(firebird() ? "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = 'CBT_PORCLIENTE' "
                                 "ORDER BY RDB$FIELD_POSITION"
                               : "SELECT name FROM pragma_index_info('CBT_PorCliente') ORDER BY seqno");
    }
    // Firebird is asked for the name in capitals, SQLite for the name as written, so pass it
    // spelled as it is declared.
    bool has_table(const std::string& name) const {
        return count(c(), firebird() ? "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + upper(name) + "'"
                                     : "SELECT COUNT(*) FROM sqlite_master WHERE name = '" + name + "'") == 1;
    }
    // The answer's rows, "|" between columns and "; " between rows.
    std::string text(const std::string& sql) const {
        std::string out;
        for (auto cur = c().query(sql); cur->next();) {
            if (!out.empty()) out += "; ";
            // An empty value still gets its separator, so voucher 2, which has no CUIT, reads
            // "12|2|40|".
            for (int i = 0; i < cur->column_count(); ++i) out += (i ? "|" : "") + cur->column(i).text();
        }
        return out;
    }

private:
    // make fills one of the two, by the parameter, and the database lives until the fixture goes.
    std::optional<TempDb> file_;
    std::optional<FirebirdTempDb> fb_;
};

constexpr const char* kPreviousRows = "11|1|40|20123456786; 12|2|40|; 13|3|41|ñandú";

// A voucher is keyed on its transaction: the key moves there, every row and column kept, and the
// indexes that carry the key follow it. Until then, a failure at any step leaves the file as it was.
TEST_P(PreviousVoucherFile, TheVoucherKeyMovesToTheTransactionKeepingEveryRow) {
    // The server is asked for before make, which needs it.
    if (firebird()) MOLTRA_REQUIRE_FIREBIRD();
    make(false);
    // Pieces of the SQL that the upgrade runs, in its order. Firebird changes the key and the
    // index in place; the embedded file builds a second table, copies the rows, drops the old
    // table, renames the new one and makes its indexes and triggers again.
    const std::vector<std::string> steps =
        firebird() ? std::vector<std::string>{"SET NOT NULL", "DROP CONSTRAINT", "ADD PRIMARY KEY", "DROP INDEX CBT_PORCLIENTE",
                                              "INDEX CBT_PorCliente"}
                   : std::vector<std::string>{"CREATE TABLE Cbtes_moltra_rebuild", "INSERT INTO Cbtes_moltra_rebuild",
                                              "DROP TABLE Cbtes", "RENAME TO Cbtes", "INDEX IF NOT EXISTS CBT_PorCliente",
                                              "CREATE TRIGGER Cbtes_Cuit"};
    // All steps run on the same database, so each failed upgrade must leave it whole or the next
    // round would start from a half-changed file.
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        {
            // The inner block ends the forced failure before the checks, so their own queries and
            // the later upgrade run undisturbed.
            const FailingStatements failing(step);
            EXPECT_THROW(datos::create_schema(c()), db::Error);
        }
        EXPECT_EQ(rows(), kPreviousRows);
        EXPECT_EQ(primary_key(), "ID_CBTE");
        EXPECT_EQ(client_index(), "ID_CLIENTE; ID_CBTE");
        // Contratos_Prod is a table the schema step adds. Its absence shows that the whole step
        // was undone and not just the change to Cbtes.
        EXPECT_FALSE(has_table("Contratos_Prod"));
    }

    datos::create_schema(c());
    datos::create_schema(c());   // a second run changes nothing
    EXPECT_EQ(rows(), kPreviousRows);
    EXPECT_EQ(primary_key(), "ID_TRANS");
    // The index ended in ID_CBTE, the old key; it has to end in the new one.
    EXPECT_EQ(client_index(), "ID_CLIENTE; ID_TRANS");
    EXPECT_TRUE(has_table("Contratos_Prod"));
    // Transaction 14 is free and goes in without an ID_CBTE. Transaction 12 belongs to voucher 2,
    // so the next insert has to be refused by the key. Both come after the check of the rows,
    // which they would change.
    EXPECT_NO_THROW(c().execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE) VALUES (14, 41)"));
    EXPECT_THROW(c().execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE) VALUES (12, 41)"), db::Error);
    if (!firebird()) {
        // The installation's own index and triggers are there again and still work.
        EXPECT_EQ(text("SELECT name FROM sqlite_master WHERE name IN ('Cbtes_Por_Cuit', 'Cbtes_Cuit', 'Items_Cuit') "
                       "ORDER BY name"),
                  "Cbtes_Cuit; Cbtes_Por_Cuit; Items_Cuit");
        // Fires Items_Cuit, which writes the CUIT of voucher 2, and that update in turn fires
        // Cbtes_Cuit, so one insert runs both triggers against the rebuilt table.
        c().execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM) VALUES (12, 1)");
        EXPECT_EQ(text("SELECT CUIT FROM Cbtes WHERE ID_TRANS = 12"), "con items");
    }
}

// Vouchers that share a transaction cannot take the key: the opening fails saying so, and the
// file stays as it was.
TEST_P(PreviousVoucherFile, VouchersThatShareATransactionStopTheUpgradeAndStayAsTheyWere) {
    if (firebird()) MOLTRA_REQUIRE_FIREBIRD();
    make(true);
    // A try block and not EXPECT_THROW, because the message has to be read too.
    try {
        datos::create_schema(c());
        ADD_FAILURE() << "the schema step went through";
    } catch (const db::Error& e) {
        // The count is of key values and not of rows: vouchers 2 and 4 share transaction 12, which
        // makes 1. No voucher lacks a transaction, which makes 0.
        EXPECT_NE(std::string(e.what()).find("the table Cbtes cannot take its primary key CBT:PorCod (ID_TRANS): "
                                             "key values held by several rows: 1, rows without a key: 0"),
                  std::string::npos)
            << e.what();
    }
    // All four vouchers are still there, the last column of voucher 4 empty because its insert
    // gave no CUIT.
    EXPECT_EQ(rows(), "11|1|40|20123456786; 12|2|40|; 12|4|41|; 13|3|41|ñandú");
    EXPECT_EQ(primary_key(), "ID_CBTE");
    EXPECT_FALSE(has_table("Contratos_Prod"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PreviousVoucherFile, ::testing::Bool(), backend_name);

// On the server the same: texts and amounts kept narrower are widened in place, rows kept.
TEST(SchemaUpgrade, AFirebirdDatabaseWidensTextsAndAmountsInPlace) {
    MOLTRA_REQUIRE_FIREBIRD();
    FirebirdTempDb db([](db::Connection& c) {
        c.execute("CREATE TABLE Cbtes_Items (ID_TRANS INTEGER DEFAULT 0 NOT NULL, ITEM INTEGER DEFAULT 0 NOT NULL, "
                  "ID_PRODUCTO VARCHAR(14) CHARACTER SET UTF8 DEFAULT '' COLLATE ES_CI_AS, "
                  "PRECIO NUMERIC(15,2) DEFAULT 0, PRIMARY KEY (ID_TRANS, ITEM))");
        c.execute("CREATE TABLE CBTES_COND_VTAS (ID_COND_VTA INTEGER DEFAULT 0 NOT NULL, "
                  "DESCRIPCION VARCHAR(50) CHARACTER SET UTF8 DEFAULT '' COLLATE ES_CI_AS, PRIMARY KEY (ID_COND_VTA))");
        c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, PRECIO) VALUES (11, 1, 'CS', 1210.5)");
        c.execute("INSERT INTO CBTES_COND_VTAS (ID_COND_VTA, DESCRIPCION) VALUES (1, 'Contado')");
        // The upgrade takes place here, within the fill and right after the narrow tables get
        // their rows.
        datos::create_schema(c);
    });
    db::Connection& c = db.connection();
    datos::create_schema(c);   // a second run changes nothing
    const OpenTables open{&Access_Cbtes_Items};
    CBTI.clear();
    CBTI.ID_TRANS = 11;
    CBTI.ITEM = 1;
    // Fetches the kept row first, because the update below writes the whole buffer back to it.
    ASSERT_EQ(Access_Cbtes_Items.TryFetch(CBTI_PORID), rt::kNoError);
    EXPECT_EQ(CBTI.PRECIO.text(), "1210.50000");
    // 18 characters, where the older column held 14. Firebird refuses a text longer than its
    // column, so the update goes through only if the column was widened.
    CBTI.ID_PRODUCTO = "PRODUCTO-DE-VEINTE";
    CBTI.PRECIO = *rt::Decimal::parse("12345678.12345");
    ASSERT_EQ(Access_Cbtes_Items.Update(), rt::kNoError);
    // Five decimals come back whole; NUMERIC(15,2) would have kept two.
    EXPECT_EQ(c.first_row("SELECT ID_PRODUCTO, PRECIO FROM Cbtes_Items").at(1).text(), "12345678.12345");
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Contratos_Prod"), 0);
    EXPECT_EQ(c.first_row("SELECT DESCRIPCION FROM CBTES_COND_VTAS").at(0).text(), "Contado");
}

}  // namespace
