#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps controls that a window arrangement has no room for beyond the right
// edge of the window and of the frame each lies in, whatever size either
// takes: never drawn, yet present and Visible for the network link that
// drives them. Owned by the window.
class OutOfSightKeeper : public QObject {
public:
    // Takes each control out of the layout that placed it and keeps its left
    // edge `gap` pixels beyond both right edges; its top stays.
    OutOfSightKeeper(QWidget *window, const QList<QWidget *> &controls, int gap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget *control) const;

    QWidget *m_window;
    QList<QPointer<QWidget>> m_controls;
    int m_gap;
};
