#include "platform/db/dataset.h"

#include "platform/db/detail/rowstore.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

#include <algorithm>

namespace db {

namespace {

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
    Session::defaultSession().unregisterDataSet(this);
}

void DataSet::close()
{
    m_store.reset();
    m_row = -1;
    m_eof = true;
    m_bof = true;
}

QString DataSet::named(const QString& text) const
{
    return objectName().isEmpty() ? text : objectName() + QStringLiteral(": ") + text;
}

void DataSet::requireActive() const
{
    if (!m_store) {
        throw Error(named(QStringLiteral("cannot perform this operation on a closed data set")));
    }
}

void DataSet::checkColumn(int index) const
{
    requireActive();
    if (index < 0 || index >= m_store->columnCount())
        throw Error(named(QStringLiteral("field index %1 out of range").arg(index)));
}

int DataSet::fieldCount() const
{
    requireActive();
    return m_store->columnCount();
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
    return m_store->columnIndex(name);
}

void DataSet::setDisplayName(int index, const QString& title)
{
    checkColumn(index);
    m_store->column(index).setDisplayName(title);
}

int DataSet::recordCount() const
{
    return m_store ? m_store->rowCount() : 0;
}

int DataSet::row() const
{
    return m_row;
}

void DataSet::setRow(int row)
{
    requireActive();
    const int count = recordCount();
    m_row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    m_eof = count == 0;
    m_bof = count == 0;
}

void DataSet::first()
{
    setRow(0);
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
    if (bookmark.result != m_result || bookmark.row < 0 || bookmark.row >= recordCount())
        throw Error(named(QStringLiteral("record not found")));
    setRow(bookmark.row);
}

QVariant DataSet::value(int row, int column) const
{
    checkColumn(column);
    if (row < 0 || row >= recordCount())
        return QVariant();
    return m_store->column(column).value(row);
}

bool DataSet::isNull(int row, int column) const
{
    checkColumn(column);
    return row < 0 || row >= recordCount() || m_store->column(column).isNull(row);
}

void DataSet::setStore(std::unique_ptr<detail::RowStore> store)
{
    m_store = std::move(store);
    m_result = nextResultNumber();
    first();
}

detail::RowStore& DataSet::store()
{
    requireActive();
    return *m_store;
}

const detail::RowStore& DataSet::store() const
{
    requireActive();
    return *m_store;
}

} // namespace db
