/*
 * Turns text into 32-bit integers and booleans, and numbers and times into text. The integer
 * functions share one template, which reports bad input as an empty optional; strToInt turns that
 * into an exception. The boolean reader scans the text itself and never computes a value, so the
 * size of the number does not matter.
 */
#include "platform/rtl/conversions.h"

#include "platform/rtl/errors.h"

#include <QLocale>

namespace platform {

namespace {

template <typename Char>
int charCode(Char c)
{
    // Going through unsigned char keeps bytes from 128 up positive where char is signed.
    if constexpr (std::is_same_v<Char, QChar>)
        return c.unicode();
    else
        return static_cast<unsigned char>(c);
}

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accepts the whole text or nothing: a sign, then a hexadecimal prefix, then digits up to the end.
template <typename View>
std::optional<std::int32_t> parse(View text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Reading past the end gives 0, which matches no sign or prefix, so short texts need no checks
    // of their own. Empty text, "-" and "0x" all reach the end test below and are refused.
    auto at = [&](qsizetype k) { return k < n ? charCode(text[k]) : 0; };

    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    bool hex = false;
    if (at(i) == '$' || at(i) == 'x' || at(i) == 'X') {
        hex = true;
        ++i;
    } else if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int c = charCode(text[i]);
        const int digit = hex ? hexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checking after each digit keeps the next multiplication far inside 64 bits, however long
        // the text is.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Hexadecimal digits are a bit pattern and wrap: "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives
    // 1.
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // The negative range reaches one further: "-2147483648" passes while "2147483648" is refused.
    // The sign is applied in 64 bits because 2147483648 has no positive 32-bit form.
    if (magnitude > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::optional<std::int32_t> parseInteger(QStringView text)
{
    return parse(text);
}

std::optional<std::int32_t> parseInteger(QByteArrayView text)
{
    return parse(text);
}

std::optional<std::int32_t> tryStrToInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return parse(text.mid(i));
}

std::int32_t strToInt(const QString& text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw EConvertError::notInteger(text);
}

bool strToBool(const QString& text, QChar separator)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;

    // A number: blanks, sign, digits with at most one separator, an optional exponent, blanks.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    };
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    skipBlanks();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool anyDigit = false;
    // One digit other than 0 before the exponent decides the answer, so "0.50" is true and "0e5"
    // is false.
    bool nonZero = false;
    for (; isDigit(i); ++i) {
        anyDigit = true;
        nonZero = nonZero || text[i] != u'0';
    }
    if (i < n && text[i] == separator) {
        for (++i; isDigit(i); ++i) {
            anyDigit = true;
            nonZero = nonZero || text[i] != u'0';
        }
    }
    // Digits may stand on either side of the separator, but one is required: ".5" and "5." pass, a
    // lone "." does not.
    bool valid = anyDigit;
    if (valid && i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent mark needs a digit after it, so "1e" and "1e+" throw.
        valid = isDigit(i);
        while (isDigit(i))
            ++i;
    }
    skipBlanks();
    if (!valid || i != n)
        throw EConvertError::notBoolean(text);
    return nonZero;
}

bool strToBool(const QString& text)
{
    // The locale gives a string, of which the first character is used.
    const QString separator = QLocale::system().decimalPoint();
    return strToBool(text, separator.isEmpty() ? QLatin1Char('.') : separator.front());
}

QString intToStr(qint64 value)
{
    return QString::number(value);
}

// An invalid time gives an empty string.
QString hourText(const QTime& time)
{
    return time.toString(QStringLiteral("hh"));
}

} // namespace platform
