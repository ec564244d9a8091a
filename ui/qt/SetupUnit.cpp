#include "SetupUnit.h"

#include "FormFont.h"
#include "ScreenCentre.h"
#include "ui_SetupUnit.h"

TSetupForm::TSetupForm(QWidget* Parent)
    : QDialog(Parent), Form(std::make_unique<Ui::TSetupForm>()) {
    Form->setupUi(this);
    KeepFormFont(*this);
    // A form file cannot say "no border"; the window flags can.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(size());
}

TSetupForm::~TSetupForm() = default;

void TSetupForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
}
