// jsonbulk: reads one bulk JSON text of escaped strings (simcommon/JsonBulkText.h)
// with the station's reader or with QJsonDocument, and prints the time the
// reading took and how many strings it gave. The tree is kept until the end,
// so that the process's peak memory (json_bulk.sh measures it) holds the text
// and what was read from it. "none" only makes the text: the base line.
//
//   jsonbulk reader|qjson|none <megabytes>
#include "net/JSON.h"
#include "simcommon/JsonBulkText.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char **argv)
{
    QTextStream out(stdout);
    const QString how = argc == 3 ? QString::fromLatin1(argv[1]) : QString();
    const double megabytes = argc == 3 ? QByteArray(argv[2]).toDouble() : 0;
    if ((how != QLatin1String("reader") && how != QLatin1String("qjson") && how != QLatin1String("none")) || megabytes <= 0) {
        QTextStream(stderr) << "usage: jsonbulk reader|qjson|none <megabytes>\n";
        return 2;
    }
    const QByteArray text = simcommon::escapedStringList(qsizetype(megabytes * 1e6));
    QElapsedTimer clock;
    clock.start();
    qsizetype strings = 0;
    JSON::Value tree;
    QJsonDocument doc;
    if (how == QLatin1String("reader")) {
        tree = JSON::Parse(QString::fromLatin1(text));
        if (!JSON::ParseErrorText().isEmpty() || !tree.list())
            return 1;
        strings = tree.list()->Count();
    } else if (how == QLatin1String("qjson")) {
        doc = QJsonDocument::fromJson(text);
        if (!doc.isArray())
            return 1;
        strings = doc.array().size();
    }
    const qint64 ms = clock.elapsed();
    out << how << ' ' << QString::number(double(text.size()) / 1e6, 'f', 1) << " MB, " << strings << " strings: " << ms
        << " ms\n";
    return 0;
}
