#include "batchreport.h"

#include "batchfailure.h"
#include "batchprogress.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas_Library.h"
#include "platform/db/query.h"
#include "platform/exec/cancelled.h"
#include "platform/report/generator.h"
#include "platform/report/datasource.h"
#include "platform/report/pdfexport.h"
#include "reports/DescricaoFiltro.h"
#include "reports/LayoutConferencia.h"
#include "reports/PlanilhaExpedicao.h"
#include "reports/RelatorioExpedicao.h"

#include <QFileInfo>

namespace {

// The company list of the window's selector: the companies the session's user may see.
QString companyName(qint64 code)
{
    db::Query empresas;
    empresas.setDatabaseName(QString::fromLatin1(DataBaseName));
    SetReportCatalogueSql(empresas, QStringLiteral("Q_Empresa"));
    empresas.open();
    for (; !empresas.eof(); empresas.next()) {
        if (empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == double(code))
            return empresas.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    throw BatchFailure(BatchFailure::Company,
                       QStringLiteral("company %1 not found or not permitted to the user").arg(code));
}

FiltroOpcional row(const std::optional<qint64>& code, const std::optional<CampoFiltro>& campo)
{
    FiltroOpcional filtro;
    filtro.ligado = code.has_value();
    filtro.valor = code.value_or(0);
    filtro.texto = Digitos(filtro.valor);
    if (campo)
        filtro.descricao = DescricaoFiltro::busca(*campo, filtro.valor);
    return filtro;
}

} // namespace

FiltrosExpedicao BatchReport::filtros(const BatchOptions& options)
{
    FiltrosExpedicao f;
    const qint64 company = options.company ? *options.company : GetEmpresaAtual().toLongLong();
    f.codigoEmpresa = double(company);
    f.empresa = companyName(company);
    f.dataInicial = options.start;
    f.dataFinal = options.end;
    f.cliente = row(options.client, CampoFiltro::Cliente);
    f.romaneio = row(options.loadList, CampoFiltro::Romaneio);
    f.notaSaida = row(options.invoice, CampoFiltro::NotaSaida);
    f.produto = row(options.product, CampoFiltro::Produto);
    f.etiqueta = row(options.label, std::nullopt);
    f.opcao = options.layout;
    return f;
}

BatchReport::Result BatchReport::write(const BatchOptions& options, BatchProgress* progress,
                                       const exec::CancelToken& cancel)
{
    try {
        const FiltrosExpedicao f = filtros(options);
        DataModule_Library->SetEmpresa(f.codigoEmpresa.toDouble());
        RelatorioExpedicao relatorio;
        if (progress)
            progress->readingRows();
        LayoutConferencia& layout = relatorio.prepara(f, cancel);
        const int rows = relatorio.dados(f.opcao).recordCount();
        // Both files go to a temporary file renamed when complete, so a failed run leaves no
        // half file.
        const QFileInfo target(options.output);
        if (options.format == BatchOptions::Format::Xlsx) {
            PlanilhaExpedicao::grava(layout, target.absoluteFilePath(), [&](int written) {
                cancel.throwIfCancelled();
                if (progress)
                    progress->writingRows(written, rows);
            });
            return {target.absoluteFilePath(), 0, rows};
        }
        layout.setDevice(report::Report::Device::PdfFile);
        report::Generator generator(layout);
        const report::DataSource& dados = *layout.dataSource();
        // Counted while written: pages are built as soon as they are counted.
        report::PdfExport::write(
            generator, target.absoluteFilePath(), 0, -1, options.threads,
            [&](int written) {
                cancel.throwIfCancelled();
                if (progress)
                    progress->writingPages(rows, written, generator.pageCount());
            },
            [&](int pages) {
                if (progress)
                    progress->countingPages(dados.row(), rows, pages);
                return !cancel.cancelled();
            });
        return {target.absoluteFilePath(), generator.pageCount(), rows};
    } catch (const BatchFailure&) {
        throw;
    } catch (const exec::Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        throw BatchFailure(BatchFailure::Failed, QString::fromUtf8(error.what()));
    }
}
