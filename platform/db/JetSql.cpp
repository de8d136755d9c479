/*
 * Rewrites Jet SQL by cutting it into tokens, replacing some of them and joining the pieces again.
 * tokenize is the base for the rest: its tokens are views that together cover the whole input, so
 * text nobody rewrites comes back unchanged, and that input must outlive them. translate makes one
 * pass for dates and for tables in other files, then hands the joined text to mapDdlTypes, which
 * splits a definition into DefItem parts and maps their types. parseAlter stands apart and
 * recognises two ALTER TABLE forms, giving std::monostate for other text. Nothing is shared
 * between calls except a constant word list.
 */
#include "platform/db/JetSql.h"

#include "platform/db/SqliteSupport.h"
#include "platform/db/Value.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace levora::db::jet {

namespace {

using Kind = Token::Kind;

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one token. The parameter is unsigned
// because std::isalpha is undefined for negative values.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// End of a quoted run starting at pos (the opening quote), doubled quotes staying inside.
std::size_t quotedEnd(std::string_view s, std::size_t pos, char close) {
    // Example: in 'it''s' the scan skips the doubled quote as a pair and returns the position
    // after the last one. A closing bracket is not doubled this way, so the first ] ends a
    // bracketed name. With no closing quote the run reaches the end of the text.
    std::size_t i = pos + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// "#...#" holding a date, as a Jet date literal; 0 when it is not one.
std::size_t dateLiteralEnd(std::string_view s, std::size_t pos) {
    const std::size_t close = s.find('#', pos + 1);
    // At most 31 characters may stand between the two signs. The limit keeps a lone # from pairing
    // with another one far along in the statement.
    if (close == std::string_view::npos || close - pos > 32) return 0;
    const std::string_view inner = s.substr(pos + 1, close - pos - 1);
    DateTime d;
    // translate tries the two readings in this same order, so a text that fits both gets one
    // meaning in both places.
    if (DateTime::parseMonthFirst(inner, d) || DateTime::parseIso(inner, d)) return close + 1;
    return 0;
}

// Strips the same four characters that tokenize treats as Space. Text made only of them gives an
// empty string.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Joins the half-open range from..to, blanks and comments included, which restores the source text
// exactly. A range past the end is cut short.
std::string joinTokens(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < tokens.size(); ++i) out += tokens[i].text;
    return out;
}

// Returns tokens.size() when only blanks and comments are left, so callers compare the result with
// the size before they index with it.
std::size_t nextSignificant(const std::vector<Token>& tokens, std::size_t i) {
    while (i < tokens.size() && !tokens[i].significant()) ++i;
    return i;
}

// Keywords pass too, since they are plain words; callers rely on the position of the token to tell
// a name from a keyword. Single-quoted text does not pass.
bool isIdentifier(const Token& t) {
    return t.kind == Kind::Word || t.kind == Kind::Bracketed || t.kind == Kind::DoubleQuoted;
}

std::filesystem::path windowsPath(std::string text) {
    // The slashes are turned round because a backslash separates directories only on Windows,
    // while / works there and elsewhere.
    std::replace(text.begin(), text.end(), '\\', '/');
    return std::filesystem::path(trim(text));
}

// The file and password of "[path;PWD=x]" or "[;DATABASE=path;PWD=x]".
struct ExternalName {
    std::string file;
    std::string password;
};

std::optional<ExternalName> parseExternal(std::string_view inner) {
    // Without a semicolon there can be no settings, so an ordinary bracketed name such as [Order
    // Details] leaves here.
    if (inner.find(';') == std::string_view::npos) return std::nullopt;
    ExternalName ext;
    bool named = false;  // a DATABASE= or PWD= setting marks it as a file, not a name
    std::size_t start = 0;
    // The test is <= so that a text ending in a semicolon yields one last empty part, which is
    // ignored. After the last part start becomes size + 1 and the loop ends.
    while (start <= inner.size()) {
        std::size_t end = inner.find(';', start);
        if (end == std::string_view::npos) end = inner.size();
        const std::string part = trim(inner.substr(start, end - start));
        const auto eq = part.find('=');
        if (eq == std::string::npos) {
            // A part without = is the path, as in "a.mdb;PWD=x". The empty part before the first
            // semicolon of ";DATABASE=a.mdb" must not replace a file already found.
            if (!part.empty()) ext.file = part;
        } else {
            const std::string key = upper(trim(part.substr(0, eq)));
            const std::string value = trim(part.substr(eq + 1));
            if (key == "DATABASE") {
                ext.file = value;
                named = true;
            } else if (key == "PWD") {
                ext.password = value;
                named = true;
            }
        }
        start = end + 1;
    }
    // "[a;b]" gets as far as file "b" but has no setting, so it remains a name that merely
    // contains a semicolon.
    if (ext.file.empty() || !named) return std::nullopt;
    return ext;
}

// These words end the type of a column: in "Text(50) NOT NULL" the type stops before NOT.
const std::array<std::string_view, 11> constraintWords = {
    "CONSTRAINT", "PRIMARY", "NOT",        "NULL",      "UNIQUE", "CHECK",
    "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};

// Only bare words count, so a quoted or bracketed [Default] is not mistaken for the start of a
// constraint.
bool isConstraintWord(const Token& t) {
    return t.kind == Kind::Word && std::any_of(constraintWords.begin(), constraintWords.end(),
                                               [&](std::string_view w) { return t.isWord(w); });
}

}  // namespace

// The kind is checked as well as the text, so [SELECT] or 'select' does not match the keyword.
bool Token::isWord(std::string_view word) const noexcept {
    return kind == Kind::Word && equalsIgnoreCase(text, word);
}

bool Token::isPunct(char c) const noexcept {
    return kind == Kind::Punct && text.size() == 1 && text[0] == c;
}

// Each pass takes at least one character, since end starts at i + 1, so the loop moves forward on
// any input. A character that fits no other kind becomes a Punct token of length one, which is
// what isPunct expects.
std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t end = i + 1;
        Kind kind = Kind::Punct;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            kind = Kind::Space;
            while (end < s.size() &&
                   (s[end] == ' ' || s[end] == '\t' || s[end] == '\r' || s[end] == '\n'))
                ++end;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            kind = Kind::Comment;
            // The line break is left out of the comment and becomes part of the next Space token.
            // Text joined later therefore still ends the comment where it ended before.
            end = s.find('\n', i);
            end = end == std::string_view::npos ? s.size() : end;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            kind = Kind::Comment;
            end = s.find("*/", i + 2);
            end = end == std::string_view::npos ? s.size() : end + 2;
        } else if (isWordStart(c)) {
            kind = Kind::Word;
            while (end < s.size() && isWordChar(static_cast<unsigned char>(s[end]))) ++end;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() &&
                                       std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Letters are taken along, so 1e5 is one token. In 1e-5 the sign ends it and three
            // tokens result, which join back to the same text.
            kind = Kind::Number;
            while (end < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.'))
                ++end;
        } else if (c == '\'') {
            kind = Kind::Quoted;
            end = quotedEnd(s, i, '\'');
        } else if (c == '"') {
            kind = Kind::DoubleQuoted;
            end = quotedEnd(s, i, '"');
        } else if (c == '`') {
            // A backquoted name shares the kind of a double-quoted one, since both are identifiers
            // with doubled quotes inside. unquote looks at the first character to tell them apart.
            kind = Kind::DoubleQuoted;
            end = quotedEnd(s, i, '`');
        } else if (c == '[') {
            kind = Kind::Bracketed;
            end = quotedEnd(s, i, ']');
        } else if (c == '#') {
            // When no date follows, the # stays a Punct token and scanning goes on right after it,
            // so the text behind it is still split normally.
            if (const std::size_t e = dateLiteralEnd(s, i); e != 0) {
                kind = Kind::DateLiteral;
                end = e;
            }
        }
        // The token views s and copies nothing. parseAlter also depends on this when it computes
        // an offset from a token's address.
        tokens.push_back({kind, s.substr(i, end - i)});
        i = end;
    }
    return tokens;
}

