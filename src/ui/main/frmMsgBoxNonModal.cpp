#include "ui/main/frmMsgBoxNonModal.h"

#include "settings/AlwaysOnTopModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPointer<frmMsgBoxNonModal> g_box;
}

frmMsgBoxNonModal &frmMsgBoxNonModal::instance()
{
    if (!g_box)
        g_box = new frmMsgBoxNonModal;
    return *g_box;
}

bool frmMsgBoxNonModal::isLoaded() { return !g_box.isNull(); }

void frmMsgBoxNonModal::Unload() { delete g_box.data(); }

frmMsgBoxNonModal::frmMsgBoxNonModal() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmMsgBoxNonModal"));
    setWindowTitle(QStringLiteral("MsgBox Caption"));
    setModal(false);
    setMinimumWidth(400);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Label_Txt = new QLabel(this);
    Label_Txt->setObjectName(QStringLiteral("Label_Txt"));
    Label_Txt->setTextFormat(Qt::PlainText);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setMinimumWidth(90);

    auto *texts = new QVBoxLayout;
    texts->addWidget(Label_Txt);
    texts->addWidget(Label1);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(16, 16, 16, 12);
    all->addLayout(top);
    all->addWidget(OKButton, 0, Qt::AlignHCenter);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

void frmMsgBoxNonModal::ShowMessage(const QString &title, const QString &text)
{
    frmMsgBoxNonModal &box = instance();
    box.setWindowTitle(title);
    // The message's line breaks are CR LF pairs.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.Label_Txt->setText(shown);
    box.adjustSize();
    box.show();
    box.raise();
    AlwaysOnTopModule::SetAlwaysOnTop(&box, true);
}

// Hidden, not unloaded: the next message reuses the window.
void frmMsgBoxNonModal::OKButton_Click() { hide(); }
