#pragma once

#include "platform/xlsx/rowsource.h"

#include <QString>

#include <functional>

class LayoutConferencia;

// The rows a VEN118 layout prints, as a worksheet written while the workbook is saved: the
// title and the header's filter lines, the column headings, one row per row of the layout's
// data (the invoice header's fields first, then the detail columns) and the grand totals.
// Numbers and dates are written as numbers and dates, empty values as empty cells; numbers show
// as the page prints them (weights with three decimals and a thousands separator, whole numbers
// without decimals). An empty result, a blank page, gives an empty sheet. The rows are read from
// the layout's data source, never held.
class PlanilhaExpedicao : public xlsx::RowSource
{
public:
    // Hears the count of data rows written after each one.
    using Progresso = std::function<void(int linhas)>;

    // The layout's data source must stay open while the workbook is saved.
    explicit PlanilhaExpedicao(const LayoutConferencia& layout, Progresso progresso = {});

    void writeRows(xlsx::RowWriter& rows) override;

    // Writes layout's rows as a workbook with the one sheet "Relatório" at caminho, through a
    // temporary file that replaces it once complete. Throws std::runtime_error naming the
    // file when it cannot be written.
    static void grava(const LayoutConferencia& layout, const QString& caminho, Progresso progresso = {});

private:
    const LayoutConferencia& m_layout;
    Progresso m_progresso;
};