std::vector<std::string> splitStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    // Comments stay in a statement but do not make one by themselves. For example, "a; -- note"
    // followed by a line with "; b" gives just the two statements a and b.
    bool hasContent = false;
    for (const Token& t : tokenize(script)) {
        if (t.isPunct(';')) {
            if (hasContent) statements.push_back(trim(current));
            current.clear();
            hasContent = false;
            continue;
        }
        current += t.text;
        hasContent = hasContent || t.significant();
    }
    if (hasContent) statements.push_back(trim(current));
    return statements;
}

std::string unquote(std::string_view token) {
    // The length check keeps a lone quote from being read as both its opening and its closing
    // mark. Plain words and single-quoted texts come back unchanged.
    if (token.size() >= 2) {
        const char open = token.front();
        const char close = open == '[' ? ']' : open;
        if ((open == '[' || open == '"' || open == '`') && token.back() == close) {
            std::string inner(token.substr(1, token.size() - 2));
            if (open != '[') {
                const std::string doubled(2, open);
                // The search resumes one past the quote that was kept, so a pair counts once: four
                // quotes in a row shrink to two, not to one.
                for (std::size_t p = inner.find(doubled); p != std::string::npos;
                     p = inner.find(doubled, p + 1))
                    inner.erase(p, 1);
            }
            return inner;
        }
    }
    return std::string(token);
}

