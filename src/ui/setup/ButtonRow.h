#pragma once
#include <QHBoxLayout>
#include <QPushButton>

#include <initializer_list>

// The setup dialogs' button row: the buttons at the right, in order.
inline QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}
