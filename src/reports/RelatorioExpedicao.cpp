/*
 * Runs the shipping report without a window. The constructor wires each query to a data source and
 * each data source to a layout, with both layouts sharing one band state. A run picks a query and
 * layout by the chosen option, closes the query, checks the period, loads the statement named
 * after the query, binds the filters, opens it and writes the filter texts into the headers. The
 * foreground run opens before it writes the headers, the background run afterwards. Copies read
 * the same query through band state and a data source of their own.
 */
#include "reports/RelatorioExpedicao.h"

#include "data/StatementCatalogue.h"
#include "data/U_Datamodule_Library.h"
#include "framework/LayoutDataSource.h"
#include "platform/db/catalogue.h"
#include "platform/db/query.h"
#include "platform/ui/clock.h"
#include "reports/LayoutAnalitico.h"
#include "reports/LayoutBandas.h"
#include "reports/LayoutSintetico.h"
#include "reports/PeriodoInvalido.h"
#include "reports/ReportStatements.h"

void SetReportCatalogueSql(db::Query& query, const QString& name)
{
    // A function-local static is initialised once, even when several threads call at the same
    // time; if the registration throws, the next call tries again.
    [[maybe_unused]] static const bool registrados = [] {
        db::Catalogue& catalogue = StatementCatalogue();
        // One name stands for the whole set, so the three report statements have to be registered
        // together.
        if (!catalogue.names().contains(QStringLiteral("Q_Analitico")))
            AddReportStatements(catalogue);
        return true;
    }();
    SetCatalogueSql(query, name);
}

RelatorioExpedicao::RelatorioExpedicao(QObject* parent)
    : QObject(parent)
    , Q_Analitico(new db::Query(this))
    , Q_Sintetico(new db::Query(this))
    , m_bandas(std::make_unique<LayoutBandas>())
    , m_dadosAnalitico(std::make_unique<LayoutDataSource>(*Q_Analitico))
    , m_dadosSintetico(std::make_unique<LayoutDataSource>(*Q_Sintetico))
{
    setObjectName(QStringLiteral("RelatorioExpedicao"));
    for (auto [query, nome] :
         {std::pair{Q_Analitico, "Q_Analitico"}, std::pair{Q_Sintetico, "Q_Sintetico"}}) {
        // The object name is also the catalogue key: vincula looks the statement up by it, so
        // renaming a query here breaks its runs.
        query->setObjectName(QString::fromLatin1(nome));
        query->setDatabaseName(QString::fromLatin1(DataBaseName));
    }
    ppReportAnalitico = new LayoutAnalitico(*m_bandas, this);
    ppReportSintetico = new LayoutSintetico(*m_bandas, this);
    // The casts give the list a single element type; the two layout pointer types alone would not
    // deduce one.
    for (LayoutConferencia* l : {static_cast<LayoutConferencia*>(ppReportAnalitico),
                                 static_cast<LayoutConferencia*>(ppReportSintetico)})
        // The footer's print time follows the module's clock, as the period defaults do.
        l->setClock([] { return ui::now(); });
    ppReportAnalitico->setDataSource(m_dadosAnalitico.get());
    ppReportSintetico->setDataSource(m_dadosSintetico.get());
    // Capturing this is sound because the destructor deletes both layouts, so neither outlives the
    // object it calls back.
    ppReportAnalitico->setCopyMaker([this] { return copia(OpcaoVisualizacao::Analitico); });
    ppReportSintetico->setCopyMaker([this] { return copia(OpcaoVisualizacao::Sintetico); });
}

RelatorioExpedicao::~RelatorioExpedicao()
{
    // The layouts go before the band state and data sources they hold references to.
    delete ppReportAnalitico;
    // Deleting a child takes it off its QObject parent's list, so the base destructor does not
    // delete it again. The queries are left to that destructor, which runs after the data sources
    // are gone.
    delete ppReportSintetico;
}

db::Query& RelatorioExpedicao::dados(OpcaoVisualizacao opcao) const
{
    return opcao == OpcaoVisualizacao::Analitico ? *Q_Analitico : *Q_Sintetico;
}

