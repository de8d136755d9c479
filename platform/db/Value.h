// API ready
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace levora::db {

// Error numbers of the database layer, as Jet and ADO report them.
namespace dberr {
inline constexpr long ReservedError = 3000;
inline constexpr long TableExists = 3010;
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long DuplicateKey = 3022;
inline constexpr long FileNotFound = 3024;
inline constexpr long ReadOnly = 3027;
inline constexpr long InvalidPath = 3044;
inline constexpr long NullInKey = 3058;
inline constexpr long TableNotFound = 3078;
inline constexpr long LockedRecord = 3218;
inline constexpr long NotUpdatable = 3251;
inline constexpr long ItemNotFound = 3265;
inline constexpr long UnrecognizedFormat = 3343;
inline constexpr long DatabaseInUse = 3045;
inline constexpr long NoPermission = 3051;
inline constexpr long DiskFull = 61;
inline constexpr long FieldExists = 3380;
inline constexpr long ConversionError = 3421;
inline constexpr long NoTransaction = 3034;
inline constexpr long ObjectClosed = 3704;
inline constexpr long ObjectOpen = 3705;
inline constexpr long InvalidConnection = 3709;
inline constexpr long FileAlreadyExists = 58;
inline constexpr long PathNotFound = 76;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long TypeMismatch = 13;
// A parameter the query names is not a column of its tables.
inline constexpr long MissingParameter = -2147217904;
// Any other failure of the engine (E_FAIL).
inline constexpr long EngineFailure = -2147467259;
}  // namespace dberr

// A calendar date with an optional time of day, as a Date column holds it.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool hasTime() const noexcept { return hour != 0 || minute != 0 || second != 0; }
    // "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when there is a time: the stored form.
    std::string iso() const;
    // "dd/MM/yyyy", with " HH:mm:ss" when there is a time: the shown form.
    std::string text() const;
    // Reads "yyyy-MM-dd[ HH:mm:ss]" (also with "T"); false for anything else or an impossible date.
    static bool parseIso(std::string_view text, DateTime& out);
    // Reads day-first "d/M/yyyy[ H:mm[:ss]]"; false for anything else or an impossible date.
    static bool parseDayFirst(std::string_view text, DateTime& out);
    // Reads month-first "M/d/yyyy[ H:mm[:ss]]", the form of a "#...#" literal in SQL text.
    static bool parseMonthFirst(std::string_view text, DateTime& out);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One field value: Null, a whole number, a floating-point number, a text, a Boolean or a date.
// Which one a column gives is decided by its declared type: a text column always reads as
// text ("00123" stays "00123"), a Date column holding a date as date, a Yes/No column as
// Boolean.
class Value {
  public:
    enum class Type { Null, Integer, Double, Text, Bool, Date };

    Value() = default;
    Value(std::nullptr_t) {}
    // Any whole number (int, long, std::size_t, ...), Booleans and characters excepted.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I v)
        : data_(static_cast<std::int64_t>(v)) {}
    Value(double v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(DateTime v) : data_(v) {}

    Type type() const noexcept { return static_cast<Type>(data_.index()); }
    bool isNull() const noexcept { return type() == Type::Null; }
    bool isNumber() const noexcept { return type() == Type::Integer || type() == Type::Double; }

    // Conversions as the old language makes them. Null fails with 94 (invalid use of Null);
    // a text that is not a number fails with 13 (type mismatch).
    // Text: numbers without grouping ("1500", "0.25"), Booleans "True"/"False", dates
    // "dd/MM/yyyy".
    std::string toText() const;
    double toDouble() const;
    // Rounded half to even; a Boolean True is -1.
    std::int64_t toInteger() const;
    bool toBool() const;
    // A date, or a text in ISO or day-first form; anything else fails with 13.
    DateTime toDate() const;

    // The same conversions with a stand-in for Null.
    std::string textOr(std::string_view ifNull) const;
    double doubleOr(double ifNull) const;
    std::int64_t integerOr(std::int64_t ifNull) const;

    // Raw access; undefined unless type() matches.
    std::int64_t asInteger() const { return std::get<std::int64_t>(data_); }
    double asDouble() const { return std::get<double>(data_); }
    const std::string& asText() const { return std::get<std::string>(data_); }
    bool asBool() const { return std::get<bool>(data_); }
    const DateTime& asDate() const { return std::get<DateTime>(data_); }

    // Same type and same value (Null equals Null here).
    friend bool operator==(const Value&, const Value&) = default;

  private:
    std::variant<std::monostate, std::int64_t, double, std::string, bool, DateTime> data_;
};

}  // namespace levora::db
