/*
 * Adds SQL functions and collations to a SQLite connection: now() from the program clock,
 * datevalue() cut to midnight, a case-folding LIKE, and one case-folded comparator registered
 * under two collation names. LIKE folds its pattern once and keeps the result as SQLite auxdata
 * for the statement. Each row then takes one of three paths: ASCII text lowered into a stack
 * buffer, an immediate no-match when the pattern needs letters that ASCII text lacks, or full
 * Unicode folding. Both LIKE paths use one wildcard matcher, templated on char and QChar.
 */
#include "data/SqliteFunctions.h"

#include "core/Clock.h"

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>
#include <cctype>

namespace
{

// Shared by now() and datevalue(), so both return one fixed-width, year-first text form that also
// sorts correctly as plain text for four-digit years.
const char kDateTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// In UTF-8 a byte below 0x80 is always a whole ASCII character, so a clean scan allows the
// byte-wise paths; zero length counts as ASCII.
bool isAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// The byte length is passed, so the text is not cut short at an embedded zero byte.
QString textArg(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the QByteArray is
// destroyed when this returns.
void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Registered without SQLITE_DETERMINISTIC, so SQLite does not treat repeated calls as one constant
// value.
void nowFunction(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, Clock::now().toString(QLatin1String(kDateTimeFormat)));
}

// The date part of a date-time, as a date-time at midnight.
void dateValueFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textArg(argv[0]).trimmed();
    // A date followed by any time text, or by nothing, is read from its first ten characters. Only
    // when that fails is the whole text parsed as an ISO date-time, for example one with a 'T'
    // separator.
    QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate).date();
    // Unreadable text gives NULL rather than an SQL error.
    if (!date.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, date.startOfDay().toString(QLatin1String(kDateTimeFormat)));
}

