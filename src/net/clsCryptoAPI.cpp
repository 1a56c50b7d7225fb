/*
 * Wraps SHA-1 hashing behind a session flag. Hashes are refused while no session is open, and each
 * digest comes out as upper-case hexadecimal text.
 */
#include "net/clsCryptoAPI.h"

#include "settings/VbRules.h"

#include <QCryptographicHash>

void clsCryptoAPI::SessionStart()
{
    m_started = true;
}

void clsCryptoAPI::SessionEnd()
{
    m_started = false;
}

QString clsCryptoAPI::CalcStringHASH(const QString &HASHinput) const
{
    // The error is raised before any hashing, so nothing is computed outside a session.
    if (!m_started)
        throw vb::VbError(NoSessionError, "DLL error code shown above. Could not create a Hash Object (CryptCreateHash API)");
    const QByteArray digest = QCryptographicHash::hash(vb::toBytes(HASHinput), QCryptographicHash::Sha1);
    // Turning the 20-byte digest into text and then into hex gives two digits per byte, 40 in all.
    return TranslateASCII(vb::fromBytes(digest));
}

QString clsCryptoAPI::TranslateASCII(const QString &inputstring)
{
    return QString::fromLatin1(vb::toBytes(inputstring).toHex().toUpper());
}
