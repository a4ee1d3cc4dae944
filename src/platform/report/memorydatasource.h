#pragma once

#include "datasource.h"

#include <QStringList>
#include <QVariantList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace report {

// Rows held in memory, for tests and small reports. Rows may be added on one thread while
// others read them; copies are cursors of their own over the same rows.
class MemoryDataSource : public DataSource
{
public:
    explicit MemoryDataSource(const QStringList& fields);

    // Throws std::invalid_argument when the row has another number of values than fields.
    void addRow(const QVariantList& values);
    // Whether every row has arrived; true until set otherwise.
    void setComplete(bool complete);
    // Rows stop arriving with `error`, which waitForRows() throws from then on.
    void fail(std::exception_ptr error);

    int rowCount() const override;
    int waitForRows(int count) override;
    bool isComplete() const override;
    void seek(int row) override;
    int row() const override { return m_row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

private:
    struct Rows
    {
        std::mutex mutex;
        std::condition_variable arrived;
        // A deque keeps its values in place as it grows.
        std::deque<QVariant> values;
        int count = 0;
        bool complete = true;
        std::exception_ptr error;
    };

    QStringList m_fields;
    std::shared_ptr<Rows> m_rows;
    int m_row = 0;
};

} // namespace report
