#pragma once

#include <QChar>
#include <QString>

class QLocale;

// The numeric edit's rules without a window: reading and formatting its number and the
// key filter that lets through only what can form a number.
class TNumEditRules
{
public:
    // Text, caret and selection of the box; the caret is SelStart when nothing is selected.
    struct TState
    {
        QString Text;
        int SelStart = 0;
        int SelLength = 0;
    };

    // What is left of a key after the filter: Key is null when the key was cleared.
    struct TKeyResult
    {
        QChar Key;
        bool Beep = false;
    };

    TNumEditRules(QChar decimalSeparator, QChar thousandSeparator);
    explicit TNumEditRules(const QLocale& locale);

    QChar DecimalSeparator() const { return m_decimalSeparator; }

    // Reads digits and the first decimal separator, ignoring everything else; a leading
    // minus sign negates. Never fails: an empty text reads as 0.
    long double TextToValue(const QString& text) const;

    // Optional minus sign, integer digits, then D decimals, rounded half away from zero.
    QString FixedText(long double value, int decimals) const;
    // The fixed format with the integer digits grouped in thousands.
    QString NumberText(long double value, int decimals) const;

    // Both bounds 0 means no range.
    static bool IsInRange(long double value, long double minValue, long double maxValue);

    // Runs CheckKey, ToggleSign, PlaceDecimalSeparator and LimitDecimals in that order on a
    // character key (control characters as their codes: 8 is Backspace, 3 Ctrl+C) and
    // leaves state as it must be before what is left of the key is typed.
    TKeyResult FilterKey(TState& state, QChar key, int decimals) const;

private:
    bool CheckKey(const TState& state, QChar& key, int decimals) const;
    void ToggleSign(TState& state, QChar& key) const;
    void PlaceDecimalSeparator(TState& state, QChar& key, int decimals) const;
    bool LimitDecimals(TState& state, QChar key, int decimals) const;
    QString Format(long double value, int decimals, bool grouped) const;

    QChar m_decimalSeparator;
    QChar m_thousandSeparator;
};
