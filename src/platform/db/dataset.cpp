/*
 * Gives a movable current row and access by position over a result held in memory, either complete
 * in m_store or still arriving through m_fetch. Reads go through rows(), which picks whichever is
 * there. Once a fetch has ended, isFetching() or waitForRows() on the data set's own thread
 * settles it, moving its store into m_store; plain reads never do. Each new result gets a number
 * that ties bookmarks to it.
 */
#include "platform/db/dataset.h"

#include "platform/db/detail/backgroundfetch.h"
#include "platform/db/detail/rowstore.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

#include <QThread>

#include <algorithm>

namespace db {

namespace {

// Numbers start at 1, so a default Bookmark, whose result is 0, matches no result.
std::uint64_t nextResultNumber()
{
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
    Session::defaultSession().registerDataSet(this);
}

DataSet::~DataSet()
{
    // Destroying the fetch waits for its thread, so no rows are being written when the rest is
    // torn down.
    m_fetch.reset();
    Session::defaultSession().unregisterDataSet(this);
}

void DataSet::close()
{
    m_fetch.reset();
    m_store.reset();
    // Row -1 with both flags set is also the state of an empty result.
    m_row = -1;
    m_eof = true;
    m_bof = true;
}

QString DataSet::named(const QString& text) const
{
    return objectName().isEmpty() ? text : objectName() + QStringLiteral(": ") + text;
}

detail::RowStore* DataSet::rows() const
{
    // Still nullptr for an active data set whose fetch has not begun a store; the column lookups
    // treat that as having no columns.
    if (m_store)
        return m_store.get();
    return m_fetch ? m_fetch->store() : nullptr;
}

void DataSet::requireActive() const
{
    if (!isActive()) {
        throw Error(named(QStringLiteral("cannot perform this operation on a closed data set")));
    }
}

void DataSet::checkColumn(int index) const
{
    requireActive();
    // While the columns are unknown fieldCount() is 0, so every index is refused.
    if (index < 0 || index >= fieldCount())
        throw Error(named(QStringLiteral("field index %1 out of range").arg(index)));
}

int DataSet::fieldCount() const
{
    requireActive();
    const detail::RowStore* current = rows();
    return current == nullptr ? 0 : current->columnCount();
}

Field DataSet::field(int index) const
{
    checkColumn(index);
    return Field(this, index);
}

Field DataSet::fieldByName(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(named(QStringLiteral("field '%1' not found").arg(name)));
    return Field(this, index);
}

int DataSet::fieldIndex(const QString& name) const
{
    requireActive();
    const detail::RowStore* current = rows();
    return current == nullptr ? -1 : current->columnIndex(name);
}

void DataSet::setDisplayName(int index, const QString& title)
{
    checkColumn(index);
    requireRows()->column(index).setDisplayName(title);
}

int DataSet::readyRows() const
{
    if (m_fetch)
        return m_fetch->readyRows();
    return m_store ? m_store->rowCount() : 0;
}

bool DataSet::isFetching() const
{
    settleIfEnded();
    return m_fetch != nullptr && m_fetch->isRunning();
}

int DataSet::waitForRows(int count) const
{
    if (m_fetch) {
        try {
            m_fetch->waitForRows(count);
        } catch (...) {
            // On the data set's thread the failure comes from settling, which closes it.
            if (QThread::currentThread() != thread())
                throw;
        }
        settleIfEnded();
    }
    return readyRows();
}

void DataSet::setFetch(std::unique_ptr<detail::BackgroundFetch> fetch)
{
    close();
    m_fetch = std::move(fetch);
    m_result = nextResultNumber();
    // Usually no row has arrived yet, which leaves the row at -1; settle() then moves to the first
    // one.
    first();
}

void DataSet::settleIfEnded() const
{
    // Only the owning thread may swap the stores, as readers on other threads could be using them.
    if (m_fetch && !m_fetch->isRunning() && QThread::currentThread() == thread()) {
        // Settling changes what the data set holds, not what it shows: it counts as a look.
        const_cast<DataSet*>(this)->settle();
    }
}

void DataSet::settle()
{
    // Called before the outcome is known, so it runs for a failed fetch as well.
    fetchEnded();
    std::unique_ptr<detail::RowStore> result;
    try {
        result = m_fetch->takeResult();
    } catch (...) {
        // Closing before the rethrow makes the failure appear once; later looks find a closed data
        // set without a fetch.
        close();
        throw;
    }
    m_fetch.reset();
    if (!result) {
        close();
        throw Error(named(QStringLiteral("the statement returns no rows")));
    }
    const int row = m_row;
    const bool eof = m_eof;
    const bool bof = m_bof;
    // Only ownership moves: the RowStore stays at its address, so pointers obtained while fetching
    // remain good.
    m_store = std::move(result);
    // A reader already on row 5 stays there; -1 means no row was available when the position was
    // last set.
    if (row < 0) {
        first();
    } else {
        m_row = row;
        m_eof = eof;
        m_bof = bof;
    }
}

int DataSet::recordCount() const
{
    return readyRows();
}

int DataSet::row() const
{
    return m_row;
}

void DataSet::setRow(int row)
{
    requireActive();
    const int count = recordCount();
    // With 10 rows, 12 becomes 9 and -3 becomes 0.
    m_row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    m_eof = count == 0;
    m_bof = count == 0;
}

void DataSet::first()
{
    setRow(0);
    // Set after setRow(), which clears both flags when there are rows.
    m_bof = true;
}

void DataSet::last()
{
    setRow(recordCount() - 1);
    m_eof = true;
}

void DataSet::next()
{
    requireActive();
    // While a fetch runs, eof() only means the end of the rows published so far; a later call
    // moves on once more have arrived.
    if (m_row + 1 < recordCount()) {
        ++m_row;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    if (m_row > 0) {
        --m_row;
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool DataSet::eof() const
{
    return m_eof;
}

bool DataSet::bof() const
{
    return m_bof;
}

Bookmark DataSet::bookmark() const
{
    requireActive();
    return Bookmark{m_row, m_result};
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    requireActive();
    // The number check refuses a bookmark from an earlier result even if its row exists in this
    // one; a bookmark taken on an empty result has row -1 and fails too.
    if (bookmark.result != m_result || bookmark.row < 0 || bookmark.row >= recordCount())
        throw Error(named(QStringLiteral("record not found")));
    setRow(bookmark.row);
}

QVariant DataSet::value(int row, int column) const
{
    checkColumn(column);
    if (row < 0 || row >= recordCount())
        return QVariant();
    return rows()->column(column).value(row);
}

bool DataSet::sameValue(int row, int otherRow, int column) const
{
    checkColumn(column);
    const int count = recordCount();
    // Rows outside the result read as invalid values, so two such rows count as equal.
    if (row < 0 || row >= count || otherRow < 0 || otherRow >= count)
        return value(row, column) == value(otherRow, column);
    return rows()->column(column).sameValue(row, otherRow);
}

bool DataSet::isNull(int row, int column) const
{
    checkColumn(column);
    return row < 0 || row >= recordCount() || rows()->column(column).isNull(row);
}

void DataSet::setStore(std::unique_ptr<detail::RowStore> store)
{
    m_store = std::move(store);
    // A new number makes bookmarks of the previous result fail.
    m_result = nextResultNumber();
    first();
}

detail::RowStore& DataSet::store()
{
    return *requireRows();
}

const detail::RowStore& DataSet::store() const
{
    return *requireRows();
}

detail::RowStore* DataSet::requireRows() const
{
    requireActive();
    detail::RowStore* current = rows();
    if (current == nullptr)
        throw Error(named(QStringLiteral("the columns of the result are not known yet")));
    return current;
}

} // namespace db
