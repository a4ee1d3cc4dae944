/*
 * Decides what a key may do to the text of a numeric box and converts between that text and a
 * number, without touching a widget. FilterKey sends a key through CheckKey, ToggleSign,
 * PlaceDecimalSeparator and LimitDecimals in turn; the last three may edit the caller's state, and
 * a key cleared on the way without a beep means that the edit is already complete. Both text
 * formats go through Format, which rounds on the decimal digits from RoundedDigits instead of on
 * the binary value.
 */
#include "framework/NumEditRules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr QChar kMinus(u'-');
constexpr QChar kBackspace(8);
constexpr QChar kCtrlC(3);
constexpr QChar kCtrlV(22);
constexpr QChar kCtrlX(24);

QChar FirstOf(const QString& text, char16_t fallback)
{
    return text.isEmpty() ? QChar(fallback) : text.at(0);
}

// ASCII only, unlike QChar::isDigit, because TextToValue narrows these characters to char.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool WholeTextSelected(const TNumEditRules::TState& state)
{
    return !state.Text.isEmpty() && state.SelLength == state.Text.size();
}

// The decimal digits of |value| rounded to `decimals` places, and how many of them stand
// before the decimal point. The value is first taken to 18 significant digits, so a number
// typed as 1,005 rounds to 1,01 although its binary value lies a little below.
struct TDigits
{
    std::string Digits;
    // Can be zero or negative: 12.5 gives 2, while 0.05 gives -1, for one zero between the point
    // and the first digit.
    int Point = 0;
};

TDigits RoundedDigits(long double value, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::scientific << std::setprecision(17) << std::fabs(value);
    const std::string text = out.str(); // d.ddddddddddddddddde±x
    const auto e = text.find('e');
    TDigits result;
    result.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    result.Point = std::stoi(text.substr(e + 1)) + 1;

    // The number of digits to leave. 9.996 at 2 decimals keeps 3; the 6 after them rounds up, the
    // carry turns 999 into 000 and a 1 goes in front: 1000 with Point 2, shown as 10.00. A
    // negative keep, as for 0.0001 (Point -3), leaves no digits, which Format shows as zeros.
    const int keep = result.Point + decimals;
    if (keep >= static_cast<int>(result.Digits.size()))
        return result;
    const bool up = keep >= 0 && result.Digits[keep] >= '5';
    result.Digits.resize(std::max(keep, 0));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && result.Digits[i] == '9')
            result.Digits[i--] = '0';
        if (i >= 0) {
            ++result.Digits[i];
        } else {
            result.Digits.insert(0, 1, '1');
            ++result.Point;
        }
    }
    return result;
}

} // namespace

TNumEditRules::TNumEditRules(QChar decimalSeparator, QChar thousandSeparator)
    : m_decimalSeparator(decimalSeparator)
    , m_thousandSeparator(thousandSeparator)
{}

TNumEditRules::TNumEditRules(const QLocale& locale)
    : TNumEditRules(FirstOf(locale.decimalPoint(), u'.'), FirstOf(locale.groupSeparator(), u','))
{}

long double TNumEditRules::TextToValue(const QString& text) const
{
    // The leading 0 lets empty text read as 0. Group separators, other characters and a second
    // decimal separator are skipped: 1.234,5 becomes 01234.5 where the comma is the decimal
    // separator.
    std::string s = "0";
    bool separator = false;
    for (const QChar c : text) {
        if (c == m_decimalSeparator && !separator) {
            s += '.';
            separator = true;
        } else if (IsDigit(c)) {
            s += static_cast<char>(c.unicode());
        }
    }
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    long double value = 0;
    in >> value; // out of range leaves the largest finite value, which is the nearest one
    if (s != "0" && text.startsWith(kMinus))
        value = -value;
    return value;
}

QString TNumEditRules::FixedText(long double value, int decimals) const
{
    return Format(value, decimals, false);
}

QString TNumEditRules::NumberText(long double value, int decimals) const
{
    return Format(value, decimals, true);
}

bool TNumEditRules::IsInRange(long double value, long double minValue, long double maxValue)
{
    // A zero on one side only is a real bound: 0 to 100 refuses -1.
    if (minValue == 0 && maxValue == 0)
        return true;
    return minValue <= value && value <= maxValue;
}

