/*
 * Computes both sides of the role password's challenge check: a random salt, the salted digest to
 * store, and the answer to a challenge. Digest and answer both start from digestBytes, so a change
 * to its input invalidates the stored digests.
 */
#include "erpdb/roleproof.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace erpdb {
namespace {

// Returns the 32 raw bytes of the hash; roleDigest turns them into 64 hex digits.
QByteArray digestBytes(const std::string& salt, const std::string& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(salt.data(), static_cast<qsizetype>(salt.size())));
    hash.addData(QByteArrayView(":"));
    hash.addData(QByteArrayView(password.data(), static_cast<qsizetype>(password.size())));
    return hash.result();
}

} // namespace

std::string newRoleSalt()
{
    QByteArray bytes(16, '\0');
    // fillRange counts 32-bit elements, not bytes: 16 / 4 = 4 of them fill the array.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex().toStdString();
}

std::string roleDigest(const std::string& salt, const std::string& password)
{
    return digestBytes(salt, password).toHex().toStdString();
}

std::string roleAnswer(const std::string& salt, const std::string& challenge, const std::string& password)
{
    // The key is the raw digest, not its hex text; whoever checks the answer from the stored hex
    // must decode that first.
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(challenge), digestBytes(salt, password),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

} // namespace erpdb
