/*
 * Stores statement texts under the pair of name and dialect. Registration and reading both fail
 * loudly, with db::Error, while contains and missing allow checking for gaps beforehand.
 */
#include "platform/db/catalogue.h"

#include "platform/db/error.h"

#include <set>

namespace db {

void Catalogue::add(Dialect dialect, const QString& name, const QString& text)
{
    const auto key = std::make_pair(name, static_cast<int>(dialect));
    // Tested first because emplace would keep the old text without any notice.
    if (m_texts.count(key) != 0) {
        throw Error(
            QStringLiteral("Statement '%1' is already registered for %2").arg(name, dialectName(dialect)));
    }
    m_texts.emplace(key, text);
}

bool Catalogue::contains(Dialect dialect, const QString& name) const
{
    return m_texts.count(std::make_pair(name, static_cast<int>(dialect))) != 0;
}

QString Catalogue::text(Dialect dialect, const QString& name) const
{
    const auto found = m_texts.find(std::make_pair(name, static_cast<int>(dialect)));
    if (found == m_texts.end()) {
        throw Error(QStringLiteral("Statement '%1' has no %2 text").arg(name, dialectName(dialect)));
    }
    return found->second;
}

QStringList Catalogue::names() const
{
    // The set merges a name registered for several dialects into one entry.
    std::set<QString> names;
    for (const auto& entry : m_texts)
        names.insert(entry.first.first);
    return QStringList(names.begin(), names.end());
}

QStringList Catalogue::missing(Dialect dialect) const
{
    QStringList result;
    // If A has texts for two dialects and B only for the first, asking about the second gives B. A
    // name registered for no dialect cannot show up.
    for (const QString& name : names()) {
        if (!contains(dialect, name))
            result.append(name);
    }
    return result;
}

} // namespace db
