/*
 * Turns command line words into a checked BatchOptions and prints the help from the same option
 * table. The parser is filled from the table, the words are parsed, and then each value is checked
 * and stored. The first bad value stops everything with std::invalid_argument, so a caller gets
 * either complete options or a message. Only a help request returns early, with the other fields
 * at their defaults.
 */
#include "batchoptions.h"

#include "platform/report/pdfexport.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// A row of the option table. A null value marks a switch that takes no argument, otherwise value
// is the placeholder shown in the help.
struct Option
{
    const char* name;
    const char* value;
    const char* description;
};

// parse() registers these rows and usage() prints them in this order. A new row is accepted and
// listed at once, but has no effect until parse() also reads it by name.
const Option kOptions[] = {
    {"company", "N", "company code (default: the session's current company)"},
    {"start", "DATE", "first invoice issue date, dd/mm/yyyy (default: 30 days before today)"},
    {"end", "DATE", "last invoice issue date, dd/mm/yyyy (default: today)"},
    {"client", "N", "only this client (Cliente)"},
    {"load-list", "N", "only this load list (Romaneio)"},
    {"invoice", "N", "only this outgoing invoice (Nota Saída)"},
    {"product", "N", "only this product code (Produto)"},
    {"label", "N", "only this box label number (Etiqueta)"},
    {"layout", "NAME", "sintetico (default) or analitico"},
    {"language", "N", "1 Portuguese (default), 2 Spanish, 3 English"},
    {"output", "FILE", "the file to write (required)"},
    {"format", "NAME", "pdf or xlsx (default: xlsx for an output ending in .xlsx, else pdf)"},
    {"settings", "FILE", "installation settings (default: $VEN118_SETTINGS)"},
    {"threads", "N", "threads building the PDF, 1 to 8 (default: one per core)"},
    {"help", nullptr, "this text"},
};

[[noreturn]] void fail(const QString& message)
{
    throw std::invalid_argument(message.toStdString());
}

// The dates the report window's period fields take: from the first day after its empty
// date to the last day a four-digit year can name.
const QDate kFirstDate(1900, 1, 1);
const QDate kLastDate(9999, 12, 31);

// Checks in two steps: the pattern fixes the digits and slashes, the conversion rejects days that
// don't exist. So 31/02/2024 fits the pattern but gets the first message, while the real date
// 31/12/1899 gets the range message.
QDate date(const QString& option, const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    const QDate value = shape.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("dd/MM/yyyy"))
                                                     : QDate();
    if (!value.isValid())
        fail(QStringLiteral("--%1 takes a date as dd/mm/yyyy, not \"%2\"").arg(option, text));
    if (value < kFirstDate || value > kLastDate)
        fail(QStringLiteral("--%1 takes a date from %2 to %3, not \"%4\"")
                 .arg(option, kFirstDate.toString(QStringLiteral("dd/MM/yyyy")),
                      kLastDate.toString(QStringLiteral("dd/MM/yyyy")), text));
    return value;
}

qint64 code(const QString& option, const QString& text)
{
    // Fifteen digits fit a qint64 with room to spare, so the conversion below can't overflow, and
    // they stay exact in the double that BatchReport uses for the company. Signs, blanks and an
    // empty text are refused; 007 is read as 7.
    bool digitsOnly = !text.isEmpty() && text.size() <= 15;
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        fail(QStringLiteral("--%1 takes a code of up to 15 digits, not \"%2\"").arg(option, text));
    return text.toLongLong();
}

} // namespace