LayoutConferencia& RelatorioExpedicao::layout(OpcaoVisualizacao opcao) const
{
    if (opcao == OpcaoVisualizacao::Analitico)
        return *ppReportAnalitico;
    return *ppReportSintetico;
}

void RelatorioExpedicao::vincula(db::Query& dataSet, const FiltrosExpedicao& filtros)
{
    dataSet.close();
    if (!filtros.periodoValido())
        throw PeriodoInvalido();
    const ParametrosExpedicao parametros = filtros.parametros();
    // The text is set before binding because the values belong to the placeholders of this
    // statement.
    SetReportCatalogueSql(dataSet, dataSet.objectName());
    parametros.bindTo(dataSet);
}

void RelatorioExpedicao::abre(db::Query& dataSet, const FiltrosExpedicao& filtros,
                              const exec::CancelToken& cancel)
{
    vincula(dataSet, filtros);
    dataSet.open(cancel);
}

void RelatorioExpedicao::abreEmFundo(db::Query& dataSet, const FiltrosExpedicao& filtros,
                                     const exec::CancelToken& cancel)
{
    vincula(dataSet, filtros);
    dataSet.openInBackground(cancel);
}

void RelatorioExpedicao::escreveCabecalhos(const FiltrosExpedicao& filtros)
{
    using Filtro = LayoutConferencia::Filtro;
    // Positions must match those of cabecalho(): textos[0] goes to Empresa, textos[3] to Etiqueta
    // and textos[6] to Produto.
    const Filtro ordem[] = {Filtro::Empresa,  Filtro::Periodo, Filtro::Cliente, Filtro::Etiqueta,
                            Filtro::Romaneio, Filtro::Nota,    Filtro::Produto};
    const std::array<QString, 7> textos = filtros.cabecalho();
    for (LayoutConferencia* l : {static_cast<LayoutConferencia*>(ppReportAnalitico),
                                 static_cast<LayoutConferencia*>(ppReportSintetico)}) {
        for (std::size_t i = 0; i < textos.size(); ++i)
            l->setFiltro(ordem[i], textos[i]);
    }
}

std::shared_ptr<LayoutConferencia> RelatorioExpedicao::copia(OpcaoVisualizacao opcao) const
{
    // The copy keeps its band state and data source alive as long as the layout.
    struct Copia
    {
        explicit Copia(const db::DataSet& dados)
            : fonte(dados)
        {}
        LayoutBandas bandas;
        LayoutDataSource fonte;
        // Declared last so that it is destroyed first, while the band state and source it refers
        // to still exist.
        std::unique_ptr<LayoutConferencia> layout;
    };
    auto copia = std::make_shared<Copia>(dados(opcao));
    if (opcao == OpcaoVisualizacao::Analitico)
        copia->layout = std::make_unique<LayoutAnalitico>(copia->bandas);
    else
        copia->layout = std::make_unique<LayoutSintetico>(copia->bandas);
    copia->layout->setDataSource(&copia->fonte);
    copia->layout->copiaDe(layout(opcao));
    // The pointer shares ownership of the whole Copia but points at its layout, so the last holder
    // frees all three parts together.
    return std::shared_ptr<LayoutConferencia>(copia, copia->layout.get());
}

LayoutConferencia& RelatorioExpedicao::prepara(const FiltrosExpedicao& filtros,
                                               const exec::CancelToken& cancel)
{
    // Opening first means that a refused period or a failed statement leaves the headers as they
    // were.
    abre(dados(filtros.opcao), filtros, cancel);
    escreveCabecalhos(filtros);
    return layout(filtros.opcao);
}

LayoutConferencia& RelatorioExpedicao::preparaEmFundo(const FiltrosExpedicao& filtros,
                                                      const exec::CancelToken& cancel)
{
    escreveCabecalhos(filtros);
    LayoutConferencia& escolhido = layout(filtros.opcao);
    // The logo is loaded before the query starts, while the connection is not yet busy delivering
    // rows.
    escolhido.carregaLogo();
    abreEmFundo(dados(filtros.opcao), filtros, cancel);
    return escolhido;
}
