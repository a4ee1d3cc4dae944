/*
 * Tests how the command line of ven118-pdf becomes a BatchOptions value. The tests go through one
 * helper that puts a program name in front of the arguments and fixes today's date, so the
 * defaults don't depend on the day of the run. Accepted lines are checked field by field; refused
 * lines sit in a table of arguments and expected messages that one parameterised test walks
 * through. The usage text is checked separately, straight from its own function.
 */
#include "batchoptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A fixed today makes the default period predictable: 30 days before 31/03/2026 is 01/03/2026. The
// messages that speak of the default start rely on this date.
const QDate kHoje(2026, 3, 31);

// parse expects the program's name as the first element, as in argv, so the helper supplies it and
// the tests list the options alone. What parse throws passes through to the caller.
BatchOptions Le(const QStringList& argumentos)
{
    return BatchOptions::parse(QStringList{QStringLiteral("ven118-pdf")} + argumentos, kHoje);
}

// Only --output is given because parse refuses a line without it; everything else compared here is
// a default.
TEST(BatchOptionsTest, DefaultsAreTheWindowsFirstShow)
{
    const BatchOptions o = Le({QStringLiteral("--output"), QStringLiteral("x.pdf")});
    EXPECT_FALSE(o.company);
    EXPECT_EQ(o.start, QDate(2026, 3, 1));
    EXPECT_EQ(o.end, kHoje);
    // None of the five filters may be set, so one check over them all is enough; a failure doesn't
    // tell which one it was.
    EXPECT_FALSE(o.client || o.loadList || o.invoice || o.product || o.label);
    EXPECT_EQ(o.layout, OpcaoVisualizacao::Sintetico);
    EXPECT_EQ(o.language, 1);
    EXPECT_EQ(o.output, QStringLiteral("x.pdf"));
    EXPECT_TRUE(o.settings.isEmpty());
    EXPECT_EQ(o.threads, 0);
}

// Each option gets a value different from its default, so a field that was never filled can't pass
// by chance.
TEST(BatchOptionsTest, EveryOptionReachesItsField)
{
    // The list also covers spellings that must be accepted: --end joined to its value by an equals
    // sign, and a layout name with a capital letter.
    const BatchOptions o = Le({"--company", "2",          "--start",     "05/02/2026", "--end=28/02/2026",
                               "--client",  "10",         "--load-list", "502",        "--invoice",
                               "1003",      "--product",  "9",           "--label",    "000000000000014",
                               "--layout",  "Analitico",  "--language",  "3",          "--output",
                               "r.pdf",     "--settings", "v.ini",       "--threads",  "2"});
    EXPECT_EQ(o.company, 2);
    EXPECT_EQ(o.start, QDate(2026, 2, 5));
    EXPECT_EQ(o.end, QDate(2026, 2, 28));
    EXPECT_EQ(o.client, 10);
    EXPECT_EQ(o.loadList, 502);
    EXPECT_EQ(o.invoice, 1003);
    EXPECT_EQ(o.product, 9);
    // The argument has 15 digits, the longest code allowed, and its leading zeros are dropped:
    // 000000000000014 is read as 14.
    EXPECT_EQ(o.label, 14);
    EXPECT_EQ(o.layout, OpcaoVisualizacao::Analitico);
    EXPECT_EQ(o.language, 3);
    EXPECT_EQ(o.settings, QStringLiteral("v.ini"));
    EXPECT_EQ(o.threads, 2);
}

// An explicit --format wins over the file name, in both directions. Without it only the last
// extension counts, in either case: R.XLSX gives Xlsx, r.xlsx.pdf gives Pdf, and a name with no
// extension falls back to Pdf.
TEST(BatchOptionsTest, FormatIsTheOptionsElseTheOutputsExtension)
{
    using Format = BatchOptions::Format;
    const struct
    {
        QStringList argumentos;
        Format format;
    } casos[] = {
        {{"--output", "r.pdf"}, Format::Pdf},
        {{"--output", "r"}, Format::Pdf},
        {{"--output", "r.xlsx"}, Format::Xlsx},
        {{"--output", "R.XLSX"}, Format::Xlsx},
        {{"--output", "r.xlsx.pdf"}, Format::Pdf},
        {{"--output", "r", "--format", "xlsx"}, Format::Xlsx},
        {{"--output", "r.pdf", "--format", "XLSX"}, Format::Xlsx},
        {{"--output", "r.xlsx", "--format", "pdf"}, Format::Pdf},
    };
    // The arguments are joined into the failure message, since the loop would otherwise not show
    // which row failed.
    for (const auto& caso : casos)
        EXPECT_EQ(Le(caso.argumentos).format, caso.format) << caso.argumentos.join(' ').toStdString();
}

// Help lifts the demand for an output file, which an otherwise empty line would fail on.
TEST(BatchOptionsTest, HelpNeedsNothingElse)
{
    EXPECT_TRUE(Le({QStringLiteral("--help")}).help);
    EXPECT_TRUE(Le({QStringLiteral("-h")}).help);
}

// One refused command line and the whole message it must produce.
struct Ruim
{
    QStringList argumentos;
    const char* mensagem;
};

class BadOptionsTest : public ::testing::TestWithParam<Ruim>
{};

