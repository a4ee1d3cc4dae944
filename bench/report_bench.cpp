// Times the report engine over a synthetic shipping-like data set:
//   report_bench ROWS preview|pages|pdf [PDF_PATH [ZLIB_LEVEL]]
// preview: first pass plus the first, last and middle pages; pages: every page built, no
// device; pdf: the whole PDF.
// Prints times and the process's peak resident memory.
#include "platform/report/band.h"
#include "platform/report/datasource.h"
#include "platform/report/datatext.h"
#include "platform/report/generator.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pdfexport.h"
#include "platform/report/report.h"
#include "platform/report/sumtext.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

// Compact rows, as a database client's row store would hold them.
struct Row
{
    int invoice;
    int product;
    int lot;
    int box;
    int volumes;
    int pieces;
    double weight;
    double gross;
};

// Builds every row up front from a fixed seed, so two runs with the same row count time the same
// data. A reader calls seek and then value for each field; the description is not stored in the
// row but looked up from its product.
class RowSource : public report::DataSource
{
public:
    explicit RowSource(int rows)
    {
        // Reserving the final size avoids regrowing, which would hold the old and new blocks
        // together and raise the peak main prints for the data. With 4-byte ints and 8-byte
        // doubles a row takes 40 bytes, so 1,000,000 rows need about 40 MB.
        m_rows.reserve(size_t(rows));
        unsigned seed = 12345;
        // The comma steps the seed first, then returns 15 of its upper bits, a number from 0 to
        // 32767. The multiplication may overflow, which is well defined because unsigned
        // arithmetic wraps.
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        int invoice = 1000;
        int product = 0;
        int left = 0;
        int productLeft = 0;
        for (int i = 0; i < rows; ++i) {
            // An invoice gets 1 to 80 rows; a draw of 165 gives 1 + 165 % 80 = 6. Clearing
            // productLeft makes a new product draw start with the invoice, so no run of rows drawn
            // for one product crosses into the next invoice.
            if (left == 0) {
                ++invoice;
                left = 1 + int(next() % 80);
                productLeft = 0;
            }
            // Products range from 100 to 599 in runs of 1 to 20 rows, cut short when the invoice
            // ends. Two runs in a row can draw the same product, and then read as one longer run.
            if (productLeft == 0) {
                product = 100 + int(next() % 500);
                productLeft = 1 + int(next() % 20);
            }
            --left;
            --productLeft;
            // A braced list is evaluated left to right, so the draws go to lot, pieces, weight and
            // gross in that order whatever the compiler. A draw of 12345 gives a weight of 12.345.
            m_rows.push_back({invoice, product, int(next() % 9000), 500000 + i, 1, 1 + int(next() % 12),
                              double(next() % 30000) / 1000.0, double(next() % 31000) / 1000.0});
        }
        for (int i = 0; i < 500; ++i)
            m_descriptions << QString("PRODUTO HOSPITALAR CONGELADO %1 KG").arg(i);
    }

    int rowCount() const override { return int(m_rows.size()); }
    // No range check here or in value, which indexes m_rows directly: the caller must stay within
    // 0 to rowCount() - 1 before it reads.
    void seek(int row) override { m_row = row; }
    int row() const override { return m_row; }
    // An unknown name gives -1, which value answers with an invalid variant through its default
    // case.
    int fieldIndex(const QString& name) const override { return int(m_fields.indexOf(name)); }
    QVariant value(int field) const override
    {
        const Row& r = m_rows[size_t(m_row)];
        switch (field) {
        case 0:
            return r.invoice;
        case 1:
            return r.product;
        case 2:
            // The remainder keeps the index within the 500 descriptions: product 599 takes number
            // 99, product 500 number 0.
            return m_descriptions[r.product % m_descriptions.size()];
        case 3:
            return r.lot;
        case 4:
            return r.box;
        case 5:
            return r.volumes;
        case 6:
            return r.pieces;
        case 7:
            return r.weight;
        case 8:
            return r.gross;
        default:
            return {};
        }
    }

private:
    // A name's position is the field number that value switches on, so the two orders must change
    // together.
    QStringList m_fields{"NOTA",    "PRODUTO", "DESCRICAO", "LOTE",      "CAIXA",
                         "VOLUMES", "PECAS",   "PESO",      "PESO_BRUTO"};
    std::vector<Row> m_rows;
    QStringList m_descriptions;
    int m_row = 0;
};

// What the detail band must remember from one row to the next: the product last printed, or empty
// right after an invoice header.
struct BandState
{
    QString previous;
};

