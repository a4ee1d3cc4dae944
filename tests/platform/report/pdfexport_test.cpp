#include "reportfixture.h"

#include "platform/exec/cancelled.h"
#include "platform/report/pdfexport.h"
#include "platform/report/picture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's layout with a logo in the page header and, on some rows, names in scripts the
// layout's face lacks, so faces are found while pages are drawn on several threads.
struct ThreadsLayout : ReportFixture
{
    ThreadsLayout()
    {
        QImage logo(30, 10, QImage::Format_ARGB32);
        logo.fill(QColor(0, 0, 160, 200));
        report.pageHeader()->addPicture("logo", QRectF(150, 0, 30, 8))->setImage(logo);
        report.detail()->addDataText("detailNote", "NOTE", QRectF(40, 0, 50, 4));
    }

    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            data.addRow(row(i));
    }

    static QVariantList row(int i)
    {
        static const QStringList notes = {"Conferência", "Ωμέγα", "Дмитрий", "ქართული", "Հայաստան", "𝐀𝐁𝐂"};
        return {QString("G%1").arg(i / 70), QString("S%1").arg(i / 9), i % 13, notes[(i * 7 / 50) % 6]};
    }
};

class PdfExportThreadsTest : public testing::Test, public ThreadsLayout
{
protected:
    // Lets the layout make copies of itself over the same rows, so every thread builds pages;
    // `change` is done to each copy.
    void allowCopies(const std::function<void(ThreadsLayout&)>& change = {})
    {
        report.setCopyMaker([this, change] {
            auto copy = std::make_shared<ThreadsLayout>();
            copy->data = data;
            if (change)
                change(*copy);
            ++m_copies;
            return std::shared_ptr<report::Report>(copy, &copy->report);
        });
    }

    // From a generator counted first or, unless `prepared`, counting while it writes.
    QString write(const QString& name, int threads, bool prepared = false)
    {
        report::Generator generator(report);
        if (prepared) {
            EXPECT_TRUE(generator.prepare());
        }
        const QString file = m_dir.filePath(name);
        report::PdfExport::write(generator, file, 0, -1, threads);
        return file;
    }

    QTemporaryDir m_dir;
    int m_copies = 0;
};

// The layout's rows arriving on a thread of their own in bursts of a few hundred, as a query
// fetched in the background hands them over, while the report reads them: all of `rows`, or up
// to `failAt` and then a failure.
class Arrival
{
public:
    Arrival(ThreadsLayout& layout, int rows, int failAt = -1)
    {
        layout.data = report::MemoryDataSource(QStringList{"GRP", "SUB", "QTY", "NOTE"});
        layout.data.setComplete(false);
        m_thread = std::thread([feed = layout.data, rows, failAt]() mutable {
            const int end = failAt >= 0 ? failAt : rows;
            for (int i = 0; i < end; ++i) {
                feed.addRow(ThreadsLayout::row(i));
                if (i % 370 == 369)
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            if (failAt >= 0)
                feed.fail(std::make_exception_ptr(std::runtime_error("conexão perdida")));
            else
                feed.setComplete(true);
        });
    }
    ~Arrival() { m_thread.join(); }
    Arrival(const Arrival&) = delete;
    Arrival& operator=(const Arrival&) = delete;

private:
    std::thread m_thread;
};

bool onlyFile(const QTemporaryDir& dir, const QString& name)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot) == QStringList{name};
}

void writeOlder(const QString& path)
{
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
}

// The same bytes whatever the number of threads, at a few lengths of report, whether pages
// are built on the calling thread only or on copies of the layout, one a thread: beside the
// calling thread's generator when it counted first, on every thread while it counts.
TEST_F(PdfExportThreadsTest, EveryThreadCountWritesTheSameFile)
{
    const int counts[] = {0, 30, 400, 3000};
    int rows = 0;
    for (const int count : counts) {
        addRows(count - rows);
        rows = count;
        report::Generator generator(report);
        ASSERT_TRUE(generator.prepare());
        SCOPED_TRACE(std::to_string(generator.pageCount()) + " pages");
        report.setCopyMaker({});
        const QByteArray single = contents(write("one.pdf", 1));
        ASSERT_TRUE(single.startsWith("%PDF-1.4"));
        for (const bool copies : {false, true}) {
            if (copies)
                allowCopies();
            for (const int threads : {2, 3, 8}) {
                for (const bool prepared : {false, true}) {
                    SCOPED_TRACE(std::to_string(threads) + " threads" + (copies ? " on copies" : "")
                                 + (prepared ? ", counted first" : ""));
                    m_copies = 0;
                    EXPECT_TRUE(contents(write("many.pdf", threads, prepared)) == single);
                    EXPECT_EQ(m_copies, !copies ? 0 : prepared ? threads - 1 : threads);
                }
            }
        }
    }
}

