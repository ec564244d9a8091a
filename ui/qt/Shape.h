#pragma once

#include <QWidget>

// A rounded rectangle with a black outline and a white fill, drawn behind a window's controls.
class TShape final : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
};
