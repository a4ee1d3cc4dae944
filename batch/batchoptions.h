#pragma once

#include "reports/FiltrosExpedicao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What ven118-pdf was asked to write: the report's filters, its layout and language, the
// file, and where the installation settings are.
struct BatchOptions
{
    // What the output file holds: the report's pages, or the rows its layout prints.
    enum class Format { Pdf, Xlsx };

    // Null when not given: the session's current company.
    std::optional<qint64> company;
    QDate start;
    QDate end;
    std::optional<qint64> client;
    std::optional<qint64> loadList;
    std::optional<qint64> invoice;
    std::optional<qint64> product;
    std::optional<qint64> label;
    OpcaoVisualizacao layout = OpcaoVisualizacao::Sintetico;
    int language = 1;
    QString output;
    // --format, else the output's extension: ".xlsx" a spreadsheet, anything else a PDF.
    Format format = Format::Pdf;
    QString settings;
    // Threads building the PDF; 0 for one per core.
    int threads = 0;
    bool help = false;

    // Reads the arguments (the program name first); dates not given default to the window's
    // period, today minus 30 days to today. Throws std::invalid_argument with the message
    // for an unknown option, a missing or bad value, an inverted period or no output file.
    static BatchOptions parse(const QStringList& arguments, const QDate& today);
    // The --help text: every option with its one-line description, and the exit codes.
    static QString usage();
};