// Runs once for each row of the table. The message is compared in full, so a change of wording in
// parse must be repeated in the table.
TEST_P(BadOptionsTest, AreRefusedWithTheirMessage)
{
    const Ruim& caso = GetParam();
    try {
        Le(caso.argumentos);
        // Reached only when parse threw nothing. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& erro) {
        // Both sides are decoded from UTF-8, since a message quotes the argument as given and that
        // may hold characters outside ASCII.
        EXPECT_EQ(QString::fromUtf8(erro.what()), QString::fromUtf8(caso.mensagem));
    }
}

// Rows that differ little separate the checks. A date that is badly shaped or not in the calendar,
// such as 31/02/2026, 1/1/2026 or year 0000, gets the dd/mm/yyyy message, while a real date such
// as 31/12/1899 or 15/06/0999 gets the range message. Codes stop at 15 digits, so the 16 digits
// given to --label are refused, as are a sign, a letter and an empty value. For --threads, 0 and 9
// are the nearest values outside 1 to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptionsTest,
    ::testing::Values(
        Ruim{{"--output", "x.pdf", "--colour", "red"}, "Unknown option 'colour'."},
        Ruim{{"--output"}, "Missing value after '--output'."},
        Ruim{{"--output", "x.pdf", "extra"}, "unexpected argument \"extra\""},
        Ruim{{}, "no output file: give --output FILE"},
        Ruim{{"--output", ""}, "no output file: give --output FILE"},
        Ruim{{"--output", "x.pdf", "--start", "31/02/2026"},
             "--start takes a date as dd/mm/yyyy, not \"31/02/2026\""},
        Ruim{{"--output", "x.pdf", "--end", "2026-03-01"},
             "--end takes a date as dd/mm/yyyy, not \"2026-03-01\""},
        Ruim{{"--output", "x.pdf", "--start", "01/01/-2026"},
             "--start takes a date as dd/mm/yyyy, not \"01/01/-2026\""},
        Ruim{{"--output", "x.pdf", "--start", "01/01/+2026"},
             "--start takes a date as dd/mm/yyyy, not \"01/01/+2026\""},
        Ruim{{"--output", "x.pdf", "--start", "1/1/2026"},
             "--start takes a date as dd/mm/yyyy, not \"1/1/2026\""},
        Ruim{{"--output", "x.pdf", "--start", "01/01/10000"},
             "--start takes a date as dd/mm/yyyy, not \"01/01/10000\""},
        Ruim{{"--output", "x.pdf", "--start", "\xd9\xa1\xd9\xa1/01/2026"},
             "--start takes a date as dd/mm/yyyy, not \"\xd9\xa1\xd9\xa1/01/2026\""},
        Ruim{{"--output", "x.pdf", "--start", "31/12/1899"},
             "--start takes a date from 01/01/1900 to 31/12/9999, not \"31/12/1899\""},
        Ruim{{"--output", "x.pdf", "--start", "01/01/0000"},
             "--start takes a date as dd/mm/yyyy, not \"01/01/0000\""},
        Ruim{{"--output", "x.pdf", "--end", "15/06/0999"},
             "--end takes a date from 01/01/1900 to 31/12/9999, not \"15/06/0999\""},
        Ruim{{"--output", "x.pdf", "--start", "20/03/2026", "--end", "19/03/2026"},
             "--end is before --start (30 days before today when not given)"},
        // Only the end given: the default start, 30 days before today, comes after it.
        Ruim{{"--output", "x.pdf", "--end", "28/02/2026"},
             "--end is before --start (30 days before today when not given)"},
        Ruim{{"--output", "x.pdf", "--client", "1A"}, "--client takes a code of up to 15 digits, not \"1A\""},
        Ruim{{"--output", "x.pdf", "--product", "-9"},
             "--product takes a code of up to 15 digits, not \"-9\""},
        Ruim{{"--output", "x.pdf", "--label", "1234567890123456"},
             "--label takes a code of up to 15 digits, not \"1234567890123456\""},
        Ruim{{"--output", "x.pdf", "--company", ""}, "--company takes a code of up to 15 digits, not \"\""},
        Ruim{{"--output", "x.pdf", "--layout", "resumo"},
             "--layout takes sintetico or analitico, not \"resumo\""},
        Ruim{{"--output", "x.pdf", "--language", "4"}, "--language takes 1, 2 or 3, not \"4\""},
        Ruim{{"--output", "x.pdf", "--threads", "0"}, "--threads takes a number from 1 to 8, not \"0\""},
        Ruim{{"--output", "x.pdf", "--threads", "9"}, "--threads takes a number from 1 to 8, not \"9\""},
        Ruim{{"--output", "x.pdf", "--threads", "dois"},
             "--threads takes a number from 1 to 8, not \"dois\""},
        Ruim{{"--output", "x.pdf", "--format", "csv"}, "--format takes pdf or xlsx, not \"csv\""}));

TEST(BatchOptionsTest, UsageListsEveryOptionOnItsOwnLine)
{
    const QString texto = BatchOptions::usage();
    for (const char* opcao : {"--company N", "--start DATE", "--end DATE", "--client N", "--load-list N",
                              "--invoice N", "--product N", "--label N", "--layout NAME", "--language N",
                              "--output FILE", "--format NAME", "--settings FILE", "--threads N", "--help"}) {
        SCOPED_TRACE(opcao);
        // The newline and two spaces before the option pin it to the start of a line, so a mention
        // inside another option's description doesn't count. The space after it makes the value's
        // name match whole: --language N would not be satisfied by a longer word.
        EXPECT_TRUE(texto.contains(QStringLiteral("\n  ") + QString::fromLatin1(opcao) + QLatin1Char(' ')));
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("Exit status")));
}

} // namespace
