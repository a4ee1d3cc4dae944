/*
 * Checks the rules of a numeric edit box without a widget: filtering keys, turning text into a
 * value, formatting a value and testing a range. Key cases are written as short strings that Parse
 * turns into a state; Type passes each key to FilterKey, which may change the state itself,
 * applies the key that comes back, and Show writes the result as a string again. Two constant rule
 * sets, for Brazil and the United States, cover opposite separators. The remaining tests are
 * tables of inputs and exact results.
 */
#include "framework/NumEditRules.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

// Has to stay in the global namespace: GoogleTest finds it by argument-dependent lookup, and
// QString lives there.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Brazil writes 1.234,50 where the United States write 1,234.50, so the two objects swap the roles
// of comma and full stop.
const TNumEditRules portuguese(QLocale(QLocale::Portuguese, QLocale::Brazil));
const TNumEditRules english(QLocale(QLocale::English, QLocale::UnitedStates));

// A box written as text with '|' for the caret, or [ ] around the selection.
TNumEditRules::TState Parse(const QString& box)
{
    TNumEditRules::TState state;
    state.Text = box;
    const auto open = box.indexOf(u'[');
    if (open >= 0) {
        const auto close = box.indexOf(u']');
        // The closing bracket is removed first so that the opening index stays valid. "1[2]3" has
        // brackets at 1 and 3 and gives text "123", start 1, length 3 - 1 - 1 = 1.
        state.Text.remove(close, 1).remove(open, 1);
        state.SelStart = static_cast<int>(open);
        state.SelLength = static_cast<int>(close - open - 1);
    } else {
        // A box without brackets must contain '|'; otherwise indexOf gives -1 and the start is not
        // a valid position.
        state.SelStart = static_cast<int>(box.indexOf(u'|'));
        state.Text.remove(state.SelStart, 1);
    }
    return state;
}

// Reverses Parse. The closing bracket goes in first, because inserting the opening one would shift
// its position: "123" with start 1 and length 1 becomes "12]3", then "1[2]3".
QString Show(const TNumEditRules::TState& state)
{
    QString box = state.Text;
    if (state.SelLength > 0)
        return box.insert(state.SelStart + state.SelLength, u']').insert(state.SelStart, u'[');
    return box.insert(state.SelStart, u'|');
}

// Filters each key and then types what is left of it, as the edit box would.
QString Type(const TNumEditRules& rules, const QString& box, const QString& keys, int decimals, int& beeps)
{
    TNumEditRules::TState state = Parse(box);
    for (const QChar key : keys) {
        // The filter can do the whole edit itself and return a null key, as for a minus sign. Such
        // a key matches neither branch below, so the state it left is kept.
        const TNumEditRules::TKeyResult result = rules.FilterKey(state, key, decimals);
        beeps += result.Beep ? 1 : 0;
        // A printable key replaces the selection, or is inserted when the length is 0, and the
        // caret moves behind it.
        if (result.Key.isPrint()) {
            state.Text.replace(state.SelStart, state.SelLength, result.Key);
            state.SelStart += 1;
            state.SelLength = 0;
        } else if (result.Key == QChar(8)) {
            // Backspace without a selection removes the character before the caret: "1,2|3" has
            // start 3, which drops to 2, and "1,|3" is left. At position 0 without a selection the
            // other branch removes nothing.
            if (state.SelLength == 0 && state.SelStart > 0)
                state.Text.remove(--state.SelStart, 1);
            else
                state.Text.remove(state.SelStart, state.SelLength);
            state.SelLength = 0;
        }
    }
    return Show(state);
}

struct KeyCase
{
    const char* box;
    const char* keys;
    int decimals;
    const char* expected;
    int beeps;
};

// Percent encoding makes control keys readable in test names and failures; a backspace prints as
// %08.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.box << " + " << QString::fromUtf8(c.keys).toUtf8().toPercentEncoding().toStdString();
}

class KeyFilter : public testing::TestWithParam<KeyCase>
{};

// The beeps are summed over the whole key sequence, and the final text and caret are compared as
// one string.
TEST_P(KeyFilter, TypesOnlyWhatFormsANumber)
{
    const KeyCase& c = GetParam();
    int beeps = 0;
    EXPECT_EQ(Type(portuguese, QString::fromUtf8(c.box), QString::fromUtf8(c.keys), c.decimals, beeps),
              QString::fromUtf8(c.expected));
    EXPECT_EQ(beeps, c.beeps);
}