// Pages built while the rows still arrive, on 1, 2 or 3 threads, make the file a complete
// source makes: short and long reports, and one without rows.
TEST_F(PdfExportThreadsTest, RowsArrivingWhileWritingMakeTheFileOfCompleteRows)
{
    allowCopies();
    for (const int rows : {0, 30, 3000}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        data = report::MemoryDataSource(QStringList{"GRP", "SUB", "QTY", "NOTE"});
        addRows(rows);
        const QByteArray complete = contents(write("complete.pdf", 1, true));
        ASSERT_TRUE(complete.startsWith("%PDF-1.4"));
        for (const int threads : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            QByteArray written;
            m_copies = 0;
            {
                const Arrival arrival(*this, rows);
                written = contents(write("arriving.pdf", threads));
            }
            EXPECT_TRUE(written == complete);
            EXPECT_EQ(m_copies, threads > 1 ? threads : 0);
        }
    }
}

// Counted while it is written, a long report holds only the pages in hand: each written page
// is forgotten but for the first, from which the pages can all be built again in order.
TEST_F(PdfExportThreadsTest, PagesWrittenWhileCountedAreForgotten)
{
    allowCopies();
    addRows(3000);
    report::Generator counted(report);
    ASSERT_TRUE(counted.prepare());
    report::Generator writing(report);
    report::PdfExport::write(writing, m_dir.filePath("many.pdf"), 0, -1, 3);
    ASSERT_EQ(writing.pageCount(), counted.pageCount());
    ASSERT_GT(counted.pageCount(), 60);
    EXPECT_LT(writing.checkpointBytes() * 4, counted.checkpointBytes());
    // The first page, and the first each copy built with the one after it, kept for the check
    // of the copies.
    int alone = 0;
    for (int page = 0; page < counted.pageCount(); ++page) {
        try {
            writing.page(page);
            ++alone;
        } catch (const std::logic_error&) {}
    }
    EXPECT_LE(alone, 1 + 2 * 3);
    EXPECT_TRUE(writing.page(0) == counted.page(0));
    std::vector<report::Page> all;
    writing.forEachPage(0, writing.pageCount() - 1,
                        [&all](const report::Page& page) { all.push_back(page); });
    EXPECT_TRUE(all.back() == counted.page(counted.pageCount() - 1));
}

// Rows that stop arriving half way, or a run cancelled half way while rows arrive, end the
// export on the caller's thread with the older file as it was and no temporary beside it,
// whether the pages are built on the calling thread or on copies of the layout meanwhile.
TEST_F(PdfExportThreadsTest, AFailedOrCancelledArrivalKeepsTheOlderFile)
{
    allowCopies();
    const QString file = m_dir.filePath("report.pdf");
    enum class Stop { RowsFail, CountCancelled, WritingCancelled };
    for (const Stop stop : {Stop::RowsFail, Stop::CountCancelled, Stop::WritingCancelled}) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::to_string(int(stop)) + " on " + std::to_string(threads) + " threads");
            writeOlder(file);
            const Arrival arrival(*this, 3000, stop == Stop::RowsFail ? 2000 : -1);
            report::Generator generator(report);
            const auto counting = [stop](int pages) { return stop != Stop::CountCancelled || pages < 20; };
            const auto written = [stop](int pages) {
                if (stop == Stop::WritingCancelled && pages == 5)
                    throw exec::Cancelled();
            };
            try {
                report::PdfExport::write(generator, file, 0, -1, threads, written, counting);
                ADD_FAILURE() << "the export ended as if whole";
            } catch (const exec::Cancelled&) {
                EXPECT_NE(stop, Stop::RowsFail);
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(stop, Stop::RowsFail);
                EXPECT_STREQ(error.what(), "conexão perdida");
            }
            EXPECT_EQ(contents(file), QByteArray("older"));
            EXPECT_TRUE(onlyFile(m_dir, "report.pdf"));
        }
    }
}

