#pragma once
#include <QObject>

class QWidget;

// Keeps a small notice (the lock picture of a group a network master has
// taken over) in the upper right corner of its group as the group resizes.
// Owned by the group.
class CornerKeeper : public QObject {
public:
    CornerKeeper(QWidget *group, QWidget *notice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_notice;
};
