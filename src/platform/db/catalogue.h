#pragma once

#include "platform/db/dialect.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace db {

// Named fixed statements, one text per dialect, looked up by the connection's dialect.
class Catalogue
{
public:
    // Registers text as the dialect's version of name; throws db::Error on a duplicate.
    void add(Dialect dialect, const QString& name, const QString& text);
    bool contains(Dialect dialect, const QString& name) const;
    // Throws db::Error naming the statement and the dialect when it is missing.
    QString text(Dialect dialect, const QString& name) const;
    // Every statement name, in alphabetical order.
    QStringList names() const;
    // Names registered for some dialect but not for this one.
    QStringList missing(Dialect dialect) const;

private:
    std::map<std::pair<QString, int>, QString> m_texts;
};

} // namespace db
