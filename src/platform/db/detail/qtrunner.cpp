#include "platform/db/detail/runner.h"

#include "platform/db/detail/sqlparams.h"
#include "platform/db/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db::detail {

namespace {

[[noreturn]] void fail(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    throw Error(text);
}

QVariant bindValue(const Parameter &param)
{
    switch (param.type()) {
    case ParamType::Float:
        return param.isNull() ? QVariant(QMetaType::fromType<double>()) : param.value();
    case ParamType::Integer:
        return param.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : param.value();
    case ParamType::Date:
        return param.isNull() ? QVariant(QMetaType::fromType<QDate>()) : param.value();
    case ParamType::DateTime:
        return param.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : param.value();
    case ParamType::Text:
    case ParamType::Unknown:
        break;
    }
    return param.isNull() ? QVariant(QMetaType::fromType<QString>()) : param.value();
}

Column makeColumn(const QSqlField &field, bool decimals)
{
    switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return Column(field.name(), DataType::SmallInt);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Column(field.name(), DataType::Integer);
    case QMetaType::Double:
    case QMetaType::Float:
        // Drivers give a fixed-point column's scale as the field's precision.
        if (decimals && field.precision() > 0) {
            Column column(field.name(), DataType::Decimal);
            column.setScale(field.precision());
            return column;
        }
        return Column(field.name(), DataType::Float);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Column(field.name(), DataType::DateTime);
    case QMetaType::QString:
        return Column(field.name(), DataType::Text);
    case QMetaType::QByteArray:
        return Column(field.name(), DataType::Blob);
    default:
        return Column(field.name(), DataType::Other, false);
    }
}

} // namespace

Outcome runOnQt(const QString &qtConnection, const QString &text,
                const std::vector<Parameter> &params, bool keepRows, bool decimals)
{
    const std::vector<ParamMark> marks = findParamMarks(text);
    QSqlQuery query(QSqlDatabase::database(qtConnection, false));
    query.setForwardOnly(true);
    if (!query.prepare(toPositional(text, marks)))
        fail(query.lastError());
    for (const ParamMark &mark : marks)
        query.addBindValue(bindValue(boundParam(params, mark.name)));
    if (!query.exec())
        fail(query.lastError());
    Outcome outcome;
    if (!query.isSelect()) {
        outcome.rowsAffected = query.numRowsAffected();
        return outcome;
    }
    if (!keepRows)
        return outcome;
    const QSqlRecord record = query.record();
    outcome.rows = std::make_unique<RowStore>();
    for (int index = 0; index < record.count(); ++index)
        outcome.rows->addColumn(makeColumn(record.field(index), decimals));
    while (query.next()) {
        for (int index = 0; index < record.count(); ++index)
            outcome.rows->column(index).appendValue(query.value(index));
    }
    if (query.lastError().isValid())
        fail(query.lastError());
    return outcome;
}

const Parameter &boundParam(const std::vector<Parameter> &params, const QString &name)
{
    for (const Parameter &param : params) {
        if (param.name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!param.isBound())
            throw Error(QStringLiteral("No value for parameter '%1'").arg(param.name()));
        return param;
    }
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

} // namespace db::detail
