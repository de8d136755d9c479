/*
 * Turns formula text into a tree of nodes and computes it for a given row, fetching cell figures
 * through a reader the caller passes in. The constructor parses once and lists the references;
 * evaluation and the input queries then walk that tree without changing it. A "#" row stays in the
 * tree as 0 and is replaced only when a row is supplied, so one parsed formula can serve a whole
 * column. Malformed text throws during construction, so the walkers need not check the tree's
 * shape.
 */
#include "platform/ui/GridFormula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/basic/Error.h"

namespace levora::ui {

// The kind decides which fields count: number for Number, the four coordinates for Ref and Range,
// op and args for the rest. Parentheses leave no node; the nesting alone carries them.
struct GridFormula::Node {
    enum class Kind { Number, Ref, Range, Unary, Binary, Call } kind;
    double number = 0;
    // Ref and Range: row 0 means "#" (the computed row).
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    std::string op;  // operator or function name
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = GridFormula::Node;

[[noreturn]] void malformed(std::string_view text) {
    throw levora::RuntimeError(err::InvalidPropertyValue, "Invalid formula: " + std::string(text));
}

// Recursive descent with one method per precedence level, from comparison (loosest) down to
// primary. It only views the text, which must outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::unique_ptr<Node> parse() {
        auto node = comparison();
        skip();
        // Leftover text is an error. "1<2<3" ends here too, since comparison takes a single
        // operator and leaves "<3" unread.
        if (pos_ != text_.size()) malformed(text_);
        return node;
    }