// A landscape layout shaped like an analytic shipping report.
void buildLayout(report::Report& report, BandState& state)
{
    report.pageSetup().paperMm = QSizeF(210, 297);
    report.pageSetup().orientation = report::PageSetup::Orientation::Landscape;
    report.pageSetup().marginsMm = QMarginsF(8.0, 6.35, 6.35, 6.35);
    const double width = report.pageSetup().printableWidthMm();

    report::Band* header = report.pageHeader();
    header->setHeight(33.9);
    header->addLabel("title", "Conferência de Expedição", QRectF(150, 9.3, 130, 6))
        ->setFont("Arial", 14, true);
    header->addLine("rule", QRectF(0, 15.6, width, 0));
    for (int i = 0; i < 4; ++i)
        header
            ->addLabel(QString("filter%1").arg(i), "Filtro: valor do filtro", QRectF(0, 18.5 + 4 * i, 80, 4))
            ->setFont("Arial", 8, false, true);

    report::Group* invoice = report.addGroup("invoice", "NOTA");
    invoice->setKeepTogether(true);
    invoice->setReprintHeader(true);
    invoice->header()->setHeight(12);
    invoice->header()->addLine("top", QRectF(0, 0, width, 0));
    invoice->header()
        ->addLabel("notaCaption", "Nota Saída:", QRectF(135, 1, 19, 4))
        ->setFont("Arial", 8, true);
    invoice->header()->addDataText("nota", "NOTA", QRectF(154.5, 1, 20, 4));
    // These four arrays are parallel: index i is one column in all of them, and the code below
    // picks columns by that index. The order is not that on paper: Etiqueta, at index 3, starts at
    // 226.6 mm, after Peças ends at 225.5 mm.
    const char* headings[] = {"Produto", "Descrição", "Lote", "Etiqueta",
                              "Volumes", "Peças",     "Peso", "Peso Bruto"};
    const double lefts[] = {0.8, 15.6, 123.1, 226.6, 202.5, 216.8, 245.8, 263.5};
    const double widths[] = {13.8, 79.4, 20.7, 18.2, 13.0, 8.7, 16.7, 16.7};
    const char* fields[] = {"PRODUTO", "DESCRICAO", "LOTE", "CAIXA",
                            "VOLUMES", "PECAS",     "PESO", "PESO_BRUTO"};
    for (int i = 0; i < 8; ++i)
        invoice->header()
            ->addLabel(QString("h%1").arg(i), headings[i], QRectF(lefts[i], 7, widths[i], 4))
            ->setFont("Arial", 8, true);

    report::Group* product = report.addGroup("product", "PRODUTO");
    report::Band* detail = report.detail();
    detail->setHeight(2.9);
    std::vector<report::DataText*> texts;
    for (int i = 0; i < 8; ++i) {
        auto* text = detail->addDataText(QString("d%1").arg(i), fields[i],
                                         QRectF(lefts[i], 0, widths[i], 2.9));
        text->setFont("Arial", 7);
        if (i >= 6)
            text->setDisplayFormat("#,0.000;-#,0.000");
        if (i != 1)
            text->setAlignment(Qt::AlignRight);
        // Kept in column order because the handler below hides entries 0 and 1, the product's code
        // and description.
        texts.push_back(text);
    }
    // Totals columns 4 to 7, from volumes to gross weight, under the columns they add up. The
    // group footers pass their own group as the one that resets the sum; the summary passes null,
    // as it totals the whole report.
    const auto addSums = [&](report::Band* band, report::Group* reset) {
        for (int i = 4; i < 8; ++i) {
            auto* sum = band->addSum(QString("%1s%2").arg(band->objectName()).arg(i), fields[i],
                                     QRectF(lefts[i], 0.5, widths[i], 3), reset);
            sum->setFont("Arial", 7);
            sum->setAlignment(Qt::AlignRight);
            if (i >= 6)
                sum->setDisplayFormat("#,0.000;-#,0.000");
        }
    };
    product->footer()->setHeight(4.0);
    addSums(product->footer(), product);
    invoice->footer()->setHeight(6.1);
    addSums(invoice->footer(), invoice);
    report.summary()->setHeight(7.9);
    addSums(report.summary(), nullptr);

    report::Band* footer = report.pageFooter();
    footer->setHeight(5.3);
    footer->addLine("footerRule", QRectF(0, 0, width, 0));
    footer->addSystemText("when", report::SystemText::Kind::PrintDateTime, QRectF(154, 1, 30, 4))
        ->setDisplayFormat("dd/mm/yyyy hh:nn");
    footer->addSystemText("pages", report::SystemText::Kind::PageDescription, QRectF(250, 1, 30, 4));

    // Forgetting the product here makes the first row under an invoice header show its code and
    // description, even when the row before it had the same product.
    invoice->header()->setBeforePrint([&state] { state.previous.clear(); });
    // The data source must already be set on the report, since it is used right here. The field
    // number is looked up once rather than for each row.
    report::DataSource* data = report.dataSource();
    const int productField = data->fieldIndex("PRODUTO");
    // The handler keeps a reference to state and plain pointers to the texts, the group and the
    // data, so all of them must outlive the generator's work.
    detail->setBeforePrint([&state, data, productField, texts, product] {
        const QString key = data->value(productField).toString();
        // A repeated product leaves its code and description blank and turns the product footer
        // on. For products 101, 101, 205, the first row shows 101 with the footer off, the second
        // is blank with it on, and the third shows 205 with it off: a product with a single row
        // gets no subtotal that would just repeat it.
        const bool repeat = key == state.previous;
        texts[0]->setVisible(!repeat);
        texts[1]->setVisible(!repeat);
        product->footer()->setVisible(repeat);
        state.previous = key;
    });
    // A snapshot holds its own copy of the state, so rows processed later cannot change it.
    // Anything new that the handlers carry between rows belongs in BandState, or restoring a
    // snapshot would miss it. The cast throws if the saved value is of another type.
    report.setStateHandlers([&state] { return std::any(state); },
                            [&state](const std::any& saved) { state = std::any_cast<BandState>(saved); });
}