// The last column separates a refused key from one handled quietly: "a" on "5|" beeps once, while
// a minus on "0|" changes nothing and stays silent. Longer sequences show intermediate states:
// "-7" on "[5,00]" first leaves "-|", then "-7|". Ctrl+C, Ctrl+V and Ctrl+X pass without a beep
// and Type ignores them, so the text must come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    NumEdit, KeyFilter,
    testing::Values(KeyCase{"|", "12,34", 2, "12,34|", 0},
                    KeyCase{"12,34|", "5", 2, "12,34|", 1}, // the decimal part is full
                    KeyCase{"1,2|3", "9", 2, "1,29|", 0}, // overwrites in a full decimal part
                    KeyCase{"1,|23", "4", 2, "1,4|2", 0}, KeyCase{"1,2|3", "\b", 2, "1,|3", 0},
                    KeyCase{"1|2,34", "5", 2, "15|2,34", 0}, // the integer part has no limit
                    KeyCase{"12|", ".", 2, "12,|", 0}, // full stop is the decimal separator
                    KeyCase{"1|2,34", ",", 2, "12,|34", 0}, // a second separator only moves the caret
                    KeyCase{"1|2,34", ".", 2, "12,|34", 0},
                    KeyCase{"1|2345", ",", 2, "1,|23", 0}, // at most D digits behind the new separator
                    KeyCase{"[1,23]", ",", 2, ",|", 0},
                    KeyCase{"12|", ",", 0, "12|", 1}, // no separator without decimals
                    KeyCase{"12|", "3", 0, "123|", 0}, KeyCase{"5|", "-", 2, "-5|", 0},
                    KeyCase{"|5", "-", 2, "-|5", 0}, // the caret stays by its digit
                    KeyCase{"-5|", "-", 2, "5|", 0}, KeyCase{"-|5", "-", 2, "|5", 0},
                    KeyCase{"-5|", "--", 2, "-5|", 0},
                    KeyCase{"1[2]3", "-", 2, "-1|23", 0}, // the caret is the selection start
                    KeyCase{"0|", "-", 2, "0|", 0}, KeyCase{"|", "-", 2, "|", 0},
                    KeyCase{"[5]", "-", 2, "-|", 0}, // a selected text is replaced
                    KeyCase{"[5,00]", "-7", 2, "-7|", 0}, KeyCase{"-5|", ",25", 2, "-5,25|", 0},
                    KeyCase{"|-5", "1", 2, "|-5", 1}, // nothing in front of the minus sign
                    KeyCase{"|-5", "\b", 2, "|-5", 1}, KeyCase{"5|", "a", 2, "5|", 1},
                    KeyCase{"5|", "\r", 2, "5|", 1}, // Enter
                    KeyCase{"5|", " ", 2, "5|", 1}, KeyCase{"5|", "\x01", 2, "5|", 1}, // Ctrl+A
                    KeyCase{"1,2|3", "\x03", 2, "1,2|3", 0}, // Ctrl+C removes no digit
                    KeyCase{"1,2|3", "\x16", 2, "1,2|3", 0}, // Ctrl+V
                    KeyCase{"1,23|", "\x18", 2, "1,23|", 0} // Ctrl+X
                    ));

// Looks at the returned key itself, which Type hides. Either separator comes back as the one of
// the locale, and a minus comes back null without a beep because it has already been dealt with in
// the state.
TEST(NumEditRules, FilterLeavesTheKeyOrClearsIt)
{
    TNumEditRules::TState state = Parse(QStringLiteral("12|"));
    EXPECT_EQ(portuguese.FilterKey(state, u'.', 2).Key, QChar(u','));
    EXPECT_EQ(english.FilterKey(state, u',', 2).Key, QChar(u'.'));
    state = Parse(QStringLiteral("5|"));
    const TNumEditRules::TKeyResult minus = portuguese.FilterKey(state, u'-', 2);
    EXPECT_TRUE(minus.Key.isNull());
    EXPECT_FALSE(minus.Beep);
}