// A run that fails half way on several threads throws on the caller's thread and leaves the
// older file as it was, with no temporary file beside it: whether the page fails on the calling
// thread or on a copy of the layout on another.
TEST_F(PdfExportThreadsTest, AFailureHalfWayKeepsTheOlderFile)
{
    addRows(3000);
    const QString file = m_dir.filePath("report.pdf");
    const auto failHalfWay = [](ThreadsLayout& layout) {
        layout.report.pageFooter()->setBeforePrint([&layout] {
            if (layout.data.row() > 2000)
                throw std::runtime_error("falha no meio");
        });
    };
    for (const bool copies : {false, true}) {
        SCOPED_TRACE(copies ? "on copies" : "on the calling thread");
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        report.pageFooter()->setBeforePrint({});
        if (copies)
            allowCopies(failHalfWay);
        report::Generator generator(report);
        ASSERT_TRUE(generator.prepare());
        ASSERT_GT(generator.pageCount(), 20);
        failHalfWay(*this);
        EXPECT_THROW(report::PdfExport::write(generator, file, 0, -1, 4), std::runtime_error);
        EXPECT_EQ(contents(file), QByteArray("older"));
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                  QStringList{"report.pdf"});
    }
}

// A page whose texts a handler changed while the pages were counted depends on the pages
// before it: the file is still the one a single thread writes, whether the texts change from
// the first page (no copy is asked for) or half way, after copies began building pages.
TEST_F(PdfExportThreadsTest, TextsChangedWhileCountingAreBuiltInOrder)
{
    addRows(3000);
    auto* title = qobject_cast<report::Label*>(report.pageHeader()->components().front());
    ASSERT_NE(title, nullptr);
    int headers = 0;
    for (const int from : {1, 30}) {
        SCOPED_TRACE("texts change from page " + std::to_string(from));
        report.pageHeader()->setBeforePrint([&headers, title, from] {
            if (++headers >= from)
                title->setCaption(QString("Título %1").arg(headers));
        });
        allowCopies();
        headers = 0;
        const QByteArray single = contents(write("one.pdf", 1));
        headers = 0;
        m_copies = 0;
        EXPECT_TRUE(contents(write("many.pdf", 3)) == single);
        if (from == 1) {
            EXPECT_EQ(m_copies, 0);
        }
        title->setCaption("Título");
    }
}

// A copy is checked, not trusted: one that draws its first page unlike the layout it copies
// fails the export, naming the component, and the older file stays.
TEST_F(PdfExportThreadsTest, ACopyThatDrawsDifferentlyFailsTheExportNamingTheComponent)
{
    addRows(3000);
    const QString file = m_dir.filePath("report.pdf");
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    allowCopies([](ThreadsLayout& copy) {
        for (report::Component* component : copy.report.detail()->components()) {
            if (component->objectName() == "detailNote")
                component->setRect(component->rect().translated(0.5, 0));
        }
    });
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // The calling thread builds slowly, so the copies build pages too.
    report.pageFooter()->setBeforePrint([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    try {
        report::PdfExport::write(generator, file, 0, -1, 3);
        FAIL() << "a copy unlike its layout was trusted";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString(error.what()).contains("no componente detailNote")) << error.what();
    }
    EXPECT_GT(m_copies, 0);
    EXPECT_EQ(contents(file), QByteArray("older"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"report.pdf"});
}

TEST(PdfExportThreadCount, OnePerCoreUnlessToldAtMostTheCap)
{
    EXPECT_EQ(report::PdfExport::threadCount(1), 1);
    EXPECT_EQ(report::PdfExport::threadCount(3), 3);
    EXPECT_GE(report::PdfExport::threadCount(0), 1);
    EXPECT_LE(report::PdfExport::threadCount(0), report::PdfExport::kMaxThreads);
}

} // namespace