// Linux gives this in kilobytes. It is a high-water mark that never falls, so a later figure
// includes the peaks of the earlier phases.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system CPU of the process so far, in seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are added separately: 1.7 s of user and 0.5 s of system time give 1
    // + 1.2 = 2.2 s. All threads count, so the result can exceed the wall time.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("preview");
    const QString pdfPath = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                     : QStringLiteral("/tmp/report_bench.pdf");
    // A deflate level for the page contents, to compare levels; otherwise PdfExport's own.
    const int compression = argc > 4 ? atoi(argv[4]) : -1;

    QElapsedTimer timer;
    timer.start();
    RowSource data(rows);
    const double dataSeconds = timer.nsecsElapsed() / 1e9;
    // Read before the report exists, so that the final peak can be set against what the rows alone
    // needed.
    const long dataKb = peakKb();
    std::printf("rows %d: data built in %.2f s, peak %ld KB\n", rows, dataSeconds, dataKb);

    report::Report report;
    report.setDataSource(&data);
    BandState state;
    buildLayout(report, state);
    report::Generator generator(report);

    timer.restart();
    // The first pass over the data fixes the page count that each mode below needs, so it is timed
    // on its own ahead of all three.
    generator.prepare();
    const double countSeconds = timer.nsecsElapsed() / 1e9;
    if (mode == QLatin1String("pages")) {
        timer.restart();
        size_t primitives = 0;
        generator.forEachPage(0, generator.pageCount() - 1, [&primitives](const report::Page& page) {
            primitives += page.primitives().size();
        });
        const double buildSeconds = timer.nsecsElapsed() / 1e9;
        std::printf(
            "pages %d: count %.2f s, every page built in %.2f s (%.0f pages/s, %zu primitives), peak %ld KB\n",
            generator.pageCount(), countSeconds, buildSeconds, generator.pageCount() / buildSeconds,
            primitives, peakKb());
        return 0;
    }
    if (mode == QLatin1String("pdf")) {
        timer.restart();
        // Leaves the building of the rows and the count out of the PDF's CPU time; the process CPU
        // printed beside it includes them.
        const double cpuBefore = cpuSeconds();
        if (compression < 0) {
            report::PdfExport::write(generator, pdfPath);
        } else {
            // Giving a level bypasses PdfExport::write and hands the pages to one device here, so
            // such runs are best compared with each other, not with a run at the default level.
            report::PdfDevice device(pdfPath, {}, compression);
            generator.forEachPage(0, generator.pageCount() - 1,
                                  [&device](const report::Page& page) { device.addPage(page); });
            // Must come before the clock is read and the file's size is taken, so that both cover
            // the completed PDF.
            device.finish();
        }
        const double pdfSeconds = timer.nsecsElapsed() / 1e9;
        const double pdfCpu = cpuSeconds() - cpuBefore;
        std::printf(
            "pages %d: count %.2f s, pdf %.2f s wall / %.2f s CPU (%.0f pages/s wall, %.0f pages/s CPU), "
            "total %.2f s wall, process CPU %.2f s, file %.1f MB, checkpoints %zu bytes (%.0f per page), "
            "peak %ld KB\n",
            generator.pageCount(), countSeconds, pdfSeconds, pdfCpu, generator.pageCount() / pdfSeconds,
            generator.pageCount() / pdfCpu, countSeconds + pdfSeconds, cpuSeconds(),
            QFileInfo(pdfPath).size() / 1e6, generator.checkpointBytes(),
            double(generator.checkpointBytes()) / generator.pageCount(), peakKb());
        return 0;
    }
    timer.restart();
    const report::Page first = generator.page(0);
    const double firstSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const report::Page last = generator.page(generator.pageCount() - 1);
    const double lastSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // Page numbers start at 0, so 101 pages give index 50, with as many pages before it as after.
    const report::Page middle = generator.page(generator.pageCount() / 2);
    const double middleSeconds = timer.nsecsElapsed() / 1e9;
    std::printf(
        "pages %d: first page after %.3f s (count %.3f s + page %.4f s), last page %.4f s, middle page %.4f s "
        "(%zu primitives), "
        "%zu primitives on page 1 (%zu bytes), checkpoints %zu bytes (%.0f per page), peak %ld KB\n",
        generator.pageCount(), countSeconds + firstSeconds, countSeconds, firstSeconds, lastSeconds,
        middleSeconds, middle.primitives().size(), first.primitives().size(), first.bytes(),
        generator.checkpointBytes(), double(generator.checkpointBytes()) / generator.pageCount(), peakKb());
    // A last page with nothing on it makes the run fail, so a script can notice a broken layout
    // without reading the figures.
    return last.primitives().empty() ? 1 : 0;
}
