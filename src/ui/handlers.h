// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errorreport.h"

#include <QAbstractButton>

namespace solvano::ui {

// Runs one handler of a window; whatever it throws goes to the error box.
template <class Form> void runHandler(Form *form, void (Form::*handler)()) {
    guarded([form, handler] { (form->*handler)(); });
}

// A button's click runs a handler of its window.
template <class Form>
void connectClick(QAbstractButton *button, Form *form, void (Form::*handler)()) {
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [form, handler] { runHandler(form, handler); });
}

} // namespace solvano::ui
