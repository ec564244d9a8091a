#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TSetupForm;
}

// The settings window: a borderless modal dialog made from its form file alone. Nothing reads
// the control mode it offers.
class TSetupForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSetupForm(QWidget* Parent = nullptr);
    ~TSetupForm() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    std::unique_ptr<Ui::TSetupForm> Form;
};
