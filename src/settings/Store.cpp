#include "settings/Store.h"

#include <QApplication>
#include <QWidget>

namespace Store {

void UnloadForms(const QString &nameToKeep)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() != nameToKeep)
            w->close();
}

void LogError(long number, const QString &description, const QString &place)
{
    Q_UNUSED(number);
    Q_UNUSED(description);
    Q_UNUSED(place);
}

} // namespace Store