  private:
    void skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Skips blanks even when the token does not match, but consumes the token only on a match. It
    // tests a mere prefix, so callers must try longer tokens first.
    bool take(std::string_view token) {
        skip();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    static std::unique_ptr<Node> binary(std::string op, std::unique_ptr<Node> a,
                                        std::unique_ptr<Node> b) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = std::move(op);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    std::unique_ptr<Node> comparison() {
        auto left = additive();
        // The two-character operators come first: were "<" tried before "<=", "A1<=5" would leave
        // "=5" as the right side, which cannot be parsed.
        for (std::string_view op : {"<=", ">=", "<>", "=", "<", ">"}) {
            if (take(op)) return binary(std::string(op), std::move(left), additive());
        }
        return left;
    }
    std::unique_ptr<Node> additive() {
        auto left = term();
        // Looping groups from the left: "10-4-3" becomes (10-4)-3 = 3, where recursion on the
        // right would give 9.
        for (;;) {
            if (take("+"))
                left = binary("+", std::move(left), term());
            else if (take("-"))
                left = binary("-", std::move(left), term());
            else
                return left;
        }
    }
    std::unique_ptr<Node> term() {
        auto left = unary();
        for (;;) {
            if (take("*"))
                left = binary("*", std::move(left), unary());
            else if (take("/"))
                left = binary("/", std::move(left), unary());
            else
                return left;
        }
    }
    std::unique_ptr<Node> unary() {
        // The sign binds tighter than "*", and the recursion allows repeated signs, as in "2*--3".
        // A leading plus adds no node.
        if (take("-")) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Unary;
            n->op = "-";
            n->args.push_back(unary());
            return n;
        }
        if (take("+")) return unary();
        return primary();
    }
    // A reference's row part: digits, or "#" for the computed row (0).
    bool reference(int& col, int& row) {
        skip();
        std::size_t p = pos_;
        int c = 0;
        while (p < text_.size() && std::isalpha(static_cast<unsigned char>(text_[p]))) {
            // Letters count in base 26 with A as 1, in either case: "AB" gives 1*26 + 2 = 28.
            c = c * 26 + (std::toupper(static_cast<unsigned char>(text_[p])) - 'A' + 1);
            ++p;
        }
        if (c == 0 || p == pos_ || p >= text_.size()) return false;
        if (text_[p] == '#') {
            row = 0;
            ++p;
        } else {
            if (!std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
            int r = 0;
            while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])))
                r = r * 10 + (text_[p++] - '0');
            // A typed row 0 is refused because 0 already stands for "#"; "A0" would otherwise read
            // the computed row.
            if (r == 0) return false;
            row = r;
        }
        // The outputs and the position change only on success, so after a failed try the caller
        // can read the same text another way; at most blanks have been skipped.
        col = c;
        pos_ = p;
        return true;
    }
    std::unique_ptr<Node> primary() {
        skip();
        if (pos_ >= text_.size()) malformed(text_);
        if (take("(")) {
            auto inner = comparison();
            if (!take(")")) malformed(text_);
            return inner;
        }
        const char c = text_[pos_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // Read apart from the process locale: formulas always use a point.
            double v = 0;
            const char* first = text_.data() + pos_;
            const auto [end, ec] = std::from_chars(first, text_.data() + text_.size(), v);
            // A lone "." or a figure too large for a double fails here.
            if (ec != std::errc()) malformed(text_);
            pos_ += static_cast<std::size_t>(end - first);
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Number;
            n->number = v;
            return n;
        }
        // Function call?
        std::size_t p = pos_;
        while (p < text_.size() && std::isalpha(static_cast<unsigned char>(text_[p]))) ++p;
        std::size_t q = p;
        while (q < text_.size() && text_[q] == ' ') ++q;
        // Letters are a function name only when "(" follows, blanks allowed; otherwise they are
        // read as a cell, so "SUM1" is column SUM, row 1. The position stays put until this is
        // settled.
        if (p > pos_ && q < text_.size() && text_[q] == '(') {
            std::string name(text_.substr(pos_, p - pos_));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            static const std::vector<std::string> known = {"IF",  "SUM", "MIN",
                                                           "MAX", "ABS", "ROUND"};
            if (std::find(known.begin(), known.end(), name) == known.end()) malformed(text_);
            pos_ = q + 1;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Call;
            n->op = name;
            // An empty list is accepted here: "SUM()" evaluates to 0. The count checks below still
            // refuse it for IF, ABS and ROUND.
            if (!take(")")) {
                do {
                    n->args.push_back(argument());
                } while (take(","));
                if (!take(")")) malformed(text_);
            }
            // Evaluation indexes the arguments of these functions without checking, so their
            // counts must be settled here.
            if (name == "IF" && n->args.size() != 3) malformed(text_);
            if ((name == "ABS" && n->args.size() != 1) || (name == "ROUND" && n->args.size() != 2))
                malformed(text_);
            return n;
        }
        int col = 0;
        int row = 0;
        if (!reference(col, row)) malformed(text_);
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Ref;
        n->col1 = n->col2 = col;
        n->row1 = n->row2 = row;
        return n;
    }
    // The only place a range is read: "A1:B2" outside a function call fails on the colon.
    std::unique_ptr<Node> argument() {
        const std::size_t start = pos_;
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (reference(c1, r1) && take(":")) {
            if (!reference(c2, r2)) malformed(text_);
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Range;
            // Columns can be put in order now, but rows cannot while either may be "#": "A#:A3"
            // covers rows 3 to 5 when computed for row 5.
            n->col1 = std::min(c1, c2);
            n->col2 = std::max(c1, c2);
            n->row1 = r1;
            n->row2 = r2;
            return n;
        }
        // No colon followed, so go back and parse from the start: in "A1+B1" the reference just
        // read is only the first operand.
        pos_ = start;
        return comparison();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// State of a single evaluation. The two flags gather over the cells actually read, so evaluate can
// tell a result of 0 from a formula whose cells are all empty.
struct Evaluation {
    const GridFormula::CellReader& read;
    int row;
    bool anyInput = false;
    bool anyFilled = false;

    int resolve(int r) const { return r == 0 ? row : r; }

    double cell(int col, int r) {
        anyInput = true;
        const auto in = read(col, resolve(r));
        if (!in.empty) anyFilled = true;
        return in.number;
    }

    // Flattens an argument into figures: a range gives one per cell, column by column, and
    // anything else gives its single value.
    void collect(const Node& n, std::vector<double>& out) {
        if (n.kind == Node::Kind::Range) {
            const int r1 = resolve(n.row1);
            const int r2 = resolve(n.row2);
            for (int c = n.col1; c <= n.col2; ++c)
                for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
                    out.push_back(cell(c, r));
        } else {
            out.push_back(eval(n));
        }
    }

    double eval(const Node& n) {
        switch (n.kind) {
            case Node::Kind::Number:
                return n.number;
            case Node::Kind::Ref:
                return cell(n.col1, n.row1);
            // A range where one figure is wanted, as in ABS(A1:B2), yields its top left cell. The
            // other cells are still read and so count towards the filled flag.
            case Node::Kind::Range: {
                std::vector<double> v;
                collect(n, v);
                return v.empty() ? 0 : v.front();
            }
            case Node::Kind::Unary:
                return -eval(*n.args[0]);
            case Node::Kind::Binary: {
                const double a = eval(*n.args[0]);
                const double b = eval(*n.args[1]);
                if (n.op == "+") return a + b;
                if (n.op == "-") return a - b;
                if (n.op == "*") return a * b;
                // Division by zero gives 0, so "1+A1/0" comes to 1 rather than infinity.
                if (n.op == "/") return b == 0 ? 0 : a / b;
                // Comparisons are exact, with no tolerance for binary fractions: "0.1+0.2=0.3"
                // gives 0. ROUND both sides where that matters.
                if (n.op == "=") return a == b ? 1 : 0;
                if (n.op == "<>") return a != b ? 1 : 0;
                if (n.op == "<") return a < b ? 1 : 0;
                if (n.op == ">") return a > b ? 1 : 0;
                if (n.op == "<=") return a <= b ? 1 : 0;
                // Only ">=" is left: the parser makes no other binary operator. One added there
                // needs its own line above.
                return a >= b ? 1 : 0;
            }
            case Node::Kind::Call: {
                // Only the chosen branch is evaluated, so cells of the other one do not affect
                // whether the formula counts as empty.
                if (n.op == "IF")
                    return eval(*n.args[0]) != 0 ? eval(*n.args[1]) : eval(*n.args[2]);
                if (n.op == "ABS") return std::fabs(eval(*n.args[0]));
                if (n.op == "ROUND") {
                    // Halves round away from zero, and negative digits round left of the point:
                    // ROUND(1234,-2) scales by 0.01 to 12.34, rounds to 12 and returns 1200.
                    const double p = std::pow(10.0, eval(*n.args[1]));
                    return std::round(eval(*n.args[0]) * p) / p;
                }
                // Empty cells are not left out: the number the reader gives for them takes part,
                // which can decide a MIN or MAX.
                std::vector<double> v;
                for (const auto& a : n.args) collect(*a, v);
                if (v.empty()) return 0;
                if (n.op == "SUM") {
                    double s = 0;
                    for (double x : v) s += x;
                    return s;
                }
                if (n.op == "MIN") return *std::min_element(v.begin(), v.end());
                return *std::max_element(v.begin(), v.end());
            }
        }
        return 0;
    }
};

// Lists what the formula may read for this row, both branches of an IF included, so a change in
// the branch not taken is covered too. A cell named twice is listed twice.
void gatherInputs(const Node& n, int row, std::vector<CellRange>& out) {
    if (n.kind == Node::Kind::Ref || n.kind == Node::Kind::Range) {
        const int r1 = n.row1 == 0 ? row : n.row1;
        const int r2 = n.row2 == 0 ? row : n.row2;
        out.push_back({n.col1, std::min(r1, r2), n.col2, std::max(r1, r2)});
        return;
    }
    for (const auto& a : n.args) gatherInputs(*a, row, out);
}

// Keeps "#" rows as 0, so the list holds for any row the formula is computed in.
void gatherReferences(const Node& n, std::vector<GridFormula::Reference>& out) {
    if (n.kind == Node::Kind::Ref || n.kind == Node::Kind::Range) {
        out.push_back({n.col1, n.row1, n.col2, n.row2});
        return;
    }
    for (const auto& a : n.args) gatherReferences(*a, out);
}

// Only reads through "#" count: "A5" gives false for column 1 even if the formula is computed in
// row 5. A range with "#" at just one end counts.
bool readsSameRow(const Node& n, int col) {
    if ((n.kind == Node::Kind::Ref || n.kind == Node::Kind::Range) && (n.row1 == 0 || n.row2 == 0))
        return col >= n.col1 && col <= n.col2;
    return std::any_of(n.args.begin(), n.args.end(),
                       [col](const auto& a) { return readsSameRow(*a, col); });
}

}  // namespace

