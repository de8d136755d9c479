/*
 * Runs the catalog against a real database file and checks both sides of it: the column types SQL
 * sees and the Table and Column objects read back. The fixture makes a database holding one small
 * table and binds the catalog to its connection, and the tests then add tables and columns through
 * that catalog. Failed additions are followed by a second look at the schema, to show that nothing
 * changed.
 */
#include "platform/db/Catalog.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

namespace levora::db {
namespace {

using test::errorNumber;
using test::scalar;

class CatalogTest : public test::DbFixture {
  protected:
    void SetUp() override {
        // The single row matters later: it shows what an existing row holds once a column has been
        // added after it.
        create(
            "CREATE TABLE [DocumentSetting] (Pop3Host Text(100), PortNumber Long);"
            "INSERT INTO DocumentSetting VALUES ('mail', 110)");
        catalog.setActiveConnection(conn);
    }
    static Column column(std::string name, DataType type, int size = 0, int attributes = 0) {
        Column c(std::move(name), type, size);
        c.attributes = attributes;
        return c;
    }
    Catalog catalog;
};

TEST_F(CatalogTest, AppendedTableHasTheDeclaredTypesAndReadsBackItsKinds) {
    // Covers one column for each kind of declaration. The order of the appendColumn calls is the
    // order of the declared array below and of the indexes used on back.columns, so a new column
    // belongs at the end or all three must change.
    Table table("Assessee Document Manager");
    Column id("ID", DataType::Integer);
    id.setProperty("AutoIncrement", true);
    table.appendColumn(id);
    Column pan("PAN", DataType::VarWChar, 10);
    pan.setProperty("Jet OLEDB:Allow Zero Length", true);
    table.appendColumn(pan);
    table.appendColumn(column("Amount", DataType::Double, 0, ColumnNullable));
    table.appendColumn(column("Flag", DataType::UnsignedTinyInt, 0, ColumnNullable));
    table.appendColumn(column("Share", DataType::Single, 0, ColumnNullable));
    table.appendColumn(column("Received", DataType::Date, 0, ColumnNullable));
    table.appendColumn(column("Remark", DataType::LongVarWChar));
    table.appendColumn(column("Code", DataType::VarWChar, 0, ColumnFixed));
    table.appendColumn(column("Loose", DataType::VarWChar));
    table.appendColumn(column("Small", DataType::SmallInt));
    table.appendColumn(column("Money", DataType::Currency));
    table.appendColumn(column("Done", DataType::Boolean));
    catalog.appendTable(table);

    const std::string declared[] = {"INTEGER", "VARCHAR(10)", "DOUBLE",   "TINYINT",
                                    "FLOAT",   "DATETIME",    "LONGTEXT", "CHAR",
                                    "VARCHAR", "SMALLINT",    "DECIMAL",  "BOOLEAN"};
    for (std::size_t i = 0; i < std::size(declared); ++i)
        EXPECT_EQ(scalar(conn,
                         "SELECT type FROM pragma_table_info('Assessee Document Manager') "
                         "WHERE cid = ?",
                         {Value(static_cast<long long>(i))})
                      .toText(),
                  declared[i]);

    const Table back = catalog.table("assessee document manager");
    ASSERT_EQ(back.columns.size(), table.columns.size());
    for (std::size_t i = 0; i < back.columns.size(); ++i) {
        // One kind does not survive the round trip: a VarWChar column with ColumnFixed is declared
        // CHAR, and CHAR reads back as WChar. Here that is the column Code; the others must return
        // with the type they were given.
        const DataType expected = table.columns[i].type == DataType::VarWChar &&
                                          (table.columns[i].attributes & ColumnFixed)
                                      ? DataType::WChar
                                      : table.columns[i].type;
        EXPECT_EQ(back.columns[i].type, expected) << back.columns[i].name;
        EXPECT_EQ(back.columns[i].definedSize, table.columns[i].definedSize);
    }
    EXPECT_TRUE(back.columns[0].autoIncrement);
    EXPECT_FALSE(back.columns[2].autoIncrement);
    EXPECT_TRUE(back.columns[1].allowZeroLength);

    // The database numbers the rows, and text columns ignore letter case.
    conn.execute("INSERT INTO [Assessee Document Manager] (PAN) VALUES ('abcde1234f')");
    EXPECT_EQ(scalar(conn, "SELECT ID FROM [Assessee Document Manager] WHERE PAN = 'ABCDE1234F'"),
              Value(1));
}

TEST_F(CatalogTest, ExistingTableIsLeftUnchanged) {
    Table again("documentsetting");
    again.appendColumn(column("Pop3Host", DataType::VarWChar, 100));
    again.appendColumn(column("UseSSL", DataType::UnsignedTinyInt));
    std::string description;
    // The new definition differs in letter case and has an extra column. It must be refused as a
    // whole, not merged, so the count below stays at 2 and UseSSL is not added. The message
    // repeats the name as the caller spelled it, while findTable answers with the stored spelling.
    EXPECT_EQ(errorNumber([&] { catalog.appendTable(again); }, &description), dberr::TableExists);
    EXPECT_EQ(description, "Table 'documentsetting' already exists.");
    EXPECT_EQ(catalog.table("DocumentSetting").columns.size(), 2u);
    EXPECT_EQ(catalog.findTable("DOCUMENTSETTING").value_or(""), "DocumentSetting");
    EXPECT_EQ(catalog.tableNames(), std::vector<std::string>{"DocumentSetting"});
}

TEST_F(CatalogTest, AppendColumnAddsOnlyMissingColumnsAfterTheOthers) {
    catalog.appendColumn("documentsetting",
                         column("UseSSL", DataType::UnsignedTinyInt, 0, ColumnNullable));
    EXPECT_EQ(errorNumber([&] {
                  catalog.appendColumn("DocumentSetting", column("POP3HOST", DataType::Double));
              }),
              dberr::FieldExists);
    EXPECT_EQ(errorNumber([&] { catalog.appendColumn("Missing", column("X", DataType::Double)); }),
              dberr::ItemNotFound);
    // Three columns are the two original ones and UseSSL. The refused POP3HOST, asked for as
    // Double, must leave Pop3Host a text column. The row that was there before keeps its value and
    // holds null in the new column.
    const Table t = catalog.table("DocumentSetting");
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].type, DataType::VarWChar);
    EXPECT_EQ(t.columns[2].name, "UseSSL");
    EXPECT_TRUE(scalar(conn, "SELECT UseSSL FROM DocumentSetting").isNull());
    EXPECT_EQ(scalar(conn, "SELECT Pop3Host FROM DocumentSetting"), Value("mail"));
}

TEST_F(CatalogTest, UnknownPropertyAndUnboundCatalogFail) {
    Column c("X");
    EXPECT_EQ(errorNumber([&] { c.setProperty("Jet OLEDB:Compressed UNICODE Strings", true); }),
              dberr::ItemNotFound);
    EXPECT_EQ(c.declaredType(), "VARCHAR COLLATE NOCASE");
    Catalog unbound;
    EXPECT_EQ(errorNumber([&] { (void)unbound.tableNames(); }), dberr::InvalidConnection);
    // The catalog depends on the connection it was bound to, so closing that connection later
    // gives the same error as having had none.
    conn.close();
    EXPECT_EQ(errorNumber([&] { catalog.appendTable(Table("T")); }), dberr::InvalidConnection);
}

}  // namespace
}  // namespace levora::db
