#pragma once
#include "RecordingLoadTarget.h"
#include "support/TestEnv.h"

#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Store.h"
#include "settings/Utilities.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QLocale>

// A German desktop's number format ("1,5") for as long as it lives.
class GermanLocale {
public:
    GermanLocale() : m_old(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(m_old); }
    GermanLocale(const GermanLocale &) = delete;
    GermanLocale &operator=(const GermanLocale &) = delete;

private:
    QLocale m_old;
};

// A temporary program folder with the settings loads pointed at a recording
// target; the codes the settings store reports are collected (and shown).
class SettingsFixture : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        resetAll();
        Store::SetLoadTarget(&target);
        Store::SetStatusSinks(
            [this](int code) {
                storeCodes << code;
                Utilities::ShowStatusMsg(code);
            },
            {});
    }
    void TearDown() override
    {
        Store::SetLoadTarget(nullptr);
        Store::SetStatusSinks({}, {});
        Store::SetBankWriteFaultHook({});
        resetAll();
        TestEnv::TearDown();
    }

    static void resetAll()
    {
        ResetReceiverConfig();
        ResetMemBanks();
        ResetSettingsLoadState();
        StatusLine::Reset();
    }

    static QByteArray crlf(const QStringList &lines)
    {
        QByteArray b;
        for (const QString &l : lines)
            b += l.toLatin1() + "\r\n";
        return b;
    }
    // Writes the lines (CR LF) and, for an ".ini" name, the same as its shadow.
    void writeLines(const QString &name, const QStringList &lines, bool withShadow = true)
    {
        writeFile(name, crlf(lines));
        if (withShadow && name.contains(QStringLiteral(".ini")))
            writeFile(QString(name).replace(QStringLiteral(".ini"), QStringLiteral(".bak")), crlf(lines));
    }
    QStringList readLines(const QString &name) const
    {
        QString text = QString::fromLatin1(readFile(name));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    // Puts the shipped settings files into the program folder.
    void copyShippedData()
    {
        const QDir data(QStringLiteral(TARVIX_DATA_DIR));
        const QStringList files = data.entryList(QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QString &f : files)
            ASSERT_TRUE(QFile::copy(data.filePath(f), path(f))) << f.toStdString();
    }
    // Sets (or, with a null value, removes) a key's line in a file and in
    // its shadow; a missing key is appended.
    void editKey(const QString &name, const QString &key, const QString &value)
    {
        QStringList files{name};
        if (name.contains(QStringLiteral(".ini")))
            files << QString(name).replace(QStringLiteral(".ini"), QStringLiteral(".bak"));
        for (const QString &f : files) {
            QStringList lines = readLines(f);
            bool found = false;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].startsWith(key + QLatin1Char('='), Qt::CaseInsensitive)) {
                    found = true;
                    if (value.isNull())
                        lines.removeAt(i--);
                    else
                        lines[i] = key + QLatin1Char('=') + value;
                }
            }
            if (!found && !value.isNull())
                lines << key + QLatin1Char('=') + value;
            writeFile(f, crlf(lines));
        }
    }
    void removeKey(const QString &name, const QString &key) { editKey(name, key, QString()); }

    bool programEnded() const { return endTrap->ends > 0; }

    RecordingLoadTarget target;
    QList<int> storeCodes;
};