TNumEditRules::TKeyResult TNumEditRules::FilterKey(TState& state, QChar key, int decimals) const
{
    TKeyResult result{key, false};
    if (!CheckKey(state, result.Key, decimals))
        return TKeyResult{QChar(), true};
    if (result.Key == kMinus)
        ToggleSign(state, result.Key);
    if (result.Key == m_decimalSeparator)
        PlaceDecimalSeparator(state, result.Key, decimals);
    if (!LimitDecimals(state, result.Key, decimals))
        return TKeyResult{QChar(), true};
    return result;
}

bool TNumEditRules::CheckKey(const TState& state, QChar& key, int decimals) const
{
    if (key == u',' || key == u'.')
        key = m_decimalSeparator;
    const bool allowed = key == kCtrlC || key == kBackspace || key == kCtrlV || key == kCtrlX || key == kMinus
                         || key == m_decimalSeparator || IsDigit(key);
    if (!allowed)
        return false;
    // Nothing goes in front of the minus sign.
    if (key != kMinus && state.SelStart == 0 && state.SelLength == 0 && TextToValue(state.Text) < 0)
        return false;
    return !(key == m_decimalSeparator && decimals == 0);
}

void TNumEditRules::ToggleSign(TState& state, QChar& key) const
{
    if (WholeTextSelected(state))
        return; // the minus replaces the text
    const int caret = state.SelStart;
    const int length = static_cast<int>(state.Text.size());
    const long double value = TextToValue(state.Text);
    if (value > 0)
        state.Text.prepend(kMinus);
    else if (value < 0)
        state.Text.remove(0, 1);
    // The caret moves with the digits: in 12,50 a caret at 2 goes to 3 when the minus is added. At
    // 0, in front of a minus being removed, it would become -1, so it is clamped. A value of 0
    // gets no sign, yet the key is used up.
    state.SelStart = std::clamp(caret + static_cast<int>(state.Text.size()) - length, 0,
                                static_cast<int>(state.Text.size()));
    state.SelLength = 0;
    key = QChar();
}

void TNumEditRules::PlaceDecimalSeparator(TState& state, QChar& key, int decimals) const
{
    const int length = static_cast<int>(state.Text.size());
    const int position = static_cast<int>(state.Text.indexOf(m_decimalSeparator)) + 1;
    if (WholeTextSelected(state))
        return;
    // With a separator present the key only moves the caret past it. Without one, 12345 with the
    // caret after the 1 and 2 decimals is cut to 123, and the typed separator makes 1,23.
    if (position > 0) {
        state.SelStart = position;
        state.SelLength = 0;
        key = QChar();
    } else if (state.SelStart + decimals < length) {
        // What stays behind the caret becomes the decimal part: keep at most D digits of it.
        state.Text.truncate(state.SelStart + decimals);
        state.SelLength = 0;
    }
}

bool TNumEditRules::LimitDecimals(TState& state, QChar key, int decimals) const
{
    // Backspace and the clipboard keys change no digits here; only typed characters do.
    if (key.isNull() || key.unicode() < 32)
        return true;
    const int length = static_cast<int>(state.Text.size());
    const int position = static_cast<int>(state.Text.indexOf(m_decimalSeparator)) + 1;
    if (position == 0 || state.SelStart < position || length - position < decimals || state.SelLength != 0)
        return true;
    // The decimals are full here. In 12,50 a 7 typed right after the comma drops the last 0 and
    // gives 12,75; at the end of the text nothing can give way and the key is refused.
    if (state.SelStart < length) {
        state.Text.chop(1); // the typed digit takes the freed place
        return true;
    }
    return false;
}

QString TNumEditRules::Format(long double value, int decimals, bool grouped) const
{
    if (!std::isfinite(value))
        throw std::invalid_argument("The numeric edit holds only finite numbers");
    const TDigits rounded = RoundedDigits(value, decimals);
    const auto digitAt = [&rounded](int index) {
        return index >= 0 && index < static_cast<int>(rounded.Digits.size()) ? QChar(rounded.Digits[index])
                                                                             : QChar(u'0');
    };

    QString integer;
    for (int i = 0; i < rounded.Point; ++i)
        integer += digitAt(i);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (grouped) {
        // Works from the right, so that an insertion does not shift the places still to come:
        // 1234567 takes separators at 4, then at 1.
        for (auto i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, m_thousandSeparator);
    }
    QString text = integer;
    if (decimals > 0) {
        text += m_decimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(rounded.Point + i);
    }
    // A minus is dropped when the digits left are zeros or none: -0.001 at 2 decimals gives 0.00.
    if (std::signbit(value) && rounded.Digits.find_first_not_of('0') != std::string::npos)
        text.prepend(kMinus);
    return text;
}
