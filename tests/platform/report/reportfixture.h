/*
 * Builds a complete grouped report over an in-memory table, for test classes to inherit alongside
 * their gtest base. The constructor connects the data source and lays out the bands but adds no
 * rows; a test appends them with addRows before generating, so the row count decides the number of
 * pages. Pointers to the groups and sums are kept so that tests can reach them without a lookup.
 */
#pragma once

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/generator.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/report.h"
#include "platform/report/sumtext.h"

#include <QStringList>

#include <memory>

// A small portrait layout over rows (GRP, SUB, QTY, NOTE): page header 10 mm, page footer
// 5 mm with "Página N de M", groups outer (GRP) and inner (SUB) with 5 mm headers and
// footers carrying sums of QTY, a 5 mm detail, a 5 mm summary. The body holds 52 bands of 5 mm.
struct ReportFixture
{
    // The report is given the address of the data member, so both must stay together in the
    // fixture. A derived test's constructor runs after this one and can therefore change bands and
    // page setup that already exist.
    ReportFixture()
        : data(QStringList{"GRP", "SUB", "QTY", "NOTE"})
    {
        report.setDataSource(&data);
        report.pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
        report::FormatSettings settings;
        report.setFormatSettings(settings);
        // A fixed clock makes any text that depends on the time the same on every run.
        report.setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });

        // On a page 297 mm high, the margins leave 277 mm and the header and footer leave 262,
        // which holds 52 whole bands of 5 mm.
        report.pageHeader()->setHeight(10);
        report.pageHeader()->addLabel("title", "Título", QRectF(0, 0, 100, 5));
        report.pageFooter()->setHeight(5);
        report.pageFooter()->addSystemText("pages", report::SystemText::Kind::PageDescription,
                                           QRectF(150, 0, 40, 4));

        outer = report.addGroup("outer", "GRP");
        outer->header()->setHeight(5);
        outer->header()->addLabel("outerCaption", "Grupo:", QRectF(0, 0, 20, 4));
        outer->header()->addDataText("outerValue", "GRP", QRectF(20, 0, 20, 4));
        outer->footer()->setHeight(5);
        outer->footer()->addLabel("outerTotalCaption", "Total grupo", QRectF(0, 0, 30, 4));
        // Passing the group ties the sum to it; the sum in the summary is given no group and
        // covers the whole report.
        outerSum = outer->footer()->addSum("outerSum", "QTY", QRectF(100, 0, 20, 4), outer);

        inner = report.addGroup("inner", "SUB");
        inner->header()->setHeight(5);
        inner->header()->addDataText("innerValue", "SUB", QRectF(5, 0, 20, 4));
        inner->footer()->setHeight(5);
        inner->footer()->addLabel("innerTotalCaption", "Total sub", QRectF(0, 0, 30, 4));
        innerSum = inner->footer()->addSum("innerSum", "QTY", QRectF(100, 0, 20, 4), inner);

        report.detail()->setHeight(5);
        report.detail()->addDataText("detailSub", "SUB", QRectF(10, 0, 20, 4));
        report.detail()->addDataText("detailQty", "QTY", QRectF(100, 0, 20, 4));

        report.summary()->setHeight(5);
        report.summary()->addLabel("grandCaption", "Total geral", QRectF(0, 0, 30, 4));
        grandSum = report.summary()->addSum("grandSum", "QTY", QRectF(100, 0, 20, 4));
    }

    // Rows are appended in call order, each with the same quantity and an empty NOTE. A later call
    // with another grp or sub value therefore starts a new group, and a count of zero adds
    // nothing.
    void addRows(const QString& grp, const QString& sub, int count, int qty = 1)
    {
        for (int i = 0; i < count; ++i)
            data.addRow({grp, sub, qty, QString()});
    }

    // Page indexes start at 0 and the last one is included, hence pageCount() - 1. Each page is
    // copied into the result, so the pages can be examined after the generator has moved on.
    std::vector<report::Page> allPages(report::Generator& generator)
    {
        std::vector<report::Page> pages;
        generator.forEachPage(0, generator.pageCount() - 1,
                              [&pages](const report::Page& page) { pages.push_back(page); });
        return pages;
    }

    report::Report report;
    report::MemoryDataSource data;
    report::Group* outer = nullptr;
    report::Group* inner = nullptr;
    report::SumText* outerSum = nullptr;
    report::SumText* innerSum = nullptr;
    report::SumText* grandSum = nullptr;
};