std::optional<std::string> mapType(std::string_view type) {
    // Base word and an optional "(n)" size.
    const std::string t = upper(trim(type));
    if (t.empty()) return std::nullopt;
    std::string word = t;
    std::string size;
    // "Text ( 50 )" splits into the word TEXT and the size 50. A missing closing parenthesis, or
    // text after it, makes the type unknown, so it is reported as such and not half translated.
    if (const auto open = t.find('('); open != std::string::npos) {
        word = trim(std::string_view(t).substr(0, open));
        const auto close = t.find(')', open);
        if (close == std::string::npos) return std::nullopt;
        size = trim(std::string_view(t).substr(open + 1, close - open - 1));
        if (!trim(std::string_view(t).substr(close + 1)).empty()) return std::nullopt;
    }
    // Blanks inside the word are dropped so that names of two words need one spelling in the
    // lists: DOUBLE PRECISION is compared as DOUBLEPRECISION.
    std::string compact;
    for (char c : word)
        if (c != ' ') compact += c;
    const auto is = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), compact) != names.end();
    };
    const std::string sized = size.empty() ? std::string() : "(" + size + ")";
    // Text types compare without regard to case through NOCASE; SQLite's default collation would
    // tell "a" from "A".
    if (is({"TEXT", "VARCHAR", "NVARCHAR", "STRING", "ALPHANUMERIC", "CHARACTERVARYING",
            "NATIONALCHARACTERVARYING"}))
        return "VARCHAR" + sized + " COLLATE NOCASE";
    if (is({"CHAR", "NCHAR", "CHARACTER", "NATIONALCHARACTER"}))
        return "CHAR" + sized + " COLLATE NOCASE";
    // From here on a size is not accepted, so DECIMAL(10,2) is unknown to this function and
    // mapItemType leaves it as it was written.
    if (!size.empty()) return std::nullopt;
    if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) return "LONGTEXT COLLATE NOCASE";
    if (is({"LONG", "INT", "INTEGER", "INTEGER4"})) return "INTEGER";
    if (is({"SHORT", "SMALLINT", "INTEGER2"})) return "SMALLINT";
    if (is({"BYTE", "TINYINT", "INTEGER1"})) return "TINYINT";
    if (is({"SINGLE", "REAL", "FLOAT", "FLOAT4", "IEEESINGLE"})) return "FLOAT";
    if (is({"DOUBLE", "FLOAT8", "IEEEDOUBLE", "NUMBER", "DOUBLEPRECISION"})) return "DOUBLE";
    if (is({"CURRENCY", "MONEY", "DECIMAL", "NUMERIC", "DEC"})) return "DECIMAL";
    if (is({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"})) return "BOOLEAN";
    if (is({"DATE", "DATETIME", "TIME", "TIMESTAMP"})) return "DATETIME";
    // SQLite allows AUTOINCREMENT only together with INTEGER PRIMARY KEY, so the counter type
    // brings its own key. mapItemType takes that part off when the column already declares one.
    if (is({"COUNTER", "AUTOINCREMENT"})) return "INTEGER PRIMARY KEY AUTOINCREMENT";
    return std::nullopt;
}

std::string typeName(std::string_view declared) {
    std::string out;
    for (const Token& t : tokenize(declared)) {
        // The type name ends where the additions made by mapType begin. Example: "varchar (50 )
        // collate nocase" gives "VARCHAR(50)".
        if (t.isWord("COLLATE") || t.isWord("PRIMARY")) break;
        if (!t.significant()) {
            // Blanks and comments in a row shrink to one blank, and none is placed at the start.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        // A blank before a parenthesis or comma is removed again, so differently spaced spellings
        // can give the same name.
        if (!out.empty() && out.back() == ' ' &&
            (t.isPunct('(') || t.isPunct(')') || t.isPunct(',')))
            out.pop_back();
        out += upper(t.text);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string DefItem::text() const {
    std::string out;
    // Empty parts add no blank. A table constraint therefore comes out as its rest alone, and a
    // column without a type as name and constraints.
    for (const std::string* part : {&name, &type, &rest})
        if (!part->empty()) out += (out.empty() ? "" : " ") + *part;
    return out;
}

std::string TableDefs::text() const {
    std::string out = head;
    // head already ends with the opening parenthesis and tail starts with the closing one, so only
    // the items need separators.
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i].text();
    return out + tail;
}

DefItem parseDefItem(std::string_view text) {
    const std::vector<Token> tokens = tokenize(text);
    DefItem item;
    std::size_t i = nextSignificant(tokens, 0);
    // A blank definition gives an item with all parts empty, whose text() is empty too.
    if (i >= tokens.size()) return item;
    // Tested on bare words only: a column called [Check] is still read as a column. A table
    // constraint keeps its whole text in rest, because it has no type to map.
    if (tokens[i].isWord("CONSTRAINT") || tokens[i].isWord("PRIMARY") ||
        tokens[i].isWord("UNIQUE") || tokens[i].isWord("CHECK") || tokens[i].isWord("FOREIGN")) {
        item.tableConstraint = true;
        item.rest = trim(text);
        return item;
    }
    item.name = std::string(tokens[i].text);
    const std::size_t typeStart = i + 1;
    std::size_t j = typeStart;
    // Parentheses are counted so that the type is not cut inside its size. "Id COUNTER PRIMARY
    // KEY" becomes name Id, type COUNTER and rest PRIMARY KEY.
    int depth = 0;
    for (; j < tokens.size(); ++j) {
        if (tokens[j].isPunct('('))
            ++depth;
        else if (tokens[j].isPunct(')'))
            --depth;
        else if (depth == 0 && isConstraintWord(tokens[j]))
            break;
    }
    item.type = trim(joinTokens(tokens, typeStart, j));
    item.rest = trim(joinTokens(tokens, j, tokens.size()));
    return item;
}

void mapItemType(DefItem& item) {
    if (item.tableConstraint) return;
    const auto mapped = mapType(item.type);
    // An unknown or absent type is kept as written and left for SQLite to accept or refuse.
    if (!mapped) return;
    std::string declared = *mapped;
    const std::vector<Token> rest = tokenize(item.rest);
    const auto has = [&](std::string_view w) {
        return std::any_of(rest.begin(), rest.end(), [&](const Token& t) { return t.isWord(w); });
    };
    // A collation in the definition wins over the default one, as a column should not state two:
    // "Text(50) COLLATE BINARY" gets the type VARCHAR(50). It also lets an already mapped
    // definition pass through again unchanged.
    if (has("COLLATE")) {
        if (const auto p = declared.find(" COLLATE NOCASE"); p != std::string::npos)
            declared.erase(p);
    }
    // The key may be declared once only. "Id COUNTER PRIMARY KEY" becomes type INTEGER with rest
    // PRIMARY KEY AUTOINCREMENT, the added word going right after KEY where SQLite expects it.
    if (has("PRIMARY")) {
        if (const auto p = declared.find(" PRIMARY KEY AUTOINCREMENT"); p != std::string::npos) {
            declared.erase(p);
            if (!has("AUTOINCREMENT")) {
                // "COUNTER PRIMARY KEY": keep the numbering.
                std::string restText;
                for (const Token& t : rest) {
                    restText += t.text;
                    if (t.isWord("KEY")) restText += " AUTOINCREMENT";
                }
                item.rest = restText;
            }
        }
    }
    item.type = declared;
}

std::optional<TableDefs> splitCreateTable(std::string_view sql) {
    const std::vector<Token> tokens = tokenize(sql);
    std::size_t i = nextSignificant(tokens, 0);
    if (i >= tokens.size() || !tokens[i].isWord("CREATE")) return std::nullopt;
    std::size_t open = i;
    while (open < tokens.size() && !tokens[open].isPunct('(')) ++open;
    // A CREATE TABLE without a column list, such as one filled straight from a SELECT, has nothing
    // to split.
    if (open >= tokens.size()) return std::nullopt;
    // Only CREATE [TEMP] TABLE.
    bool isTable = false;
    // TABLE must stand before the first parenthesis, which rules out CREATE INDEX i ON t (c).
    for (std::size_t k = i; k < open; ++k) isTable = isTable || tokens[k].isWord("TABLE");
    if (!isTable) return std::nullopt;
    TableDefs defs;
    defs.head = joinTokens(tokens, 0, open + 1);
    // depth counts parentheses inside the list. In "a DECIMAL(10,2), b Long)" the first comma is
    // at depth 1 and belongs to the type, the second at depth 0 ends the item, and the last
    // parenthesis ends the list.
    int depth = 0;
    std::size_t itemStart = open + 1;
    for (std::size_t k = open + 1; k < tokens.size(); ++k) {
        if (tokens[k].isPunct('(')) {
            ++depth;
        } else if (tokens[k].isPunct(')') && depth > 0) {
            --depth;
        } else if ((tokens[k].isPunct(',') || tokens[k].isPunct(')')) && depth == 0) {
            defs.items.push_back(parseDefItem(joinTokens(tokens, itemStart, k)));
            itemStart = k + 1;
            if (tokens[k].isPunct(')')) {
                defs.tail = joinTokens(tokens, k, tokens.size());
                return defs;
            }
        }
    }
    // The list was never closed, so the statement is passed over and not rebuilt from a part of
    // it.
    return std::nullopt;
}

AlterStatement parseAlter(std::string_view sql) {
    const std::vector<Token> all = tokenize(sql);
    std::vector<Token> t;
    for (const Token& tok : all)
        if (tok.significant()) t.push_back(tok);
    while (!t.empty() && t.back().isPunct(';')) t.pop_back();
    // The shortest form has five significant tokens; checking this first makes t[3] and t[4] valid
    // below.
    if (t.size() < 5 || !t[0].isWord("ALTER") || !t[1].isWord("TABLE") || !isIdentifier(t[2]))
        return std::monostate{};
    const std::string table = unquote(t[2].text);
    std::size_t i = 3;
    if (t[i].isWord("ALTER")) {
        ++i;
        if (i < t.size() && t[i].isWord("COLUMN")) ++i;
        if (i + 1 >= t.size() || !isIdentifier(t[i])) return std::monostate{};
        const std::string column = unquote(t[i].text);
        // The type runs to the end of the text.
        const auto typeStart = static_cast<std::size_t>(t[i + 1].text.data() - sql.data());
        std::string type = trim(sql.substr(typeStart));
        while (!type.empty() && type.back() == ';') type = trim(type.substr(0, type.size() - 1));
        return AlterColumn{table, column, type};
    }
    if (!t[i].isWord("ADD")) return std::monostate{};
    ++i;
    // Skips CONSTRAINT and the name after it, so both forms of ADD continue at PRIMARY.
    if (i + 1 < t.size() && t[i].isWord("CONSTRAINT")) i += 2;
    if (i + 2 >= t.size() || !t[i].isWord("PRIMARY") || !t[i + 1].isWord("KEY") ||
        !t[i + 2].isPunct('('))
        return std::monostate{};
    AddPrimaryKey key{table, {}};
    // Starts after PRIMARY KEY and the parenthesis; the commas fail isIdentifier, so "(a, [b c])"
    // gives the columns a and b c.
    for (i += 3; i < t.size() && !t[i].isPunct(')'); ++i)
        if (isIdentifier(t[i])) key.columns.push_back(unquote(t[i].text));
    if (key.columns.empty()) return std::monostate{};
    return key;
}

namespace {

// Maps the type words of "CREATE TABLE" and "ALTER TABLE t ADD [COLUMN] def".
std::string mapDdlTypes(const std::string& sql) {
    if (auto defs = splitCreateTable(sql)) {
        for (DefItem& item : defs->items) mapItemType(item);
        return defs->text();
    }
    const std::vector<Token> tokens = tokenize(sql);
    // Holds the positions of significant tokens in the full list. Words are checked through it,
    // while the text before the definition is later joined with its blanks and comments.
    std::vector<std::size_t> sig;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].significant()) sig.push_back(i);
    if (sig.size() < 5 || !tokens[sig[0]].isWord("ALTER") || !tokens[sig[1]].isWord("TABLE") ||
        !tokens[sig[3]].isWord("ADD"))
        return sql;
    std::size_t defStart = sig[4];
    // Adding a table constraint brings no column type, so the statement stays as it is.
    if (tokens[defStart].isWord("CONSTRAINT") || tokens[defStart].isWord("PRIMARY") ||
        tokens[defStart].isWord("UNIQUE") || tokens[defStart].isWord("CHECK") ||
        tokens[defStart].isWord("FOREIGN"))
        return sql;
    if (tokens[defStart].isWord("COLUMN")) {
        if (sig.size() < 6) return sql;
        defStart = sig[5];
    }
    DefItem item = parseDefItem(joinTokens(tokens, defStart, tokens.size()));
    mapItemType(item);
    return joinTokens(tokens, 0, defStart) + item.text();
}

}  // namespace

Translation translate(std::string_view sql, const AttachFile& attach) {
    const std::vector<Token> tokens = tokenize(sql);
    Translation result;
    // pieces and identifierPiece grow and shrink together; an index must mean the same token in
    // both.
    std::vector<std::string> pieces;  // one per token, so a table name can be prefixed later
    std::vector<bool> identifierPiece;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Kind::DateLiteral) {
            DateTime d;
            const std::string_view inner = t.text.substr(1, t.text.size() - 2);
            // One of the two parsers must succeed, because tokenize gives this kind only to text
            // one of them accepted.
            if (!DateTime::parseMonthFirst(inner, d)) DateTime::parseIso(inner, d);
            pieces.push_back("'" + d.iso() + "'");
            identifierPiece.push_back(false);
            continue;
        }
        if (t.kind == Kind::Bracketed) {
            // A bracket names a file only when a dot follows, as in [a.mdb;PWD=x].Orders. If
            // attach returns ext1, the result is ext1.Orders, the dot and the table following as
            // tokens of their own. The name goes into the SQL as attach gives it.
            const std::size_t next = nextSignificant(tokens, i + 1);
            if (next < tokens.size() && tokens[next].isPunct('.')) {
                if (auto ext = parseExternal(t.text.substr(1, t.text.size() - 2))) {
                    if (!ext->password.empty()) result.secrets.push_back(ext->password);
                    pieces.push_back(attach(windowsPath(ext->file)));
                    identifierPiece.push_back(false);
                    continue;
                }
            }
        }
        if (t.isWord("IN")) {
            const std::size_t next = nextSignificant(tokens, i + 1);
            // Only a non-empty quoted text directly after IN makes it a file. IN followed by a
            // parenthesis is the ordinary list test and is copied below.
            if (next < tokens.size() && tokens[next].kind == Kind::Quoted &&
                tokens[next].text.size() > 2) {
                // "Table IN 'file'": the table is the last name written.
                std::size_t last = pieces.size();
                // Steps back over blanks to the table name. If something else stands there, IN is
                // left alone.
                while (last > 0 && !identifierPiece[last - 1] && trim(pieces[last - 1]).empty())
                    --last;
                if (last > 0 && identifierPiece[last - 1]) {
                    std::string file(tokens[next].text.substr(1, tokens[next].text.size() - 2));
                    for (std::size_t p = file.find("''"); p != std::string::npos;
                         p = file.find("''", p + 1))
                        file.erase(p, 1);
                    // For "Orders IN 'b.mdb'" with attach giving ext1, the piece Orders becomes
                    // ext1.Orders. Resizing drops the blank after it, and setting i to next skips
                    // the file text.
                    pieces[last - 1] = attach(windowsPath(file)) + "." + pieces[last - 1];
                    pieces.resize(last);
                    identifierPiece.resize(last);
                    i = next;
                    continue;
                }
            }
        }
        pieces.emplace_back(t.text);
        identifierPiece.push_back(isIdentifier(t) && !t.isWord("IN"));
    }
    std::string text;
    for (const std::string& p : pieces) text += p;
    // Types are mapped last, on the joined text, because splitting a definition needs the complete
    // statement.
    result.sql = mapDdlTypes(text);
    return result;
}

}  // namespace levora::db::jet
