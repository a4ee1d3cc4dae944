#pragma once

#include "platform/exec/canceltoken.h"
#include "reports/FiltrosExpedicao.h"

#include <QObject>

#include <memory>

class LayoutAnalitico;
class LayoutConferencia;
class LayoutDataSource;
class LayoutSintetico;
struct LayoutBandas;

namespace db {
class Query;
}

// The report without its window: the two shipping data sets on "Data_Base", the two
// layouts over them with their shared band state, and the steps of a run that the window
// and ven118-pdf both take: choose the layout, bind and open its data set, write the
// filter summary.
class RelatorioExpedicao : public QObject
{
    Q_OBJECT

public:
    explicit RelatorioExpedicao(QObject* parent = nullptr);
    ~RelatorioExpedicao() override;

    db::Query* const Q_Analitico;
    db::Query* const Q_Sintetico;
    LayoutAnalitico* ppReportAnalitico = nullptr;
    LayoutSintetico* ppReportSintetico = nullptr;

    // Q_Analitico for "Analítico", else Q_Sintetico; likewise the layout.
    db::Query& dados(OpcaoVisualizacao opcao) const;
    LayoutConferencia& layout(OpcaoVisualizacao opcao) const;

    // Closes dataSet, refuses an invalid period (PeriodoInvalido, dataSet left closed), binds
    // the filters (throws when no company is chosen) and opens it; cancelling `cancel`
    // interrupts the statement (exec::Cancelled).
    static void abre(db::Query& dataSet, const FiltrosExpedicao& filtros,
                     const exec::CancelToken& cancel = {});
    // As abre, the rows then arriving in the background (db::Query::openInBackground).
    static void abreEmFundo(db::Query& dataSet, const FiltrosExpedicao& filtros,
                            const exec::CancelToken& cancel);
    // Writes the filter summary into the headers of both layouts, whichever runs.
    void escreveCabecalhos(const FiltrosExpedicao& filtros);
    // A whole run up to the pages, for the window and ven118-pdf alike: opens the chosen
    // data set as abre does, writes the headers and gives the chosen layout.
    LayoutConferencia& prepara(const FiltrosExpedicao& filtros, const exec::CancelToken& cancel = {});
    // As prepara, the rows then arriving in the background (abreEmFundo) once the layout has
    // what it needs of the connection. They are read on other threads while they arrive.
    LayoutConferencia& preparaEmFundo(const FiltrosExpedicao& filtros, const exec::CancelToken& cancel);
    // A layout like the chosen one as it stands, over the same rows, with band state and a
    // data source of its own: the PDF export builds pages on one such copy a thread.
    std::shared_ptr<LayoutConferencia> copia(OpcaoVisualizacao opcao) const;

private:
    // Closes dataSet, refuses an invalid period and binds the filters.
    static void vincula(db::Query& dataSet, const FiltrosExpedicao& filtros);

    std::unique_ptr<LayoutBandas> m_bandas;
    std::unique_ptr<LayoutDataSource> m_dadosAnalitico;
    std::unique_ptr<LayoutDataSource> m_dadosSintetico;
};

// Sets query's text to the report statement name ("Q_Empresa", "Q_Analitico",
// "Q_Sintetico") in the dialect of its connection; the report statements join the module's
// catalogue on the first call.
void SetReportCatalogueSql(db::Query& query, const QString& name);