// Reading is lenient: characters that do not fit are skipped, and an empty text or a lone minus
// gives 0. Values are compared without a tolerance, so parsing must reach the same long double as
// the literal.
TEST(NumEditRules, TextToValue)
{
    struct Case
    {
        const char* text;
        long double value;
    };
    const Case cases[] = {
        {"", 0},          {"12,34", 12.34L}, {"1.234,50", 1234.5L}, // thousands separators are skipped
        {"-5", -5},       {"-", 0},          {"-0,00", 0},
        {" -5", 5}, // only a leading minus counts
        {"1,2,3", 1.23L}, // only the first separator counts
        {"a1b2", 12},     {"0012", 12},      {"1234567890123456789012345", 1234567890123456789012345.0L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portuguese.TextToValue(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(english.TextToValue(QStringLiteral("1,234.50")), 1234.5L);
    // A number too large for the type is held at the largest finite value instead of becoming
    // infinity.
    EXPECT_EQ(portuguese.TextToValue(QString(6000, u'9')), std::numeric_limits<long double>::max());
}

// FixedText and NumberText must agree on rounding and differ in the thousands separators alone.
// Rounding comes before grouping: 999.995 with two decimals carries to 1000,00 and so gains a
// separator as 1.000,00.
TEST(NumEditRules, FixedAndNumberFormats)
{
    struct Case
    {
        long double value;
        int decimals;
        const char* fixed;
        const char* number;
    };
    const Case cases[] = {
        {1234.5L, 2, "1234,50", "1.234,50"},
        {0, 2, "0,00", "0,00"},
        {-1234567.891L, 2, "-1234567,89", "-1.234.567,89"},
        {123, 0, "123", "123"},
        {1000, 0, "1000", "1.000"},
        {12, 4, "12,0000", "12,0000"},
        {2.5L, 0, "3", "3"}, // halves round away from zero
        {-2.5L, 0, "-3", "-3"},
        {0.125L, 2, "0,13", "0,13"},
        {1.005L, 2, "1,01", "1,01"}, // as typed, not as stored in binary
        {999.995L, 2, "1000,00", "1.000,00"},
        {0.6L, 0, "1", "1"},
        {0.4L, 0, "0", "0"},
        {0.05L, 1, "0,1", "0,1"},
        {-0.001L, 2, "0,00", "0,00"}, // no minus sign on a zero
        {1e20L, 0, "100000000000000000000", "100.000.000.000.000.000.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portuguese.FixedText(c.value, c.decimals), QString::fromUtf8(c.fixed)) << c.fixed;
        EXPECT_EQ(portuguese.NumberText(c.value, c.decimals), QString::fromUtf8(c.number)) << c.number;
    }
    EXPECT_EQ(english.NumberText(1234.5L, 2), QStringLiteral("1,234.50"));
    // One digit, the separator and 255 decimals make 257 characters.
    EXPECT_EQ(portuguese.FixedText(1, 255).size(), 257);
    // Infinity has no digits to show, so it is refused with an exception.
    EXPECT_THROW(portuguese.FixedText(std::numeric_limits<long double>::infinity(), 2),
                 std::invalid_argument);
}

// Works because TextToValue skips the separators NumberText adds: -98765.43 becomes "-98.765,43"
// and reads back the same. The values have at most two decimals, so formatting loses nothing.
TEST(NumEditRules, FormattedTextReadsBackAsItsValue)
{
    for (const long double value : {0.0L, 1234.5L, -98765.43L, 1e17L})
        EXPECT_EQ(portuguese.TextToValue(portuguese.NumberText(value, 2)), value);
}

// Both bounds are inclusive. A single 0 is still a real bound: from -10 to 0, the value 1 is
// outside, while 0 and 0 together accept even 1e30.
TEST(NumEditRules, IsInRange)
{
    struct Case
    {
        long double value, minValue, maxValue;
        bool inRange;
    };
    const Case cases[] = {
        {11, 1, 10, false},   {10, 1, 10, true},   {1, 1, 10, true},
        {0.5L, 1, 10, false}, {1e30L, 0, 0, true}, // both bounds 0: no range
        {-5, 0, 0, true},     {-5, -10, 0, true},  {1, -10, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNumEditRules::IsInRange(c.value, c.minValue, c.maxValue), c.inRange)
            << static_cast<double>(c.value);
}

} // namespace

// Returns the result of the run as the exit code, so a failed test makes the process fail.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
