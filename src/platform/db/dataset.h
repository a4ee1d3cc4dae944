#pragma once

#include "platform/db/field.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace db {

namespace detail {
class BackgroundFetch;
class RowStore;
} // namespace detail

// A position in a data set's result, valid until the data set is closed or reopened.
struct Bookmark
{
    int row = -1;
    std::uint64_t result = 0;
};

// Rows of a result held in memory, typed column by column, with a current row.
class DataSet : public QObject
{
    Q_OBJECT

public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // True from an open, in the background too, until close().
    bool isActive() const { return m_store != nullptr || m_fetch != nullptr; }
    // Stops a fetch still running and releases the rows; fields can no longer be read.
    virtual void close();
    // Name of the connection this data set is bound to; empty when none.
    virtual QString connectionName() const { return QString(); }

    int fieldCount() const;
    // Throws db::Error when index is out of range or the data set is closed.
    Field field(int index) const;
    // Column by name, letter case ignored; throws db::Error when there is none.
    Field fieldByName(const QString& name) const;
    // Position of the column named name, letter case ignored; -1 when none.
    int fieldIndex(const QString& name) const;
    void setDisplayName(int index, const QString& title);

    // Rows readable now, from any thread while the data set's own thread neither closes nor
    // settles it: those published so far while a fetch runs.
    int readyRows() const;
    // True while rows arrive in the background. On the data set's own thread, the first look
    // after the fetch has ended settles it: the rows become the data set's, positioned on the
    // first one when it stood on none, and a failure of the fetch is thrown once, as open()
    // throws it, leaving the data set closed. On another thread it only tells whether the fetch
    // has ended; the rows stay readable there as long as the data set's thread leaves them be.
    bool isFetching() const;
    // Blocks until readyRows() >= count or the fetch has ended; returns readyRows(). Rethrows
    // the fetch's failure (db::Error, exec::Cancelled); settles as isFetching() does.
    int waitForRows(int count) const;

    // While a fetch runs, the rows published so far.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // 0-based current row; -1 when the result is empty.
    int row() const;
    // Moves to row (0-based), clamped to the result.
    void setRow(int row);
    void first();
    void last();
    // Moves on one row; at the last row sets eof() instead.
    void next();
    // Moves back one row; at the first row sets bof() instead.
    void prior();
    bool eof() const;
    bool bof() const;

    Bookmark bookmark() const;
    // Throws db::Error when the bookmark is not of the current result.
    void gotoBookmark(const Bookmark& bookmark);

    // Value at any row, without moving; for grid models, and for reports reading one result
    // from several threads, safe while no row is added or changed, and for rows published
    // while a fetch runs.
    QVariant value(int row, int column) const;
    bool isNull(int row, int column) const;
    // Whether two rows hold the same value in a column, as their values compare.
    bool sameValue(int row, int otherRow, int column) const;

protected:
    // Takes a newly fetched or copied result and moves to its first row.
    void setStore(std::unique_ptr<detail::RowStore> store);
    detail::RowStore& store();
    const detail::RowStore& store() const;
    static const detail::RowStore& storeOf(const DataSet& dataSet) { return dataSet.store(); }
    // Takes a fetch that runs on; the rows arrive in the stores it begins.
    void setFetch(std::unique_ptr<detail::BackgroundFetch> fetch);
    // Runs on the data set's thread when a fetch ended, before its rows are settled.
    virtual void fetchEnded() {}
    // text, preceded by the data set's object name when it has one.
    QString named(const QString& text) const;

private:
    friend class Field;
    void requireActive() const;
    void checkColumn(int index) const;
    // The rows being read: the data set's own, or those of the fetch still running.
    detail::RowStore* rows() const;
    // rows(), which must be there; throws db::Error while the columns are not known yet.
    detail::RowStore* requireRows() const;
    // Once the fetch has ended, and only on the data set's thread: see isFetching().
    void settleIfEnded() const;
    void settle();

    std::unique_ptr<detail::RowStore> m_store;
    // Declared after the store: destroyed first, it stops the thread that writes the rows.
    std::unique_ptr<detail::BackgroundFetch> m_fetch;
    std::uint64_t m_result = 0;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace db
