/*
 * Tests that clsCryptoAPI turns a string into a SHA-1 digest of 40 upper-case hexadecimal digits,
 * but only inside a session opened by SessionStart. Hashing outside a session throws a VbError.
 * The parameterised vectors run from empty and million-character input to single characters beyond
 * one byte. TranslateASCII is checked separately as a static call that needs no session.
 */
#include "net/clsCryptoAPI.h"
#include "settings/VbRules.h"

#include <gtest/gtest.h>

namespace {

// Pairs an input with its expected digest; operator<< lets gtest print the digest when a case
// fails.
struct HashCase {
    QString input;
    const char *digest;
    friend std::ostream &operator<<(std::ostream &o, const HashCase &c) { return o << c.digest; }
};
class Sha1Vectors : public ::testing::TestWithParam<HashCase> {};

TEST_P(Sha1Vectors, FortyUpperCaseDigits)
{
    clsCryptoAPI crypto;
    // Hashing needs an open session first, or CalcStringHASH throws.
    crypto.SessionStart();
    EXPECT_EQ(crypto.CalcStringHASH(GetParam().input), QString::fromLatin1(GetParam().digest));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Sha1Vectors,
    ::testing::Values(HashCase{QString(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
                      HashCase{QStringLiteral("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D"},
                      HashCase{QString(1000000, QLatin1Char('a')), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
                      // The check value of no control following the master.
                      HashCase{QStringLiteral("M"), "C63AE6DD4FC9F9DDA66970E827D13F7C73FE841C"},
                      // A first digest byte below 16 keeps its leading zero.
                      HashCase{QStringLiteral("9"), "0ADE7C2CF97F75D009975F4D720D1FA6C19F4897"},
                      // Single-byte characters are hashed as their one byte; a
                      // character beyond them as "?".
                      HashCase{QString(QChar(0xE9)), "1599E9FA41EC68C80230491902786BEE889F5BCB"},
                      HashCase{QString(QChar(0x20AC)), "5BAB61EB53176449E25C2C82F172B82CB13FFB9D"}));

TEST(ClsCryptoAPI, NoHashOutsideASession)
{
    clsCryptoAPI crypto;
    // Checks that the thrown VbError carries NoSessionError and the CryptCreateHash message.
    auto expectCreateHashError = [&crypto] {
        try {
            crypto.CalcStringHASH(QStringLiteral("M"));
            FAIL() << "hashed outside a session";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, clsCryptoAPI::NoSessionError);
            EXPECT_STREQ(e.what(), "DLL error code shown above. Could not create a Hash Object (CryptCreateHash API)");
        }
    };
    expectCreateHashError();
    crypto.SessionEnd(); // nothing held: nothing happens
    crypto.SessionStart();
    crypto.SessionStart(); // an open session opens again without fault
    // After a repeated SessionStart, hashing still works and still gives 40 digits.
    EXPECT_EQ(crypto.CalcStringHASH(QStringLiteral("M")).size(), 40);
    crypto.SessionEnd();
    // Once SessionEnd closes the session, hashing fails exactly as it did before the first start.
    expectCreateHashError();
}

TEST(ClsCryptoAPI, TranslateASCIIWritesTwoDigitsPerCharacter)
{
    EXPECT_EQ(clsCryptoAPI::TranslateASCII(QString()), QString());
    // 'M' is 0x4D and the control 0x01 keeps its leading zero, giving "4D01".
    EXPECT_EQ(clsCryptoAPI::TranslateASCII(QStringLiteral("M\x01")), QStringLiteral("4D01"));
    // A zero character is written as "00" rather than ending the text.
    EXPECT_EQ(clsCryptoAPI::TranslateASCII(QString(QChar(0xFF)) + QChar(0)), QStringLiteral("FF00"));
}

} // namespace
