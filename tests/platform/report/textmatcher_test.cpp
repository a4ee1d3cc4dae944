/*
 * Checks text search that ignores case and accents, and the folding of letters behind it. Each
 * table entry is run through findAll, and the returned ranges are cut out of the original text and
 * compared with the expected pieces. Ranges must therefore count positions in the text as given,
 * not in a folded copy.
 */
#include "platform/report/textmatcher.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

using report::TextMatcher;

// One search with its expected result; the strings are UTF-8 and are converted in the test body.
struct Case
{
    const char* name;
    const char* needle;
    const char* text;
    // The occurrences as the text's own characters, in order.
    std::vector<const char*> found;
};

class TextMatcherTest : public testing::TestWithParam<Case>
{};

TEST_P(TextMatcherTest, FindsWithCaseAndAccentsIgnored)
{
    const Case& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    std::vector<TextMatcher::Range> ranges;
    TextMatcher(QString::fromUtf8(c.needle)).findAll(text, ranges);
    std::vector<QString> found;
    for (const TextMatcher::Range& range : ranges)
        found.push_back(text.mid(range.start, range.length));
    std::vector<QString> expected;
    for (const char* occurrence : c.found)
        expected.push_back(QString::fromUtf8(occurrence));
    // Comparing the whole lists checks order and number as well, so a missing or an extra
    // occurrence fails too.
    EXPECT_EQ(found, expected) << c.name;
}

// In the decomposed case a three-letter search must return four characters, because the tilde is a
// character of its own. "aa" in "aaaa" gives two hits, not three, since the search resumes after
// the end of a hit. A search of blanks only is empty once trimmed and must match nothing, not
// every position.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMatcherTest,
    testing::Values(Case{"plain", "lote", "Lote 12 lote", {"Lote", "lote"}},
                    Case{"accents in the text",
                         "conferencia de expedicao",
                         "Conferência de Expedição (Hospitalar)",
                         {"Conferência de Expedição"}},
                    Case{"accents in the search", "AÇÃO", "acao, Ação, ACAO", {"acao", "Ação", "ACAO"}},
                    Case{"decomposed accents keep their marks inside the range",
                         "sao",
                         "Sa\xcc\x83o Paulo",
                         {"Sa\xcc\x83o"}},
                    Case{"occurrences do not overlap", "aa", "aaaa", {"aa", "aa"}},
                    Case{"blanks around the search are ignored", "  12 ", "Caixa 123", {"12"}},
                    Case{"blanks only find nothing", "   ", "a b c", {}},
                    Case{"longer than the text", "etiqueta", "etiq", {}},
                    Case{"beyond Latin", "ΑΒΓ", "αβγ", {"αβγ"}}),
    [](const testing::TestParamInfo<Case>& info) {
        // gtest accepts only letters, digits and underscores in these names, so the blanks in the
        // descriptions are replaced. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(TextMatcherFoldTest, FoldsEveryLatinLetterToItsBase)
{
    // Fifteen letters in upper and then lower case must give the same fifteen base letters twice,
    // one character for each.
    EXPECT_EQ(TextMatcher::fold(QString::fromUtf8("ÁÀÂÃÄÇÉÊÍÓÔÕÚÜÑáàâãäçéêíóôõúüñ")),
              QString::fromUtf8("aaaaaceeiooouunaaaaaceeiooouun"));
}

} // namespace