BatchOptions BatchOptions::parse(const QStringList& arguments, const QDate& today)
{
    QCommandLineParser parser;
    // With this mode -company 5 means the same as --company 5, rather than a run of one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& o : kOptions) {
        QStringList names{QString::fromLatin1(o.name)};
        if (qstrcmp(o.name, "help") == 0)
            names << QStringLiteral("h");
        // An empty value name tells Qt that the option is a switch, which is how help is
        // registered.
        parser.addOption(QCommandLineOption(names, QString::fromUtf8(o.description),
                                            o.value ? QString::fromLatin1(o.value) : QString()));
    }
    // parse() only reports failure, where process() would print a message and end the program
    // itself. The caller keeps control of the exit status.
    if (!parser.parse(arguments))
        fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    BatchOptions options;
    options.help = parser.isSet(QStringLiteral("help"));
    // Returns before the output check, so --help works alone. An unknown option or a stray
    // argument beside it has already failed above.
    if (options.help)
        return options;

    const auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    // Keeps an option left out apart from one given as 0: the first gives no value, the second the
    // code 0. An option given with an empty text reaches code() and is refused.
    const auto optionalCode = [&](const char* name) -> std::optional<qint64> {
        if (!parser.isSet(QString::fromLatin1(name)))
            return std::nullopt;
        return code(QString::fromLatin1(name), value(name));
    };
    options.company = optionalCode("company");
    options.client = optionalCode("client");
    options.loadList = optionalCode("load-list");
    options.invoice = optionalCode("invoice");
    options.product = optionalCode("product");
    options.label = optionalCode("label");

    // Each end of the period has its own default, counted from today and not from the other end.
    // If today is 31/03/2024, the start defaults to 01/03/2024, so --end 15/02/2024 alone fails
    // the check below. Equal dates pass and give a one-day period.
    options.end = parser.isSet(QStringLiteral("end")) ? date(QStringLiteral("end"), value("end")) : today;
    options.start = parser.isSet(QStringLiteral("start")) ? date(QStringLiteral("start"), value("start"))
                                                          : today.addDays(-30);
    if (options.end < options.start)
        fail(QStringLiteral("--end is before --start (30 days before today when not given)"));

    if (parser.isSet(QStringLiteral("layout"))) {
        // Compared in lower case, so Analitico is accepted, while the message quotes the word as
        // it was typed. The word sintetico needs no branch because it is already the default.
        const QString layout = value("layout").toLower();
        if (layout == QLatin1String("analitico"))
            options.layout = OpcaoVisualizacao::Analitico;
        else if (layout != QLatin1String("sintetico"))
            fail(QStringLiteral("--layout takes sintetico or analitico, not \"%1\"").arg(value("layout")));
    }
    if (parser.isSet(QStringLiteral("language"))) {
        const QString language = value("language");
        // Compared as text, so 01 or +1 is refused and toInt() below can't fail.
        if (language != QLatin1String("1") && language != QLatin1String("2")
            && language != QLatin1String("3"))
            fail(QStringLiteral("--language takes 1, 2 or 3, not \"%1\"").arg(language));
        options.language = language.toInt();
    }
    options.output = value("output");
    if (options.output.isEmpty())
        fail(QStringLiteral("no output file: give --output FILE"));
    // A given format wins over the file name: --output a.xlsx --format pdf writes a PDF under that
    // name. The extension is looked at only when --format is absent.
    if (parser.isSet(QStringLiteral("format"))) {
        const QString format = value("format").toLower();
        if (format == QLatin1String("xlsx"))
            options.format = Format::Xlsx;
        else if (format != QLatin1String("pdf"))
            fail(QStringLiteral("--format takes pdf or xlsx, not \"%1\"").arg(value("format")));
    } else if (options.output.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        options.format = Format::Xlsx;
    }
    options.settings = value("settings");
    if (parser.isSet(QStringLiteral("threads"))) {
        bool number = false;
        options.threads = value("threads").toInt(&number);
        // Zero is refused here although the field uses it for one thread per core; that choice is
        // made by leaving the option out.
        if (!number || options.threads < 1 || options.threads > report::PdfExport::kMaxThreads)
            fail(QStringLiteral("--threads takes a number from 1 to %1, not \"%2\"")
                     .arg(report::PdfExport::kMaxThreads)
                     .arg(value("threads")));
    }
    return options;
}

QString BatchOptions::usage()
{
    QString text = QStringLiteral(
        "usage: ven118-pdf --output FILE [options]\n"
        "Writes \"VEN118 - Conferência de Expedição (Hospitalar)\" as a PDF file, with the\n"
        "statements, filters, header and layouts of the report window, from the database of\n"
        "the installation settings; or, as an .xlsx spreadsheet, the rows the layout prints\n"
        "under the header's filter lines, with the grand totals. Needs no display. On a\n"
        "terminal, standard error shows how far it is on one line.\n"
        "\n");
    for (const Option& o : kOptions) {
        QString left = QStringLiteral("--") + QString::fromLatin1(o.name);
        if (o.value)
            left += QLatin1Char(' ') + QString::fromLatin1(o.value);
        // The negative width pads on the right to 18 characters so the descriptions line up. For
        // example, "--load-list N" has 13 characters and gets 5 blanks.
        text += QStringLiteral("  %1 %2\n").arg(left, -18).arg(QString::fromUtf8(o.description));
    }
    text += QStringLiteral(
        "\n"
        "Exit status: 0 written (the file and its page count on standard output), 1 the run\n"
        "failed, 2 bad command line, 3 no settings or database unreachable, 4 company not\n"
        "found or not permitted to the user, 130 stopped by SIGINT (Ctrl+C), 143 stopped by\n"
        "SIGTERM. Messages go to standard error. Stopped, it ends within a second, leaving an\n"
        "older file of that name as it was and no temporary file behind.\n");
    return text;
}
