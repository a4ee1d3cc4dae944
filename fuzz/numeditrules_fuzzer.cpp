// The numeric edit's key filter on any text, caret, selection, key and decimals: it never
// fails, keeps the caret and selection inside the text, and what it lets through still reads.
#include "framework/NumEditRules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const TNumEditRules rules(QLatin1Char(','), QLatin1Char('.'));
    TNumEditRules::TState state;
    state.Text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 6, qsizetype(size - 6));
    state.SelStart = data[0] % (state.Text.size() + 1);
    state.SelLength = data[1] % (state.Text.size() - state.SelStart + 1);
    const QChar key(char16_t(data[2] | (data[3] << 8)));
    const int decimals = data[4] % 12;
    const TNumEditRules::TKeyResult result = rules.FilterKey(state, key, decimals);
    if (state.SelStart < 0 || state.SelLength < 0 || state.SelStart + state.SelLength > state.Text.size())
        std::abort();
    if (!result.Key.isNull() && result.Key.isDigit() && result.Key.unicode() > 0x7f)
        std::abort();
    const long double value = rules.TextToValue(state.Text);
    if (std::isfinite(double(value))) {
        const QString fixed = rules.FixedText(value, data[5] % 8);
        const QString grouped = rules.NumberText(value, data[5] % 8);
        if (fixed.isEmpty() || grouped.isEmpty())
            std::abort();
    }
    return 0;
}