// The leading "=" is optional, while text_ keeps the formula as given. The references are gathered
// last because they come from the finished tree.
GridFormula::GridFormula(std::string_view text) : text_(text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '=') body.remove_prefix(1);
    if (body.empty()) malformed(text);
    root_ = Parser(body).parse();
    gatherReferences(*root_, references_);
}

// These are defined here because destroying the tree needs the complete Node, which the header
// only declares.
GridFormula::~GridFormula() = default;
GridFormula::GridFormula(GridFormula&&) noexcept = default;
GridFormula& GridFormula::operator=(GridFormula&&) noexcept = default;

std::optional<double> GridFormula::evaluate(int row, const CellReader& read) const {
    Evaluation e{read, row};
    const double v = e.eval(*root_);
    // Must follow eval, which sets the flags. A formula that reads no cell, such as "=5", still
    // gives its number.
    if (e.anyInput && !e.anyFilled) return std::nullopt;
    // An overflow such as "1e308*10", or a result that is not a number, becomes 0.
    return std::isfinite(v) ? v : 0;
}

std::vector<CellRange> GridFormula::inputs(int row) const {
    std::vector<CellRange> out;
    gatherInputs(*root_, row, out);
    return out;
}

bool GridFormula::readsSameRowOf(int col) const { return readsSameRow(*root_, col); }

// The reverse of reading a reference's letters. There is no zero digit, hence the col - 1: 28
// gives "B", then 27 / 26 = 1 gives "A" in front, "AB". Zero or less gives an empty string.
std::string columnLetters(int col) {
    std::string out;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return out;
}

}  // namespace levora::ui
