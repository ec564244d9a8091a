/*
 * A borderless dialog of fixed size that centres itself in its screen's work area each time it is
 * shown.
 */
#include "SetupUnit.h"

#include "ui_SetupUnit.h"

#include <QScreen>

TSetupForm::TSetupForm(QWidget* Parent)
    : QDialog(Parent), Form(std::make_unique<Ui::TSetupForm>()) {
    Form->setupUi(this);
    // A form file cannot say "no border"; the window flags can.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Freezes the size that setupUi gave, so it has to come after it.
    setFixedSize(size());
}

TSetupForm::~TSetupForm() = default;

void TSetupForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
