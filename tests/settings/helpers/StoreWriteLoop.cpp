// Rewrites the key "Counter" of Tarvix2.ini in the given folder with rising
// values, one byte to standard output after each finished write, until it is
// killed. The settings store's crash test kills it at random moments.
#include "platform/ProgramFolder.h"
#include "settings/Store.h"

#include <QString>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    platform::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    for (long long n = std::atoll(argv[2]);; ++n) {
        Store::WriteINI(QStringLiteral("Tarvix2.ini"), QStringLiteral("Counter"), QString::number(n));
        if (::write(1, "+", 1) != 1)
            return 1;
    }
}
