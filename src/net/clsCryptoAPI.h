#pragma once
#include <QByteArray>
#include <QString>

// SHA-1 check values of texts: 40 upper-case hexadecimal digits over the
// text's single-byte characters. A hash can be made only between
// SessionStart and SessionEnd.
class clsCryptoAPI {
public:
    // Error number of a hash asked for outside a session (the system's
    // "invalid parameter").
    static constexpr int NoSessionError = 87;

    // Opens the session; starting an open session again is harmless.
    void SessionStart();
    // Closes the session, if one is open; never fails.
    void SessionEnd();
    bool SessionActive() const { return m_started; }

    // Throws vb::VbError (NoSessionError, "DLL error code shown above. Could
    // not create a Hash Object (CryptCreateHash API)") outside a session.
    // A character above 255 is hashed as "?".
    QString CalcStringHASH(const QString &HASHinput) const;

    // Two upper-case hexadecimal digits for each character's single-byte
    // code, the first character first.
    static QString TranslateASCII(const QString &inputstring);

private:
    bool m_started = false;
};