// '%' any run, '_' any one character; both sides already case folded.
// Iterative, back-tracking to the last '%'.
template <typename Char>
bool WildcardMatch(const Char* pattern, qsizetype patternLength, const Char* text, qsizetype textLength,
                   Char escape)
{
    const Char percent('%');
    const Char underscore('_');
    // starP is the last '%' seen, and starT is the text position where its run currently ends. For
    // pattern "a%c" and text "abxc": 'a' matches and '%' sets starP=1, starT=1; 'c' fails against
    // 'b', so the run grows (t=2); it fails again against 'x' (t=3); then 'c' matches, and the
    // pattern ends with the text, so the result is true.
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < textLength) {
        if (p < patternLength) {
            const Char pc = pattern[p];
            // An escape followed by a character matches that character literally, even '%' or '_'.
            // If the escaped character differs from the text, the loop goes straight to
            // backtracking. A trailing escape with nothing after it is compared as an ordinary
            // character.
            if (escape != Char() && pc == escape && p + 1 < patternLength) {
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == percent) {
                starP = p++;
                starT = t;
                continue;
            } else if (pc == underscore || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        // With no earlier '%' whose run could grow, the first mismatch is final.
        if (starP < 0)
            return false;
        p = starP + 1;
        t = ++starT;
    }
    // Once the text is used up, only '%' may remain, each matching an empty run: "ab%%" matches
    // "ab".
    while (p < patternLength && pattern[p] == percent)
        ++p;
    return p == patternLength;
}

QByteArray asciiLower(const char* text, int length)
{
    QByteArray lower(text, length);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The case-folded pattern, kept by SQLite with the statement while the
// pattern stays the same, so each row only folds its own text.
struct FoldedPattern {
    QByteArray ascii; // set when the pattern is ASCII
    QString folded;
    bool isAscii = false;
    // A letter beyond ASCII that no ASCII text can match (ASCII folds to ASCII).
    bool needsNonAscii = false;
};

// SQLite calls this when it drops the auxdata, either at the end of the statement or when the
// pattern argument changes.
void deleteFoldedPattern(void* data)
{
    delete static_cast<FoldedPattern*>(data);
}

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern".
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // As in SQL, NULL on either side yields NULL, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        // e.size() counts UTF-16 units, so an escape outside the Basic Multilingual Plane, stored
        // as a surrogate pair, is rejected as well.
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // Auxdata slot 0 is tied to argument 0, the pattern, so rows in one statement that share a
    // pattern fold it only once.
    auto* pattern = static_cast<FoldedPattern*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int length = sqlite3_value_bytes(argv[0]);
        pattern = new FoldedPattern;
        // The pattern is folded twice: as lowered bytes for the ASCII path and as a case-folded
        // QString for the Unicode path.
        pattern->isAscii = isAscii(bytes, length);
        if (pattern->isAscii)
            pattern->ascii = asciiLower(bytes, length);
        pattern->folded = QString::fromUtf8(bytes, length).toCaseFolded();
        // For example, a Cyrillic letter stays at or above 0x80 after folding, and ASCII text
        // folds only to ASCII, so such a pattern can never match ASCII text.
        pattern->needsNonAscii = std::any_of(pattern->folded.cbegin(), pattern->folded.cend(),
                                             [](QChar c) { return c.unicode() >= 0x80; });
        sqlite3_set_auxdata(context, 0, pattern, deleteFoldedPattern);
        // The pointer is read back instead of reusing the old one, because sqlite3_set_auxdata may
        // already have called deleteFoldedPattern on it.
        pattern = static_cast<FoldedPattern*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) { // SQLite may drop it at once; fold for this row only
            sqlite3_result_int(context, LikeNoCase(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
            return;
        }
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textLength = sqlite3_value_bytes(argv[1]);
    bool match = false;
    // Pattern, text and escape must all be ASCII. A null escape has code 0, which passes, and
    // WildcardMatch reads char 0 as no escape.
    if (pattern->isAscii && isAscii(text, textLength) && escape.unicode() < 0x80) {
        // Most values are short: lowered on the stack, without an allocation per row.
        char small[128];
        QByteArray large;
        char* lower = small;
        // Text of up to 128 bytes is lowered in the stack buffer; longer text gets a heap buffer
        // of exactly its own length.
        if (textLength > int(sizeof small)) {
            large.resize(textLength);
            lower = large.data();
        }
        for (int i = 0; i < textLength; ++i)
            lower[i] = char(std::tolower(static_cast<unsigned char>(text[i])));
        match = WildcardMatch(pattern->ascii.constData(), pattern->ascii.size(),
                              static_cast<const char*>(lower), qsizetype(textLength), char(escape.unicode()));
    } else if (pattern->needsNonAscii && escape.isNull() && isAscii(text, textLength)) {
        match = false;
    } else {
        const QString folded = QString::fromUtf8(text, textLength).toCaseFolded();
        // The escape is folded too, so that it equals its own form in the folded pattern.
        match = WildcardMatch(pattern->folded.constData(), pattern->folded.size(), folded.constData(),
                              folded.size(), escape.isNull() ? QChar() : QChar(escape.toCaseFolded()));
    }
    sqlite3_result_int(context, match ? 1 : 0);
}

// SQLite passes the lengths in bytes, with no terminating NUL.
int noCaseCollation(void*, int aLength, const void* a, int bLength, const void* b)
{
    return CompareNoCase(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

} // namespace

int CompareNoCase(const char* a, int aLength, const char* b, int bLength)
{
    if (isAscii(a, aLength) && isAscii(b, bLength)) {
        // Same order as the folded comparison below, without converting.
        const int n = std::min(aLength, bLength);
        for (int i = 0; i < n; ++i) {
            const int ca = std::tolower(static_cast<unsigned char>(a[i]));
            const int cb = std::tolower(static_cast<unsigned char>(b[i]));
            if (ca != cb)
                return ca - cb;
        }
        // When one text is a prefix of the other, the shorter sorts first: "ab" comes before
        // "abc".
        return aLength - bLength;
    }
    const QString fa = QString::fromUtf8(a, aLength).toCaseFolded();
    const QString fb = QString::fromUtf8(b, bLength).toCaseFolded();
    // QString::compare orders by UTF-16 code units, with no locale rules.
    return fa.compare(fb);
}

// Both sides are folded on every call, without the per-statement cache that likeFunction uses.
bool LikeNoCase(const QString& patternText, const QString& subjectText, QChar escape)
{
    const QString pattern = patternText.toCaseFolded();
    const QString text = subjectText.toCaseFolded();
    return WildcardMatch(pattern.constData(), pattern.size(), text.constData(), text.size(), escape);
}

void RegisterSqlFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8;
    sqlite3_create_function(db, "now", 0, flags, nullptr, nowFunction, nullptr, nullptr);
    sqlite3_create_function(db, "datevalue", 1, flags | SQLITE_DETERMINISTIC, nullptr, dateValueFunction,
                            nullptr, nullptr);
    // Registering like() with two and three arguments replaces SQLite's built-in LIKE operator and
    // LIKE ... ESCAPE on this connection.
    sqlite3_create_function(db, "like", 2, flags | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "like", 3, flags | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
    sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, noCaseCollation);
    // Registering under "NOCASE" replaces the built-in NOCASE collation on this connection, so old
    // columns and indexes declared with it get the same order.
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, noCaseCollation);
}
