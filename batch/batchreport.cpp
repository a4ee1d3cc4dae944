/*
 * Runs the report from parsed options to a finished file. filtros() turns the options into the
 * report's filters, then write() makes the company current, prepares the layout and sends it to a
 * spreadsheet or, through writePdf(), to a PDF. The spreadsheet is written on the calling thread,
 * while PDF pages are built on a separate one as rows are still being read. Cancellation travels
 * as an exception through both paths.
 */
#include "batchreport.h"

#include "batchfailure.h"
#include "batchprogress.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas_Library.h"
#include "platform/db/query.h"
#include "platform/exec/cancelled.h"
#include "platform/exec/orderedexecutor.h"
#include "platform/report/generator.h"
#include "platform/report/pdfexport.h"
#include "reports/DescricaoFiltro.h"
#include "reports/LayoutConferencia.h"
#include "reports/PlanilhaExpedicao.h"
#include "reports/RelatorioExpedicao.h"

#include <QFileInfo>

#include <limits>

namespace {

// The company list of the window's selector: the companies the session's user may see.
QString companyName(qint64 code)
{
    // Walks the list until the code matches, and reaching its end means the company is missing or
    // not permitted. Comparing as double is exact for the codes of up to 15 digits that the
    // command line accepts.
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

// Builds one optional filter. Without a code it is switched off with the value 0. The label passes
// no campo, so its description isn't looked up here.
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

// Writes the layout's pages over `rows`, which may still be arriving; gives the page count.
int writePdf(LayoutConferencia& layout, const db::DataSet& rows, const QString& path, int threads,
             BatchProgress* progress, const exec::CancelToken& cancel)
{
    layout.setDevice(report::Report::Device::PdfFile);
    report::Generator generator(layout);
    int written = 0;
    const auto show = [&] {
        if (progress)
            progress->writingPages(rows.recordCount(), generator.pageCount(), generator.isPrepared(),
                                   written);
    };
    // Pages are counted and built while the rows arrive, on a thread other than the data set's
    // own: that one would settle the rows under the readers' feet.
    exec::OrderedExecutor::Options one;
    one.threads = 1;
    // The calling thread must not take the task itself, since it is the data set's own thread.
    one.callerWorks = false;
    exec::OrderedExecutor thread(std::move(one), cancel);
    // With no separate thread available, every row is awaited first, so none is still arriving
    // when the pages are built.
    if (thread.threadCount() == 0)
        rows.waitForRows(std::numeric_limits<int>::max());
    // The task holds references to this function's locals, so finish() has to come before the
    // return, which also reads the final page count.
    thread.submit([&](int) {
        report::PdfExport::write(
            generator, path, 0, -1, threads,
            [&](int pages) {
                // The two callbacks stop the export differently: this one throws, the other
                // returns false.
                cancel.throwIfCancelled();
                written = pages;
                show();
            },
            [&](int) {
                show();
                return !cancel.cancelled();
            });
    });
    thread.finish();
    return generator.pageCount();
}

} // namespace

FiltrosExpedicao BatchReport::filtros(const BatchOptions& options)
{
    FiltrosExpedicao f;
    // Without --company the session's current one is used, but it goes through the same list check
    // as a given code.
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
        // Comes after filtros(), which throws for a company outside the list, so such a company
        // never becomes the current one.
        DataModule_Library->SetEmpresa(f.codigoEmpresa.toDouble());
        RelatorioExpedicao relatorio;
        if (progress)
            progress->readingRows();
        // Both files go to a temporary file renamed when complete, so a failed run leaves no
        // half file.
        const QFileInfo target(options.output);
        if (options.format == BatchOptions::Format::Xlsx) {
            LayoutConferencia& layout = relatorio.prepara(f, cancel);
            // The total is read before writing starts, as each progress call needs it.
            const int rows = relatorio.dados(f.opcao).recordCount();
            PlanilhaExpedicao::grava(layout, target.absoluteFilePath(), [&](int written) {
                // Throwing from the callback is what ends the spreadsheet early; the handler below
                // passes the exception on unchanged.
                cancel.throwIfCancelled();
                if (progress)
                    progress->writingRows(written, rows);
            });
            return {target.absoluteFilePath(), 0, rows};
        }
        // Rows may still be arriving when this returns, so the row count for the result is read
        // only after writePdf().
        LayoutConferencia& layout = relatorio.preparaEmFundo(f, cancel);
        const int pages = writePdf(layout, relatorio.dados(f.opcao), target.absoluteFilePath(),
                                   options.threads, progress, cancel);
        return {target.absoluteFilePath(), pages, relatorio.dados(f.opcao).recordCount()};
    } catch (const BatchFailure&) {
        // The specific handlers must stay ahead of the general one. BatchFailure is itself a
        // std::exception, and an unknown company would otherwise leave with status 1 instead of 4.
        throw;
    } catch (const exec::Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        throw BatchFailure(BatchFailure::Failed, QString::fromUtf8(error.what()));
    }
}
