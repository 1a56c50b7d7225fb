#pragma once
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringList>

// Changes the program makes to its own controls. The control's signals stay
// quiet; each function says whether the value really changed, and the
// caller runs the control's handler then, as a change by the operator would
// have run it.
namespace CodeChange {

// Clears the list and adds the entries; afterwards no entry is selected.
inline void fillList(QComboBox *box, const QStringList &entries)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
}

inline void clearList(QComboBox *box) { fillList(box, {}); }

// Adds an entry without selecting it.
inline void addEntry(QComboBox *box, const QString &text)
{
    const QSignalBlocker quiet(box);
    const int keep = box->currentIndex();
    box->addItem(text);
    box->setCurrentIndex(keep);
}

// Lets the operator choose the entry, or not (it keeps its place).
inline void setEntryEnabled(QComboBox *box, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
}

// Selects an entry (-1: none); an index outside the list selects nothing and
// reports no change.
inline bool setListIndex(QComboBox *box, int index)
{
    if (index < -1 || index >= box->count() || box->currentIndex() == index)
        return false;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
    return true;
}

// Checks an option button or check box (or clears a check box).
inline bool setChecked(QAbstractButton *button, bool on)
{
    if (!button || button->isChecked() == on)
        return false;
    const QSignalBlocker quiet(button);
    button->setChecked(on);
    return true;
}

inline bool setValue(QAbstractSlider *slider, int value)
{
    if (!slider || slider->value() == value)
        return false;
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
    return slider->value() == value;
}

} // namespace CodeChange
