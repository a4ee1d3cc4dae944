/*
 * Keeps the message twice: as UTF-8 for what(), unchanged for message().
 */
#include "platform/db/error.h"

namespace db {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{}

} // namespace db
