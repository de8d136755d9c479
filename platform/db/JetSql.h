#pragma once

// The one place where the Jet SQL the system writes becomes SQL that SQLite runs.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace levora::db::jet {

struct Token {
    enum class Kind {
        Space,
        Comment,
        Word,
        Bracketed,
        Quoted,
        DoubleQuoted,
        DateLiteral,
        Number,
        Punct
    };
    Kind kind;
    std::string_view text;

    bool significant() const noexcept { return kind != Kind::Space && kind != Kind::Comment; }
    bool isWord(std::string_view word) const noexcept;
    bool isPunct(char c) const noexcept;
};

std::vector<Token> tokenize(std::string_view sql);
// The statements of a script, split at the ";" outside quotes, names and comments; blank
// statements are left out.
std::vector<std::string> splitStatements(std::string_view script);
// The name an identifier token stands for ([a b] -> a b, "x""y" -> x"y).
std::string unquote(std::string_view token);

// Gives the schema name under which the other database file is reachable.
using AttachFile = std::function<std::string(const std::filesystem::path&)>;

struct Translation {
    std::string sql;
    // Passwords met in the text: they must never reach an error text.
    std::vector<std::string> secrets;
};

// "#M/d/yyyy#" literals to ISO texts, tables of other database files
// ("[path;PWD=x].Table", "[;DATABASE=path;PWD=x].Table", "Table IN 'path'") to attached
// schemas, Jet type words of CREATE TABLE and ALTER TABLE ... ADD to the declared types.
Translation translate(std::string_view sql, const AttachFile& attach);

// The declared type for a Jet or SQLite type word ("Text(50)" -> "VARCHAR(50) COLLATE NOCASE",
// "memo" -> "LONGTEXT COLLATE NOCASE", "Long" -> "INTEGER"); nullopt for a word it does not know.
std::optional<std::string> mapType(std::string_view type);
// The type name part of a declared type, upper case, single blanks ("VARCHAR(50)").
std::string typeName(std::string_view declared);

// One item of a CREATE TABLE column list.
struct DefItem {
    bool tableConstraint = false;
    std::string name;  // as written, quotes included
    std::string type;  // as written
    std::string rest;  // constraints, as written
    std::string text() const;
};

struct TableDefs {
    std::string head;  // "CREATE TABLE x ("
    std::vector<DefItem> items;
    std::string tail;  // ")" and any table options
    std::string text() const;
};

std::optional<TableDefs> splitCreateTable(std::string_view sql);
DefItem parseDefItem(std::string_view text);
// Maps the item's type to the declared type (and drops what the declared type already says).
void mapItemType(DefItem& item);

struct AlterColumn {
    std::string table;
    std::string column;
    std::string type;
};
struct AddPrimaryKey {
    std::string table;
    std::vector<std::string> columns;
};
using AlterStatement = std::variant<std::monostate, AlterColumn, AddPrimaryKey>;
// "ALTER TABLE t ALTER [COLUMN] c type" and "ALTER TABLE t ADD [CONSTRAINT n] PRIMARY KEY (c)".
AlterStatement parseAlter(std::string_view sql);

}  // namespace levora::db::jet
