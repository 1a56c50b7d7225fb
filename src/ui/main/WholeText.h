#pragma once
#include <QObject>

class QLabel;

// A readout shows its text whole or not at all: where its own width or the
// window's edge would cut the text, the readout is drawn empty, for a part
// of a figure ("-17" of "-170.0") reads as another valid one. The text
// itself stays as it is for whoever reads the control. Owned by the label.
class WholeText : public QObject {
public:
    explicit WholeText(QLabel *label);

    // The text would show whole as the label now lies in its window.
    static bool showsWhole(const QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label;
};
